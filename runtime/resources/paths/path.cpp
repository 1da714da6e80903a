#include "runtime/resources/paths/path.h"

#include <filesystem>
#include <optional>

#include "engine/core/engine.h"
#include "engine/io/folders.h"
#include "engine/lua/lua.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/components/launcher_component.h"
#include "runtime/core/kestrin_exception.h"
#include "runtime/core/log/log.h"
#include "runtime/resources/config/config_component.h"
#include "runtime/resources/server_config/server_config_manager.h"

namespace kestrin::runtime {
namespace {

struct Cache {
  std::string platformName{Path::AndroidPName};
  std::optional<std::string> bundleRoot, persistentRoot, downloadRoot, textureFolder;
};

Cache& Cached() {
  static Cache cache;
  return cache;
}

const std::string& Remember(std::optional<std::string>& slot, std::string (*compute)()) {
  if (!slot) slot = compute();
  return *slot;
}

engine::Folders& Folders() { return engine::Engine::Current().folders(); }
std::string PersistentFolder() { return Folders().PersistentDataPath(); }
std::string DataFolder() { return Folders().DataPath(); }
std::string StreamingFolder() { return Folders().StreamingAssetsPath(); }
// "{0}/{1}" of the data path and a text, as the editor tools write their folders.
std::string UnderData(std::string_view text) { return DataFolder() + "/" + std::string(text); }
std::string UnderCurrentDirectory(std::string_view text) {
  return std::filesystem::current_path().generic_string() + "/" + std::string(text);
}

std::string Slashed(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

// A name below one of the bundle folders: refused when it could name a file elsewhere.
// The system reads a path only up to a NUL, so "..\0x" would name the folder above.
std::string CombineInside(std::string_view root, std::string_view formatPath) {
  std::string name = Slashed(formatPath);
  bool escapes = (!name.empty() && name.front() == '/') || name.find('\0') != std::string::npos;
  for (size_t start = 0; !escapes && start <= name.size();) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    escapes = name.compare(start, end - start, "..") == 0 && end - start == 2;
    start = end + 1;
  }
  if (escapes) {
    Log::Error("文件路径无效：" + std::string(formatPath));
    return "";
  }
  return Path::Combine(root, name);
}

ConfigComponent* Configuration() { return KestrinComponentsGroup::GetComponent<ConfigComponent>(); }

// The configuration key of a store-dependent address.
std::string StoreKey(const std::string& prefix, std::string_view otherwise) {
  if (LauncherComponent::IsAmazonStore()) return prefix + "Amazon";
  if (LauncherComponent::IsSamsungStore()) return prefix + "Samsung";
  if (LauncherComponent::IsAptoideStore()) return prefix + "Aptoide";
  return prefix + std::string(otherwise);
}

}  // namespace

const std::string& Path::PlatformName() { return Cached().platformName; }
void Path::SetPlatformName(std::string name) { Cached().platformName = std::move(name); }

std::string Path::Combine(std::string_view first, std::string_view second) {
  std::string a = Slashed(first), b = Slashed(second);
  if (b.empty()) return a;
  if (a.empty() || b.front() == '/') return b;
  if (a.back() != '/') a += '/';
  return a + b;
}

void Path::ResetCaches() { Cached() = Cache{}; }

// ---- bundles --------------------------------------------------------------------------

const std::string& Path::AB::GetRootDirectoryRelativePath() {
  return Remember(Cached().bundleRoot, [] { return "AssetBundles/" + PlatformName(); });
}

const std::string& Path::AB::Persistent::GetRootDirectoryFullPath() {
  return Remember(Cached().persistentRoot,
                  [] { return Combine(PersistentFolder(), AB::GetRootDirectoryRelativePath()); });
}
std::string Path::AB::Persistent::GetFileFullPath(std::string_view formatPath) {
  return CombineInside(GetRootDirectoryFullPath(), formatPath);
}
std::string Path::AB::Persistent::GetVersionFileFullPath() {
  return Combine(Combine(PersistentFolder(), AB::GetRootDirectoryRelativePath()), "version.txt");
}
const std::string& Path::AB::Persistent::GetDownloadRootPath() {
  return Remember(Cached().downloadRoot, [] { return Combine(PersistentFolder(), "AssetBundles/Download"); });
}
std::string Path::AB::Persistent::GetFileDownloadFullPath(std::string_view formatPath) {
  return CombineInside(GetDownloadRootPath(), formatPath);
}

std::string Path::AB::Streaming::GetRootDirectoryFullPath() {
  // No separator before "!assets/": the engine reads the installed package through it.
  return DataFolder() + "!assets/" + AB::GetRootDirectoryRelativePath();
}
std::string Path::AB::Streaming::GetFileFullPath(std::string_view formatPath) {
  return CombineInside(GetRootDirectoryFullPath(), formatPath);
}
std::string Path::AB::Streaming::GetVersionFileFullPath() {
  return Combine(Combine(StreamingFolder(), AB::GetRootDirectoryRelativePath()), "version.txt");
}

std::string Path::AB::Uri::GetHotfixBaseUri() {
  ConfigComponent* config = Configuration();
  if (!config) return "";
  if (const auto& manager = config->GetServerConfigManager())
    if (const auto& announced = manager->HotfixUrl(); announced && !announced->empty()) return *announced;
  return config->GetString(StoreKey("HotfixUrl", "Android"), false);
}

std::string Path::AB::Uri::GetAssetFileUri(std::string_view fileName, std::string_view version) {
  std::string base = GetHotfixBaseUri();
  if (LauncherComponent::IsMd5BundleNameRemote()) return Combine(base, fileName);
  return Combine(Combine(base, version), fileName);
}

std::string Path::AB::Uri::GetAssetFileUri(const AssetBundleConfig::BundleInfo& bundle, std::string_view version) {
  return GetAssetFileUri(LauncherComponent::IsMd5BundleNameRemote() ? bundle.md5 + ".dat" : bundle.fileName, version);
}

std::string Path::AB::ForServer::GetRootDirectoryFullPath() {
  return DataFolder() + "/../" + AB::GetRootDirectoryRelativePath();
}
std::string Path::AB::ForServer::GetVersionFileFullPath() {
  return DataFolder() + "/../" + AB::GetRootDirectoryRelativePath() + "/version.txt";
}
std::string Path::AB::ForServer::GetFileFullPath(std::string_view formatPath) {
  return Combine(GetRootDirectoryFullPath(), formatPath);
}

std::string Path::AppDownload::Uri::GetStoreUri() {
  ConfigComponent* config = Configuration();
  return config ? config->GetString(StoreKey("StoreUrl", PlatformName()), false) : "";
}

// ---- scripts, data and caches ---------------------------------------------------------

bool Path::LuaScript::LuacMode() {
  LauncherComponent* launcher = KestrinComponentsGroup::GetComponent<LauncherComponent>();
  return launcher && launcher->LuacMode();
}
std::string Path::LuaScript::GetRootDirectoryRelativePath(bool isEditorTool) {
  return !isEditorTool && LuacMode() ? std::string(LuacSpriptsPath) : "Assets/LuaScripts";
}
std::string Path::LuaScript::GetRootDirectoryFullPath(bool isEditorTool) {
  return DataFolder() + (!isEditorTool && LuacMode() ? "/LuacScripts" : "/LuaScripts");
}

std::string Path::Json::GetRootDirectoryRelativePath() { return "Assets/Game/Jsons"; }
std::string Path::Json::GetRootDirectoryFullPath() { return UnderData("Game/Jsons"); }

std::string Path::FileFragment::GetRootDirectoryFullPath() {
  return Combine(PersistentFolder(), "PersistFileFragments");
}

const std::string& Path::DownloadTexture::GetCacheFolderPath() {
  return Remember(Cached().textureFolder, [] { return Combine(PersistentFolder(), "Textures"); });
}

std::string Path::SDK::FB::HeaderIcon::GetRootDirectoryFullPath() {
  return Combine(PersistentFolder(), "FacebookHeaderIconFiles");
}
std::string Path::SDK::FB::HeaderIcon::GetFileFullPath(std::string_view fbuid) {
  for (char c : fbuid)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) {
      Log::Error("Facebook用户ID无效：" + std::string(fbuid));
      return "";
    }
  return Combine(GetRootDirectoryFullPath(), "fbhead_" + std::string(fbuid) + ".png");
}

