#pragma once
// The catalogue of every folder, file name and remote address the framework builds:
// where bundles live (saved, built-in, download area), where "version.txt" lies, the
// addresses of remote bundle files and of the store page, the Lua script roots, the
// file-fragment folder, the texture and avatar caches, and the folders of the editor
// tools. Local paths use "/" only.
//
// Folders: "persistent" is the engine's writable data folder, "data" the application data
// path (the game's asset folder), "streaming" the built-in bundle folder. The built-in
// root is written "{data}!assets/AssetBundles/Android", the form through which the engine
// reads bundles inside the installed package.
//
// Main thread only; cached values are not guarded.

#include <string>
#include <string_view>

#include "engine/lua/fwd.h"
#include "runtime/resources/bundles/asset_bundle_config.h"

namespace kestrin::runtime {

class Path {
 public:
  Path() = delete;

  static constexpr std::string_view AndroidPName = "Android";
  static constexpr std::string_view iOSPName = "iOS";
  static constexpr std::string_view StandaloneWindowsPName = "StandaloneWindows";
  static constexpr std::string_view StandaloneOSXPName = "StandaloneOSX";
  static constexpr std::string_view AmazonPName = "Amazon";
  static constexpr std::string_view SamsungPName = "Samsung";
  static constexpr std::string_view AptoidePName = "Aptoide";

  // "Android" unless set otherwise.
  static const std::string& PlatformName();
  static void SetPlatformName(std::string name);

  // Joins two parts of a path or an address: every "\" becomes "/", a "/" goes between
  // the parts unless the first already ends with one, and a rooted second part (one that
  // starts with "/") replaces the first. An empty part leaves the other unchanged.
  static std::string Combine(std::string_view first, std::string_view second);

  // Forgets every cached path, for a fresh engine in the same process (tests).
  static void ResetCaches();

  class AB {
   public:
    // "AssetBundles/{PlatformName}", computed once.
    static const std::string& GetRootDirectoryRelativePath();

    // Saved bundles and the download area, below the persistent folder. The file forms
    // log an error and answer "" for a rooted name or one with a ".." element, so that no
    // file outside these folders is ever named.
    class Persistent {
     public:
      static const std::string& GetRootDirectoryFullPath();
      static std::string GetFileFullPath(std::string_view formatPath);
      static std::string GetVersionFileFullPath();
      static const std::string& GetDownloadRootPath();
      static std::string GetFileDownloadFullPath(std::string_view formatPath);
    };
    // Bundles built into the application.
    class Streaming {
     public:
      static std::string GetRootDirectoryFullPath();
      // Guarded as the Persistent forms are.
      static std::string GetFileFullPath(std::string_view formatPath);
      static std::string GetVersionFileFullPath();
    };
    // Remote bundle files.
    class Uri {
     public:
      // The server's announced address, else the configuration value chosen by the store:
      // "HotfixUrlAmazon", "HotfixUrlSamsung", "HotfixUrlAptoide", otherwise
      // "HotfixUrlAndroid". Looked up on every call; a missing key raises the
      // configuration's missing-key KestrinException.
      static std::string GetHotfixBaseUri();
      // The address of a file: base and file name, with the version between them unless
      // remote bundles are named by their digest.
      static std::string GetAssetFileUri(std::string_view fileName, std::string_view version);
      // The address of a bundle: with digest-named remote bundles its "{md5}.dat", else
      // its file name.
      static std::string GetAssetFileUri(const AssetBundleConfig::BundleInfo& bundle, std::string_view version);
    };
    // The bundle build's output for the resource server (editor tools).
    class ForServer {
     public:
      static std::string GetRootDirectoryFullPath();
      static std::string GetVersionFileFullPath();
      static std::string GetFileFullPath(std::string_view formatPath);
    };
  };

  class AppDownload {
   public:
    class Uri {
     public:
      // The configuration value "StoreUrlAmazon", "StoreUrlSamsung", "StoreUrlAptoide",
      // otherwise "StoreUrl{PlatformName}"; a missing key raises as above.
      static std::string GetStoreUri();
    };
  };

