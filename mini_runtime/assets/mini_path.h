#pragma once
// The mini runtime's table of folders and file names: where bundle files live (saved copy
// below the persistent folder, built-in copy in the installed package, a staging folder,
// the engine's bundle cache, a folder beside the project per application version) and
// under which asset paths the mini game's Lua scripts lie. Each call builds a new string
// from fixed texts and the engine's folders. Main thread only.
//
// The built-in root is "{data}!assets/AssetBundles/<platform>", the form through which
// the engine reads bundles inside the installed package. Bundle roots and files have
// every "\" turned into "/".

#include <string>
#include <string_view>

#include "engine/lua/fwd.h"

namespace kestrin::mini {

class MiniPath {
 public:
  MiniPath() = delete;

  static constexpr std::string_view PlatformName = "Android";
  static constexpr std::string_view BundleSuffix = "bundle";

  class AB {
   public:
    // "AssetBundles/Android".
    static std::string DirectoryPrefix();
    static constexpr std::string_view VersionFileName = "version.txt";
    static constexpr std::string_view GrayVersionFileName = "versiongray.txt";
    // The bundle workbook of the editor tools (see Config below).
    static std::string GetExcelRootDirectoryFullPath();
    static std::string GetExcelFileFullPath();

    // A bundle file below one of the roots. `formatPath` is a bundle's file name: one
    // holding "/" or "\", empty, "." or ".." names no file and gives "", so that a name
    // from scripts or a manifest never reaches a file outside the bundle folders.
    class Persistent {
     public:
      // Below the persistent folder: "AssetBundles/<platformName>", DirectoryPrefix for "".
      static std::string GetRootDirectoryFullPath(std::string_view platformName = "");
      static std::string GetVersionFileFullPath();
      static std::string GetFileFullPath(std::string_view formatPath);
    };
    class Streaming {
     public:
      static std::string GetRootDirectoryFullPath(std::string_view platformName = "");
      static std::string GetVersionFileFullPath();
      static std::string GetFileFullPath(std::string_view formatPath);
    };
    // The staging folder "<persistent root>/___Tmp___".
    class PersistentTmp {
     public:
      static std::string GetRootDirectoryFullPath();
      static std::string GetVersionFileFullPath();
      static std::string GetFileFullPath(std::string_view formatPath);
    };
    // The engine's bundle cache folder.
    class Caching {
     public:
      static std::string GetRootDirectoryFullPath();
      static std::string GetFileFullPath(std::string_view formatPath);
    };
    // "{data}/../AssetBundles/<platform>/<appVersion>.<resMinor>", beside the project.
    class ForServer {
     public:
      static std::string GetRootDirectoryFullPath(std::string_view platformName, std::string_view appVersion,
                                                  int resMinor);
      static std::string GetVersionFileFullPath(std::string_view platformName, std::string_view appVersion,
                                                int resMinor);
      static std::string GetFileFullPath(std::string_view platformName, std::string_view appVersion, int resMinor,
                                         std::string_view formatPath);
    };
  };

  // Script roots. With `isEditorTool` false the mini launcher (MiniRoot.Launcher, else the
  // registry's) picks "LuacScripts" in compiled mode, else "LuaScripts", and for Game its
  // WorkStationName stands for the game; without a launcher the source folder and an empty
  // game name are used. With `isEditorTool` true the source folder and the given name are
  // always used. Relative forms begin with "Assets", full forms with the data folder.
  class LuaScript {
   public:
    class Common {
     public:
      static std::string GetRootDirectoryRelativePath(bool isEditorTool);
      static std::string GetRootDirectoryFullPath(bool isEditorTool);
    };
    class Framework {
     public:
      static std::string GetRootDirectoryRelativePath(bool isEditorTool);
      static std::string GetRootDirectoryFullPath(bool isEditorTool);
    };
    class Game {
     public:
      static std::string GetRootDirectoryRelativePath(bool isEditorTool, std::string_view gameName);
      static std::string GetRootDirectoryFullPath(bool isEditorTool, std::string_view gameName);
    };
    class Mini {
     public:
      static std::string GetRootDirectoryRelativePath(std::string_view path, bool isEditorTool);
      static std::string GetRootDirectoryFullPath(std::string_view path, bool isEditorTool);
    };
  };