// ---- outside-SDK links ----------------------------------------------------------------

std::string Path::SDK::AF::Uri::GetConsoleUri() { return "https://hq1.appsflyer.com/"; }
std::string Path::SDK::AF::Uri::GetReadmeUri() { return "https://dev.appsflyer.com/hc/docs/unity-plugin"; }
std::string Path::SDK::FB::Uri::GetConsoleUri() { return "https://developers.facebook.com/apps/"; }
std::string Path::SDK::FB::Uri::GetReadmeUri() { return "https://developers.facebook.com/docs/unity/"; }
std::string Path::SDK::Firebase::Uri::GetConsoleUri() { return "https://console.firebase.google.com/"; }
std::string Path::SDK::Firebase::Uri::GetReadmeUri() { return "https://firebase.google.com/docs/unity/setup"; }
std::string Path::SDK::MAX::Uri::GetConsoleUri() { return "https://dash.applovin.com/"; }
std::string Path::SDK::MAX::Uri::GetReadmeUri() {
  return "https://developers.applovin.com/en/unity/overview/integration";
}
std::string Path::SDK::TGA::Uri::GetConsoleUri() { return "https://www.thinkingdata.cn/"; }
std::string Path::SDK::TGA::Uri::GetReadmeUri() { return "https://docs.thinkingdata.cn/"; }

