#include "mini_runtime/assets/mini_path.h"

#include "engine/core/engine.h"
#include "engine/io/folders.h"
#include "engine/lua/lua.h"
#include "mini_runtime/core/mini_kestrin_components_group.h"
#include "mini_runtime/core/mini_launcher_component.h"
#include "mini_runtime/core/mini_root.h"
#include "runtime/resources/paths/path.h"

namespace kestrin::mini {
namespace {

using runtime::Path;

engine::Folders& Folders() { return engine::Engine::Current().folders(); }
std::string DataFolder() { return Folders().DataPath(); }
std::string PersistentFolder() { return Folders().PersistentDataPath(); }

std::string Prefix(std::string_view platformName) {
  return platformName.empty() ? MiniPath::AB::DirectoryPrefix() : "AssetBundles/" + std::string(platformName);
}

// A bare file name, or "" for anything that could name a file elsewhere.
std::string InsideRoot(const std::string& root, std::string_view formatPath) {
  bool bare = !formatPath.empty() && formatPath != "." && formatPath != ".." &&
              formatPath.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
  return bare ? Path::Combine(root, formatPath) : "";
}

MiniLauncherComponent* Launcher() {
  if (MiniLauncherComponent* launcher = MiniRoot::Launcher()) return launcher;
  return MiniKestrinComponentsGroup::GetComponent<MiniLauncherComponent>();
}

std::string ScriptFolder(bool isEditorTool) {
  if (isEditorTool) return "LuaScripts";
  MiniLauncherComponent* launcher = Launcher();
  return launcher && launcher->LuacMode() ? "LuacScripts" : "LuaScripts";
}

std::string GameName(bool isEditorTool, std::string_view gameName) {
  if (isEditorTool) return std::string(gameName);
  MiniLauncherComponent* launcher = Launcher();
  return launcher ? launcher->WorkStationName() : "";
}

std::string TmpRoot() { return Path::Combine(MiniPath::AB::Persistent::GetRootDirectoryFullPath(), "___Tmp___"); }

}  // namespace

std::string MiniPath::AB::DirectoryPrefix() { return "AssetBundles/" + std::string(PlatformName); }

std::string MiniPath::AB::Persistent::GetRootDirectoryFullPath(std::string_view platformName) {
  return Path::Combine(PersistentFolder(), Prefix(platformName));
}
std::string MiniPath::AB::Persistent::GetVersionFileFullPath() {
  return Path::Combine(GetRootDirectoryFullPath(), VersionFileName);
}
std::string MiniPath::AB::Persistent::GetFileFullPath(std::string_view formatPath) {
  return InsideRoot(GetRootDirectoryFullPath(), formatPath);
}

std::string MiniPath::AB::Streaming::GetRootDirectoryFullPath(std::string_view platformName) {
  // No separator before "!assets/": the engine reads the installed package through it.
  return DataFolder() + "!assets/" + Prefix(platformName);
}
std::string MiniPath::AB::Streaming::GetVersionFileFullPath() {
  return Path::Combine(Path::Combine(Folders().StreamingAssetsPath(), DirectoryPrefix()), VersionFileName);
}
std::string MiniPath::AB::Streaming::GetFileFullPath(std::string_view formatPath) {
  return InsideRoot(GetRootDirectoryFullPath(), formatPath);
}

std::string MiniPath::AB::PersistentTmp::GetRootDirectoryFullPath() { return TmpRoot(); }
std::string MiniPath::AB::PersistentTmp::GetVersionFileFullPath() { return Path::Combine(TmpRoot(), VersionFileName); }
std::string MiniPath::AB::PersistentTmp::GetFileFullPath(std::string_view formatPath) {
  return InsideRoot(TmpRoot(), formatPath);
}

std::string MiniPath::AB::Caching::GetRootDirectoryFullPath() {
  return Path::Combine(Folders().TemporaryCachePath(), "");
}
std::string MiniPath::AB::Caching::GetFileFullPath(std::string_view formatPath) {
  return InsideRoot(GetRootDirectoryFullPath(), formatPath);
}

std::string MiniPath::AB::ForServer::GetRootDirectoryFullPath(std::string_view platformName,
                                                              std::string_view appVersion, int resMinor) {
  return Path::Combine(DataFolder() + "/../AssetBundles/" + std::string(platformName) + "/" + std::string(appVersion) +
                           "." + std::to_string(resMinor),
                       "");
}
std::string MiniPath::AB::ForServer::GetVersionFileFullPath(std::string_view platformName, std::string_view appVersion,
                                                            int resMinor) {
  return GetRootDirectoryFullPath(platformName, appVersion, resMinor) + "/" + std::string(VersionFileName);
}
std::string MiniPath::AB::ForServer::GetFileFullPath(std::string_view platformName, std::string_view appVersion,
                                                     int resMinor, std::string_view formatPath) {
  return InsideRoot(GetRootDirectoryFullPath(platformName, appVersion, resMinor), formatPath);
}

std::string MiniPath::LuaScript::Common::GetRootDirectoryRelativePath(bool isEditorTool) {
  return "Assets/GameGroups/Common/" + ScriptFolder(isEditorTool);
}
std::string MiniPath::LuaScript::Common::GetRootDirectoryFullPath(bool isEditorTool) {
  return DataFolder() + "/GameGroups/Common/" + ScriptFolder(isEditorTool);
}
std::string MiniPath::LuaScript::Framework::GetRootDirectoryRelativePath(bool isEditorTool) {
  return "Assets/Framework/" + ScriptFolder(isEditorTool);
}
std::string MiniPath::LuaScript::Framework::GetRootDirectoryFullPath(bool isEditorTool) {
  return DataFolder() + "/Framework/" + ScriptFolder(isEditorTool);
}
std::string MiniPath::LuaScript::Game::GetRootDirectoryRelativePath(bool isEditorTool, std::string_view gameName) {
  return "Assets/GameGroups/" + GameName(isEditorTool, gameName) + "/" + ScriptFolder(isEditorTool);
}
std::string MiniPath::LuaScript::Game::GetRootDirectoryFullPath(bool isEditorTool, std::string_view gameName) {
  return DataFolder() + "/GameGroups/" + GameName(isEditorTool, gameName) + "/" + ScriptFolder(isEditorTool);
}
std::string MiniPath::LuaScript::Mini::GetRootDirectoryRelativePath(std::string_view path, bool isEditorTool) {
  return std::string(path) + "/" + ScriptFolder(isEditorTool);
}
std::string MiniPath::LuaScript::Mini::GetRootDirectoryFullPath(std::string_view path, bool isEditorTool) {
  std::string data = DataFolder();
  if (size_t at = data.find("Assets"); at != std::string::npos) data.replace(at, 6, path);
  return data + "/" + ScriptFolder(isEditorTool);
}

void MiniPath::BindLua(engine::lua::State& lua) {
  namespace lua_ = engine::lua;
  lua_::Class<MiniPath>(lua, "Kestrin.MiniRuntime.MiniPath")
      .Constant("PlatformName", std::string(PlatformName))
      .Constant("BundleSuffix", std::string(BundleSuffix));
  lua_::Class<AB>(lua, "Kestrin.MiniRuntime.MiniPath.AB")
      .StaticProperty("DirectoryPrefix", &AB::DirectoryPrefix)
      .Constant("VersionFileName", std::string(AB::VersionFileName))
      .Constant("GrayVersionFileName", std::string(AB::GrayVersionFileName))
      .StaticMethod("GetExcelRootDirectoryFullPath", &AB::GetExcelRootDirectoryFullPath)
      .StaticMethod("GetExcelFileFullPath", &AB::GetExcelFileFullPath);
  auto platform = [](std::optional<std::string> name) { return name.value_or(""); };
  lua_::Class<AB::Persistent>(lua, "Kestrin.MiniRuntime.MiniPath.AB.Persistent")
      .StaticMethod("GetRootDirectoryFullPath",
                    [platform](std::optional<std::string> name) {
                      return AB::Persistent::GetRootDirectoryFullPath(platform(name));
                    })
      .Params({"platformName"})
      .StaticMethod("GetVersionFileFullPath", &AB::Persistent::GetVersionFileFullPath)
      .StaticMethod("GetFileFullPath", [](const std::string& name) { return AB::Persistent::GetFileFullPath(name); })
      .Params({"formatPath"});
  lua_::Class<AB::Streaming>(lua, "Kestrin.MiniRuntime.MiniPath.AB.Streaming")
      .StaticMethod("GetRootDirectoryFullPath",
                    [platform](std::optional<std::string> name) {
                      return AB::Streaming::GetRootDirectoryFullPath(platform(name));
                    })
      .Params({"platformName"})
      .StaticMethod("GetVersionFileFullPath", &AB::Streaming::GetVersionFileFullPath)
      .StaticMethod("GetFileFullPath", [](const std::string& name) { return AB::Streaming::GetFileFullPath(name); })
      .Params({"formatPath"});
  lua_::Class<AB::PersistentTmp>(lua, "Kestrin.MiniRuntime.MiniPath.AB.PersistentTmp")
      .StaticMethod("GetRootDirectoryFullPath", &AB::PersistentTmp::GetRootDirectoryFullPath)
      .StaticMethod("GetVersionFileFullPath", &AB::PersistentTmp::GetVersionFileFullPath)
      .StaticMethod("GetFileFullPath", [](const std::string& name) { return AB::PersistentTmp::GetFileFullPath(name); })
      .Params({"formatPath"});
  lua_::Class<AB::Caching>(lua, "Kestrin.MiniRuntime.MiniPath.AB.Caching")
      .StaticMethod("GetRootDirectoryFullPath", &AB::Caching::GetRootDirectoryFullPath)
      .StaticMethod("GetFileFullPath", [](const std::string& name) { return AB::Caching::GetFileFullPath(name); })
      .Params({"formatPath"});
  lua_::Class<AB::ForServer>(lua, "Kestrin.MiniRuntime.MiniPath.AB.ForServer")
      .StaticMethod("GetRootDirectoryFullPath",
                    [](const std::string& p, const std::string& v, int minor) {
                      return AB::ForServer::GetRootDirectoryFullPath(p, v, minor);
                    })
      .Params({"platformName", "appVersion", "resMinor"})
      .StaticMethod("GetVersionFileFullPath",
                    [](const std::string& p, const std::string& v, int minor) {
                      return AB::ForServer::GetVersionFileFullPath(p, v, minor);
                    })
      .Params({"platformName", "appVersion", "resMinor"})
      .StaticMethod("GetFileFullPath",
                    [](const std::string& p, const std::string& v, int minor, const std::string& name) {
                      return AB::ForServer::GetFileFullPath(p, v, minor, name);
                    })
      .Params({"platformName", "appVersion", "resMinor", "formatPath"});
  lua_::Class<LuaScript::Common>(lua, "Kestrin.MiniRuntime.MiniPath.LuaScript.Common")
      .StaticMethod("GetRootDirectoryRelativePath", &LuaScript::Common::GetRootDirectoryRelativePath)
      .Params({"isEditorTool"})
      .StaticMethod("GetRootDirectoryFullPath", &LuaScript::Common::GetRootDirectoryFullPath)
      .Params({"isEditorTool"});
  lua_::Class<LuaScript::Framework>(lua, "Kestrin.MiniRuntime.MiniPath.LuaScript.Framework")
      .StaticMethod("GetRootDirectoryRelativePath", &LuaScript::Framework::GetRootDirectoryRelativePath)
      .Params({"isEditorTool"})
      .StaticMethod("GetRootDirectoryFullPath", &LuaScript::Framework::GetRootDirectoryFullPath)
      .Params({"isEditorTool"});
  lua_::Class<LuaScript::Game>(lua, "Kestrin.MiniRuntime.MiniPath.LuaScript.Game")
      .StaticMethod("GetRootDirectoryRelativePath",
                    [](bool tool, std::optional<std::string> game) {
                      return LuaScript::Game::GetRootDirectoryRelativePath(tool, game.value_or(""));
                    })
      .Params({"isEditorTool", "gameName"})
      .StaticMethod("GetRootDirectoryFullPath",
                    [](bool tool, std::optional<std::string> game) {
                      return LuaScript::Game::GetRootDirectoryFullPath(tool, game.value_or(""));
                    })
      .Params({"isEditorTool", "gameName"});
  lua_::Class<LuaScript::Mini>(lua, "Kestrin.MiniRuntime.MiniPath.LuaScript.Mini")
      .StaticMethod("GetRootDirectoryRelativePath",
                    [](std::optional<std::string> path, bool tool) {
                      return LuaScript::Mini::GetRootDirectoryRelativePath(path.value_or(""), tool);
                    })
      .Params({"path", "isEditorTool"})
      .StaticMethod("GetRootDirectoryFullPath",
                    [](std::optional<std::string> path, bool tool) {
                      return LuaScript::Mini::GetRootDirectoryFullPath(path.value_or(""), tool);
                    })
      .Params({"path", "isEditorTool"});
  BindToolsLua(lua);
}

}  // namespace kestrin::mini