  // Folders and files of the makers' editor tools; nothing at run time reads them. `g`
  // names a mini game, used as passed. Design workbooks lie below
  // "{data}/../Docs/Designs/Excels" (a game's below its "GameGroups/<g>"), game assets below
  // "Assets/GameGroups/<g>" ("{data}/GameGroups/<g>" in full), framework assets below
  // "Assets/Framework", library files below "{working folder}/Library", project folders
  // beside "{data}". Library files and the Project, Tool and Editor folders have every "\"
  // turned into "/".
  class Config {
   public:
    static std::string GetExcelRootDirectoryFullPath();
    static std::string GetExcelFileFullPath();
  };
  class Network {
   public:
    static std::string GetExcelRootDirectoryFullPath();
    static std::string GetExcelFileFullPath();
    static std::string GetFrameworkLuaScriptRootDirectoryFullPath();
  };
  class Table {
   public:
    static std::string GetFrameworkExcelRootDirectoryFullPath();
    static std::string GetExcelRootDirectoryFullPath(std::string_view g);
    static std::string GetLuaScriptRootDirectoryFullPath(std::string_view g);
    static std::string GetFrameworkLuaScriptRootDirectoryFullPath();
  };
  class Localization {
   public:
    static std::string GetFrameworkExcelRootDirectoryFullPath();
    static std::string GetExcelDefaultFileFullPath();
    static std::string GetExcelFontFileFullPath();
    static std::string GetExcelRootDirectoryFullPath(std::string_view g);
    static std::string GetExcelFileFullPath(std::string_view g);
    static std::string GetLuaScriptRootDirectoryFullPath(std::string_view g);
  };
  class Sound {
   public:
    static std::string GetExcelRootDirectoryFullPath(std::string_view g);
    static std::string GetExcelFileFullPath(std::string_view g);
  };
  class Track {
   public:
    static std::string GetExcelRootDirectoryFullPath(std::string_view g);
    static std::string GetExcelFileFullPath(std::string_view g);
  };
  class UI {
   public:
    static std::string GetExcelRootDirectoryFullPath(std::string_view g);
    static std::string GetExcelFileFullPath(std::string_view g);
    static std::string GetLuaScriptRootDirectoryFullPath(std::string_view g);
    static std::string GetComponentLibRootDirectoryFullPath();
  };
  class Vibrate {
   public:
    static std::string GetExcelRootDirectoryFullPath(std::string_view g);
    static std::string GetExcelFileFullPath(std::string_view g);
  };
  class Font {
   public:
    static std::string GetRootDirectoryRelativePath(std::string_view g);
    static std::string GetRootDirectoryFullPath(std::string_view g);
  };
  class Json {
   public:
    static std::string GetRootDirectoryRelativePath(std::string_view g);
    static std::string GetRootDirectoryFullPath(std::string_view g);
    static std::string GetFrameworkRootDirectoryRelativePath();
    static std::string GetFrameworkRootDirectoryFullPath();
  };
  class Prefab {
   public:
    static std::string GetRootDirectoryRelativePath(std::string_view g);
    static std::string GetRootDirectoryFullPath(std::string_view g);
    static std::string GetFrameworkRootDirectoryRelativePath();
    static std::string GetFrameworkRootDirectoryFullPath();
  };
  class Texture {
   public:
    static std::string GetRootDirectoryRelativePath(std::string_view g);
    static std::string GetRootDirectoryFullPath(std::string_view g);
  };
  class PicsForAtlas {
   public:
    static std::string GetRootDirectoryRelativePath(std::string_view g);
    static std::string GetRootDirectoryFullPath(std::string_view g);
  };
  class Save {
   public:
    static std::string GetLuaScriptRootDirectoryFullPath(std::string_view g);
  };
  class Proto {
   public:
    class Net {
     public:
      static std::string GetFrameworkLuaScriptRootDirectoryFullPath();
      static std::string GetFrameworkLuaScriptDeclarationsDirectoryFullPath();
      static std::string GetRootDirectoryFullPath();
    };
    // The game's forms take `g`; those without it are the framework's.
    class Save {
     public:
      static std::string GetLuaScriptRootDirectoryFullPath(std::string_view g);
      static std::string GetLuaScriptDeclarationsDirectoryFullPath(std::string_view g);
      static std::string GetLuaScriptRootDirectoryFullPath();
      static std::string GetLuaScriptDeclarationsDirectoryFullPath();
      static std::string GetFrameworkRootDirectoryFullPath();
      static std::string GetRootDirectoryFullPath(std::string_view g);
    };
  };
  class CachedPackageInfo {
   public:
    static std::string GetCachedPackageInfoLibraryConfigFileFullPath();
  };
  class Debugger {
   public:
    static std::string GetLibraryAABToolsConfigFileFullPath();
    static std::string GetLibraryLogsRootDirectoryFullPath();
  };
  class IDEDebugger {
   public:
    static std::string GetLuaDebugModeLibraryConfigFileFullPath();
  };
  class Project {
   public:
    static std::string GetRootDirectoryFullPath();
    // The first "*.sln" file below the project folder, searching every sub-folder; "" when
    // there is none.
    static std::string GetVSProjectFileFullPath();
  };
  class Tool {
   public:
    static std::string GetRootDirectoryFullPath();
    static std::string GetBMFontDirectoryFullPath();
  };
  class Editor {
   public:
    static std::string GetProjectSettingDirectoryFullPath();
    class HierarchyExpandSettings {
     public:
      static std::string GetHierarchyExpandSettingsFullPath();
    };
    class LocalizationFontTMPExportSettings {
     public:
      static std::string GetLocalizationFontTMPCharsExportSettingsFullPath();
    };
    class ResDef {
     public:
      static std::string GetResDefLuaFullPath(std::string_view g);
      static std::string GetResDefExportWindowsSettingsFullPath(std::string_view g);
    };
  };
  class Native {
   public:
    class Android {
     public:
      static std::string GetProjectRootDirectoryFullPath();
      static std::string GetSignatureDirectoryFullPath();
    };
    class iOS {
     public:
      static std::string GetProjectRootDirectoryFullPath();
    };
  };
  class FileFragment {
   public:
    static std::string GetRootDirectoryFullPath();
  };
  class SDK {
   public:
    class FB {
     public:
      class HeaderIcon {
       public:
        static std::string GetRootDirectoryFullPath();
        static std::string GetFileFullPath(std::string_view fbuid);
      };
    };
  };

  static void BindLua(engine::lua::State& lua);

 private:
  static void BindToolsLua(engine::lua::State& lua);
};

}  // namespace kestrin::mini