// ---- editor and build tools -----------------------------------------------------------

std::string Path::Config::GetExcelRootDirectoryFullPath() { return UnderData("../../public/Excels/Configs"); }
std::string Path::Config::GetExcelFileFullPath() { return UnderData("../../public/Excels/Configs/Configs.xlsx"); }
std::string Path::Debugger::GetAABToolsLibraryConfigFileFullPath() {
  return UnderCurrentDirectory("Library/AABTools.dat");
}
std::string Path::IDEDebugger::GetLuaDebugModeLibraryConfigFileFullPath() {
  return UnderCurrentDirectory("Library/LuaDebugMode.dat");
}
std::string Path::Font::GetRootDirectoryRelativePath() { return "Assets/Game/Fonts"; }
std::string Path::Font::GetRootDirectoryFullPath() { return UnderData("Game/Fonts"); }
std::string Path::Localization::GetLuaScriptRootDirectoryFullPath() { return UnderData("LuaScripts/Localizations"); }
std::string Path::Localization::GetExcelRootDirectoryFullPath() {
  return UnderData("../../public/Excels/Localizations");
}
std::string Path::Localization::GetExcelFileFullPath() {
  return UnderData("../../public/Excels/Localizations/Localizations.xlsx");
}
std::string Path::Localization::GetExcelDefaultFileFullPath() {
  return UnderData("../../public/Excels/Localizations/LocalizationsDefault.xlsx");
}
std::string Path::Localization::GetExcelFontFileFullPath() {
  return UnderData("../../public/Excels/Localizations/LocalizationFonts.xlsx");
}
std::string Path::PicsForAtlas::GetRootDirectoryRelativePath() { return "Assets/Game/Textures/PicsForAtlas"; }
std::string Path::PicsForAtlas::GetRootDirectoryFullPath() { return UnderData("Game/Textures/PicsForAtlas"); }
std::string Path::Prefab::GetRootDirectoryRelativePath() { return "Assets/Game/Prefabs"; }
std::string Path::Prefab::GetRootDirectoryFullPath() { return UnderData("Game/Prefabs"); }
std::string Path::Prefab::GetFrameworkRootDirectoryRelativePath() { return "Assets/Framework/Prefabs"; }
std::string Path::Prefab::GetFrameworkRootDirectoryFullPath() { return UnderData("Framework/Prefabs"); }
std::string Path::Proto::GetRootDirectoryFullPath() { return UnderData("../../public/GoProtos"); }
std::string Path::Proto::GetLuaScriptRootDirectoryFullPath() { return UnderData("LuaScripts/Logics/Protos"); }
std::string Path::Scene::GetRootDirectoryRelativePath() { return "Assets/Game/Scenes"; }
std::string Path::Scene::GetRootDirectoryFullPath() { return UnderData("Game/Scenes"); }
std::string Path::Scene::GetExcelFileFullPath() { return UnderData("../../public/Excels/Scenes/SceneConfigs.xlsx"); }
std::string Path::Table::GetLuaScriptRootDirectoryFullPath() { return UnderData("LuaScripts/Tables"); }
std::string Path::Table::GetExcelRootDirectoryFullPath() { return UnderData("../../public/Excels/Tables"); }
std::string Path::Texture::GetRootDirectoryRelativePath() { return "Assets/Game/Textures"; }
std::string Path::Texture::GetRootDirectoryFullPath() { return UnderData("Game/Textures"); }
std::string Path::UI::GetExcelRootDirectoryFullPath() { return UnderData("../../public/Excels/UIs"); }
std::string Path::UI::GetExcelFileFullPath() { return UnderData("../../public/Excels/UIs/UIConfigs.xlsx"); }
std::string Path::Native::Android::GetProjectRootDirectoryFullPath() { return UnderData("../Natives/Android"); }
std::string Path::Native::Android::GetSignatureDirectoryFullPath() {
  return UnderData("../Docs/Programs/Certificates/Android");
}
std::string Path::Native::iOS::GetProjectRootDirectoryFullPath() { return UnderData("../Natives/iOS"); }