  class LuaScript {
   public:
    static constexpr std::string_view LuacSpriptsPath = "Assets/LuacScripts";
    // The launcher's compiled-script flag; false without a launcher.
    static bool LuacMode();
    static std::string GetRootDirectoryRelativePath(bool isEditorTool);
    static std::string GetRootDirectoryFullPath(bool isEditorTool);
  };

  class Json {
   public:
    static std::string GetRootDirectoryRelativePath();
    static std::string GetRootDirectoryFullPath();
  };

  class FileFragment {
   public:
    static std::string GetRootDirectoryFullPath();
  };

  class DownloadTexture {
   public:
    static const std::string& GetCacheFolderPath();
  };

  class SDK {
   public:
    class AF {
     public:
      class Uri {
       public:
        static std::string GetConsoleUri();
        static std::string GetReadmeUri();
      };
    };
    class FB {
     public:
      class HeaderIcon {
       public:
        static std::string GetRootDirectoryFullPath();
        // "fbhead_{fbuid}.png" in the header-icon folder; an error and "" for an id that
        // is not made of letters, digits, "_" and "-".
        static std::string GetFileFullPath(std::string_view fbuid);
      };
      class Uri {
       public:
        static std::string GetConsoleUri();
        static std::string GetReadmeUri();
      };
    };
    class Firebase {
     public:
      class Uri {
       public:
        static std::string GetConsoleUri();
        static std::string GetReadmeUri();
      };
    };
    class MAX {
     public:
      class Uri {
       public:
        static std::string GetConsoleUri();
        static std::string GetReadmeUri();
      };
    };
    class TGA {
     public:
      class Uri {
       public:
        static std::string GetConsoleUri();
        static std::string GetReadmeUri();
      };
    };
  };

  // Folders of the editor and build tools, below the data path unless noted.
  class Config {
   public:
    static std::string GetExcelRootDirectoryFullPath();
    static std::string GetExcelFileFullPath();
  };
  class Debugger {
   public:
    // Below the current directory.
    static std::string GetAABToolsLibraryConfigFileFullPath();
  };
  class IDEDebugger {
   public:
    // Below the current directory.
    static std::string GetLuaDebugModeLibraryConfigFileFullPath();
  };
  class Font {
   public:
    static std::string GetRootDirectoryRelativePath();
    static std::string GetRootDirectoryFullPath();
  };
  class Localization {
   public:
    static std::string GetLuaScriptRootDirectoryFullPath();
    static std::string GetExcelRootDirectoryFullPath();
    static std::string GetExcelFileFullPath();
    static std::string GetExcelDefaultFileFullPath();
    static std::string GetExcelFontFileFullPath();
  };
  class PicsForAtlas {
   public:
    static std::string GetRootDirectoryRelativePath();
    static std::string GetRootDirectoryFullPath();
  };
  class Prefab {
   public:
    static std::string GetRootDirectoryRelativePath();
    static std::string GetRootDirectoryFullPath();
    static std::string GetFrameworkRootDirectoryRelativePath();
    static std::string GetFrameworkRootDirectoryFullPath();
  };
  class Proto {
   public:
    static std::string GetRootDirectoryFullPath();
    static std::string GetLuaScriptRootDirectoryFullPath();
  };
  class Scene {
   public:
    static std::string GetRootDirectoryRelativePath();
    static std::string GetRootDirectoryFullPath();
    static std::string GetExcelFileFullPath();
  };
  class Table {
   public:
    static std::string GetLuaScriptRootDirectoryFullPath();
    static std::string GetExcelRootDirectoryFullPath();
  };
  class Texture {
   public:
    static std::string GetRootDirectoryRelativePath();
    static std::string GetRootDirectoryFullPath();
  };
  class UI {
   public:
    static std::string GetExcelRootDirectoryFullPath();
    static std::string GetExcelFileFullPath();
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

  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::runtime
