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

  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::mini