// ---- Lua ------------------------------------------------------------------------------

void Path::BindLua(engine::lua::State& lua) {
  namespace l = engine::lua;
  using S = std::string;
  l::Class<Path>(lua, "Kestrin.Runtime.Path")
      .Constant("AndroidPName", S(AndroidPName))
      .Constant("iOSPName", S(iOSPName))
      .Constant("StandaloneWindowsPName", S(StandaloneWindowsPName))
      .Constant("StandaloneOSXPName", S(StandaloneOSXPName))
      .Constant("AmazonPName", S(AmazonPName))
      .Constant("SamsungPName", S(SamsungPName))
      .Constant("AptoidePName", S(AptoidePName))
      .StaticProperty(
          "PlatformName", [] { return PlatformName(); }, [](S name) { SetPlatformName(std::move(name)); });
  l::Class<AB>(lua, "Kestrin.Runtime.Path.AB").StaticMethod("GetRootDirectoryRelativePath", [] {
    return AB::GetRootDirectoryRelativePath();
  });
  l::Class<AB::Persistent>(lua, "Kestrin.Runtime.Path.AB.Persistent")
      .StaticMethod("GetRootDirectoryFullPath", [] { return AB::Persistent::GetRootDirectoryFullPath(); })
      .StaticMethod("GetFileFullPath", [](const S& p) { return AB::Persistent::GetFileFullPath(p); })
      .Params({"fileName"})
      .StaticMethod("GetVersionFileFullPath", &AB::Persistent::GetVersionFileFullPath)
      .StaticMethod("GetDownloadRootPath", [] { return AB::Persistent::GetDownloadRootPath(); })
      .StaticMethod("GetFileDownloadFullPath", [](const S& p) { return AB::Persistent::GetFileDownloadFullPath(p); })
      .Params({"fileName"});
  l::Class<AB::Streaming>(lua, "Kestrin.Runtime.Path.AB.Streaming")
      .StaticMethod("GetRootDirectoryFullPath", &AB::Streaming::GetRootDirectoryFullPath)
      .StaticMethod("GetFileFullPath", [](const S& p) { return AB::Streaming::GetFileFullPath(p); })
      .Params({"fileName"})
      .StaticMethod("GetVersionFileFullPath", &AB::Streaming::GetVersionFileFullPath);
  l::Class<AB::Uri>(lua, "Kestrin.Runtime.Path.AB.Uri")
      .StaticProperty("GetHotfixBaseUri", &AB::Uri::GetHotfixBaseUri)
      .StaticMethod("GetAssetFileUri",
                    [](std::shared_ptr<AssetBundleConfig::BundleInfo> bundle, const S& version) {
                      if (!bundle) throw KestrinException("Path.AB.Uri.GetAssetFileUri bundle 无效。");
                      return AB::Uri::GetAssetFileUri(*bundle, version);
                    })
      .Params({"bundle", "version"})
      .StaticMethod("GetAssetFileUri",
                    [](const S& fileName, const S& version) { return AB::Uri::GetAssetFileUri(fileName, version); })
      .Params({"fileName", "version"});
  l::Class<AB::ForServer>(lua, "Kestrin.Runtime.Path.AB.ForServer")
      .StaticMethod("GetRootDirectoryFullPath", &AB::ForServer::GetRootDirectoryFullPath)
      .StaticMethod("GetVersionFileFullPath", &AB::ForServer::GetVersionFileFullPath)
      .StaticMethod("GetFileFullPath", [](const S& p) { return AB::ForServer::GetFileFullPath(p); })
      .Params({"fileName"});
  l::Class<AppDownload::Uri>(lua, "Kestrin.Runtime.Path.AppDownload.Uri")
      .StaticMethod("GetStoreUri", &AppDownload::Uri::GetStoreUri);
  l::Class<LuaScript>(lua, "Kestrin.Runtime.Path.LuaScript")
      .Constant("LuacSpriptsPath", S(LuaScript::LuacSpriptsPath))
      .StaticProperty("LuacMode", &LuaScript::LuacMode)
      .StaticMethod("GetRootDirectoryRelativePath", &LuaScript::GetRootDirectoryRelativePath)
      .Params({"isEditorTool"})
      .StaticMethod("GetRootDirectoryFullPath", &LuaScript::GetRootDirectoryFullPath)
      .Params({"isEditorTool"});
  l::Class<Json>(lua, "Kestrin.Runtime.Path.Json")
      .StaticMethod("GetRootDirectoryRelativePath", &Json::GetRootDirectoryRelativePath)
      .StaticMethod("GetRootDirectoryFullPath", &Json::GetRootDirectoryFullPath);
  l::Class<FileFragment>(lua, "Kestrin.Runtime.Path.FileFragment")
      .StaticMethod("GetRootDirectoryFullPath", &FileFragment::GetRootDirectoryFullPath);
  l::Class<DownloadTexture>(lua, "Kestrin.Runtime.Path.DownloadTexture").StaticMethod("GetCacheFolderPath", [] {
    return DownloadTexture::GetCacheFolderPath();
  });
  l::Class<SDK::FB::HeaderIcon>(lua, "Kestrin.Runtime.Path.SDK.FB.HeaderIcon")
      .StaticMethod("GetRootDirectoryFullPath", &SDK::FB::HeaderIcon::GetRootDirectoryFullPath)
      .StaticMethod("GetFileFullPath", [](const S& fbuid) { return SDK::FB::HeaderIcon::GetFileFullPath(fbuid); })
      .Params({"fbuid"});
  auto links = [&lua]<class U>(U*, const char* name) {
    l::Class<U>(lua, name)
        .StaticMethod("GetConsoleUri", &U::GetConsoleUri)
        .StaticMethod("GetReadmeUri", &U::GetReadmeUri);
  };
  links(static_cast<SDK::AF::Uri*>(nullptr), "Kestrin.Runtime.Path.SDK.AF.Uri");
  links(static_cast<SDK::FB::Uri*>(nullptr), "Kestrin.Runtime.Path.SDK.FB.Uri");
  links(static_cast<SDK::Firebase::Uri*>(nullptr), "Kestrin.Runtime.Path.SDK.Firebase.Uri");
  links(static_cast<SDK::MAX::Uri*>(nullptr), "Kestrin.Runtime.Path.SDK.MAX.Uri");
  links(static_cast<SDK::TGA::Uri*>(nullptr), "Kestrin.Runtime.Path.SDK.TGA.Uri");

  l::Class<Config>(lua, "Kestrin.Runtime.Path.Config")
      .StaticMethod("GetExcelRootDirectoryFullPath", &Config::GetExcelRootDirectoryFullPath)
      .StaticMethod("GetExcelFileFullPath", &Config::GetExcelFileFullPath);
  l::Class<Debugger>(lua, "Kestrin.Runtime.Path.Debugger")
      .StaticMethod("GetAABToolsLibraryConfigFileFullPath", &Debugger::GetAABToolsLibraryConfigFileFullPath);
  l::Class<IDEDebugger>(lua, "Kestrin.Runtime.Path.IDEDebugger")
      .StaticMethod("GetLuaDebugModeLibraryConfigFileFullPath", &IDEDebugger::GetLuaDebugModeLibraryConfigFileFullPath);
  l::Class<Font>(lua, "Kestrin.Runtime.Path.Font")
      .StaticMethod("GetRootDirectoryRelativePath", &Font::GetRootDirectoryRelativePath)
      .StaticMethod("GetRootDirectoryFullPath", &Font::GetRootDirectoryFullPath);
  l::Class<Localization>(lua, "Kestrin.Runtime.Path.Localization")
      .StaticMethod("GetLuaScriptRootDirectoryFullPath", &Localization::GetLuaScriptRootDirectoryFullPath)
      .StaticMethod("GetExcelRootDirectoryFullPath", &Localization::GetExcelRootDirectoryFullPath)
      .StaticMethod("GetExcelFileFullPath", &Localization::GetExcelFileFullPath)
      .StaticMethod("GetExcelDefaultFileFullPath", &Localization::GetExcelDefaultFileFullPath)
      .StaticMethod("GetExcelFontFileFullPath", &Localization::GetExcelFontFileFullPath);
  l::Class<PicsForAtlas>(lua, "Kestrin.Runtime.Path.PicsForAtlas")
      .StaticMethod("GetRootDirectoryRelativePath", &PicsForAtlas::GetRootDirectoryRelativePath)
      .StaticMethod("GetRootDirectoryFullPath", &PicsForAtlas::GetRootDirectoryFullPath);
  l::Class<Prefab>(lua, "Kestrin.Runtime.Path.Prefab")
      .StaticMethod("GetRootDirectoryRelativePath", &Prefab::GetRootDirectoryRelativePath)
      .StaticMethod("GetRootDirectoryFullPath", &Prefab::GetRootDirectoryFullPath)
      .StaticMethod("GetFrameworkRootDirectoryRelativePath", &Prefab::GetFrameworkRootDirectoryRelativePath)
      .StaticMethod("GetFrameworkRootDirectoryFullPath", &Prefab::GetFrameworkRootDirectoryFullPath);
  l::Class<Proto>(lua, "Kestrin.Runtime.Path.Proto")
      .StaticMethod("GetRootDirectoryFullPath", &Proto::GetRootDirectoryFullPath)
      .StaticMethod("GetLuaScriptRootDirectoryFullPath", &Proto::GetLuaScriptRootDirectoryFullPath);
  l::Class<Scene>(lua, "Kestrin.Runtime.Path.Scene")
      .StaticMethod("GetRootDirectoryRelativePath", &Scene::GetRootDirectoryRelativePath)
      .StaticMethod("GetRootDirectoryFullPath", &Scene::GetRootDirectoryFullPath)
      .StaticMethod("GetExcelFileFullPath", &Scene::GetExcelFileFullPath);
  l::Class<Table>(lua, "Kestrin.Runtime.Path.Table")
      .StaticMethod("GetLuaScriptRootDirectoryFullPath", &Table::GetLuaScriptRootDirectoryFullPath)
      .StaticMethod("GetExcelRootDirectoryFullPath", &Table::GetExcelRootDirectoryFullPath);
  l::Class<Texture>(lua, "Kestrin.Runtime.Path.Texture")
      .StaticMethod("GetRootDirectoryRelativePath", &Texture::GetRootDirectoryRelativePath)
      .StaticMethod("GetRootDirectoryFullPath", &Texture::GetRootDirectoryFullPath);
  l::Class<UI>(lua, "Kestrin.Runtime.Path.UI")
      .StaticMethod("GetExcelRootDirectoryFullPath", &UI::GetExcelRootDirectoryFullPath)
      .StaticMethod("GetExcelFileFullPath", &UI::GetExcelFileFullPath);
  l::Class<Native::Android>(lua, "Kestrin.Runtime.Path.Native.Android")
      .StaticMethod("GetProjectRootDirectoryFullPath", &Native::Android::GetProjectRootDirectoryFullPath)
      .StaticMethod("GetSignatureDirectoryFullPath", &Native::Android::GetSignatureDirectoryFullPath);
  l::Class<Native::iOS>(lua, "Kestrin.Runtime.Path.Native.iOS")
      .StaticMethod("GetProjectRootDirectoryFullPath", &Native::iOS::GetProjectRootDirectoryFullPath);
}

}  // namespace kestrin::runtime
