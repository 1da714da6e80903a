// The folders of the makers' editor tools in the mini path table, and their Lua surface.
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/io/folders.h"
#include "engine/lua/lua.h"
#include "mini_runtime/assets/mini_path.h"
#include "runtime/resources/paths/path.h"

namespace kestrin::mini {
namespace {

using G = std::string_view;

// The getters in this group turn a short tail into a path by way of a few root builders, so moving
// a whole tree of folders means changing one builder, while renaming one folder means changing the
// tails that mention it. The data folder is asked of the current engine on every call and never
// kept, so an engine has to be current whenever a path built on it is wanted. Results are plain
// text: no getter creates a folder or checks that its path exists, and only the solution file
// search walks the disk. BindToolsLua then offers these getters to Lua.
std::string Data() { return engine::Engine::Current().folders().DataPath(); }
// Takes its text by value, so the caller's string stays as it was. Only the separators change:
// "C:\Work\App\Assets/../Tools" becomes "C:/Work/App/Assets/../Tools", with the ".." step still in
// place.
std::string Slashed(std::string text) {
  for (char& c : text)
    if (c == '\\') c = '/';
  return text;
}
// The ".." is left in the text for the file system to resolve. With a data folder of
// "/w/app/Assets", the tail "Tables" gives "/w/app/Assets/../Docs/Designs/Excels/Tables", which is
// "/w/app/Docs/Designs/Excels/Tables". Code that compares such paths as text must expect the
// longer form.
std::string Excel(G tail) { return Data() + "/../Docs/Designs/Excels/" + std::string(tail); }
// Same tree as Excel, one level further down: game "Demo" with tail "Tables" ends in
// "Excels/GameGroups/Demo/Tables". The name is inserted unchanged, so an empty one leaves two
// slashes in a row, "GameGroups//Tables".
std::string GameExcel(G g, G tail) {
  return Data() + "/../Docs/Designs/Excels/GameGroups/" + std::string(g) + "/" + std::string(tail);
}
// Counterpart of GameFull for callers that want a path starting at "Assets". "Demo" with "Fonts"
// gives "Assets/GameGroups/Demo/Fonts" here and "{data}/GameGroups/Demo/Fonts" there. The two name
// the same folder only as long as the data folder is the project's "Assets" folder.
std::string GameRelative(G g, G tail) { return "Assets/GameGroups/" + std::string(g) + "/" + std::string(tail); }
std::string GameFull(G g, G tail) { return Data() + "/GameGroups/" + std::string(g) + "/" + std::string(tail); }
// Takes no game name, because framework assets are shared by the games. It pairs with
// FrameworkFull in the way GameRelative pairs with GameFull.
std::string FrameworkRelative(G tail) { return "Assets/Framework/" + std::string(tail); }
std::string FrameworkFull(G tail) { return Data() + "/Framework/" + std::string(tail); }
// Starts from the process's working directory instead of the data folder, so the result follows
// any change of that directory between two calls. It is the project's own "Library" only while the
// process runs from the project folder. current_path() without an error code throws
// std::filesystem::filesystem_error when the directory can't be read.
std::string Library(G tail) {
  return Slashed(std::filesystem::current_path().string() + "/Library/" + std::string(tail));
}
// Keeps the separators as the engine gave them; getters that promise "/" wrap the result in
// Slashed. An empty tail is allowed and leaves a closing slash, "{data}/../".
std::string ProjectFolder(G tail) { return Data() + "/../" + std::string(tail); }
// The name is also that of a class nested in AB. Inside a member of AB, plain Persistent would
// find that class and not this function, so call it only from members outside AB or qualify it.
std::string Persistent() { return engine::Engine::Current().folders().PersistentDataPath(); }

}  // namespace

using P = MiniPath;

std::string P::AB::GetExcelRootDirectoryFullPath() { return Excel("ABConfigs"); }
// The file's tail repeats the folder given by the root getter above. The two are separate texts,
// so renaming the folder means editing both; the same holds for the other pairs of workbook folder
// and file below.
std::string P::AB::GetExcelFileFullPath() { return Excel("ABConfigs/ABConfigs.xlsm"); }
std::string P::Config::GetExcelRootDirectoryFullPath() { return Excel("Configs"); }
std::string P::Config::GetExcelFileFullPath() { return Excel("Configs/Configs.xlsm"); }
std::string P::Network::GetExcelRootDirectoryFullPath() { return Excel("Networks"); }
// The workbook isn't named after its folder: "Networks" holds "NetCmds.xlsm". The Lua folder in
// the next getter follows the workbook's name, "LuaScripts/NetCmds".
std::string P::Network::GetExcelFileFullPath() { return Excel("Networks/NetCmds.xlsm"); }
std::string P::Network::GetFrameworkLuaScriptRootDirectoryFullPath() { return FrameworkFull("LuaScripts/NetCmds"); }
std::string P::Table::GetFrameworkExcelRootDirectoryFullPath() { return Excel("Tables"); }
std::string P::Table::GetExcelRootDirectoryFullPath(G g) { return GameExcel(g, "Tables"); }
std::string P::Table::GetLuaScriptRootDirectoryFullPath(G g) { return GameFull(g, "LuaScripts/Tables"); }
std::string P::Table::GetFrameworkLuaScriptRootDirectoryFullPath() { return FrameworkFull("LuaScripts/Tables"); }
std::string P::Localization::GetFrameworkExcelRootDirectoryFullPath() { return Excel("Localizations"); }
// Two workbooks share the framework's "Localizations" folder, this one and the font workbook, so
// neither carries the folder's plain name. A game's own folder uses that plain name,
// "Localizations.xlsm".
std::string P::Localization::GetExcelDefaultFileFullPath() { return Excel("Localizations/LocalizationsDefault.xlsm"); }
std::string P::Localization::GetExcelFontFileFullPath() { return Excel("Localizations/LocalizationFonts.xlsm"); }
std::string P::Localization::GetExcelRootDirectoryFullPath(G g) { return GameExcel(g, "Localizations"); }
std::string P::Localization::GetExcelFileFullPath(G g) { return GameExcel(g, "Localizations/Localizations.xlsm"); }
std::string P::Localization::GetLuaScriptRootDirectoryFullPath(G g) { return GameFull(g, "LuaScripts/Localizations"); }
std::string P::Sound::GetExcelRootDirectoryFullPath(G g) { return GameExcel(g, "Sounds"); }
std::string P::Sound::GetExcelFileFullPath(G g) { return GameExcel(g, "Sounds/Sounds.xlsm"); }
std::string P::Track::GetExcelRootDirectoryFullPath(G g) { return GameExcel(g, "Tracks"); }
std::string P::Track::GetExcelFileFullPath(G g) { return GameExcel(g, "Tracks/Tracks.xlsm"); }
std::string P::UI::GetExcelRootDirectoryFullPath(G g) { return GameExcel(g, "UIs"); }
std::string P::UI::GetExcelFileFullPath(G g) { return GameExcel(g, "UIs/UIConfigs.xlsm"); }
std::string P::UI::GetLuaScriptRootDirectoryFullPath(G g) { return GameFull(g, "LuaScripts/UIs"); }
// Lies inside the framework's prefab folder, so a recursive walk of Prefab's framework root also
// meets these files.
std::string P::UI::GetComponentLibRootDirectoryFullPath() { return FrameworkFull("Prefabs/UILibs"); }
std::string P::Vibrate::GetExcelRootDirectoryFullPath(G g) { return GameExcel(g, "Vibrates"); }
std::string P::Vibrate::GetExcelFileFullPath(G g) { return GameExcel(g, "Vibrates/Vibrates.xlsm"); }
std::string P::Font::GetRootDirectoryRelativePath(G g) { return GameRelative(g, "Fonts"); }
std::string P::Font::GetRootDirectoryFullPath(G g) { return GameFull(g, "Fonts"); }
std::string P::Json::GetRootDirectoryRelativePath(G g) { return GameRelative(g, "Jsons"); }
std::string P::Json::GetRootDirectoryFullPath(G g) { return GameFull(g, "Jsons"); }
std::string P::Json::GetFrameworkRootDirectoryRelativePath() { return FrameworkRelative("Jsons"); }
std::string P::Json::GetFrameworkRootDirectoryFullPath() { return FrameworkFull("Jsons"); }
std::string P::Prefab::GetRootDirectoryRelativePath(G g) { return GameRelative(g, "Prefabs"); }
std::string P::Prefab::GetRootDirectoryFullPath(G g) { return GameFull(g, "Prefabs"); }
std::string P::Prefab::GetFrameworkRootDirectoryRelativePath() { return FrameworkRelative("Prefabs"); }
std::string P::Prefab::GetFrameworkRootDirectoryFullPath() { return FrameworkFull("Prefabs"); }
std::string P::Texture::GetRootDirectoryRelativePath(G g) { return GameRelative(g, "Textures"); }
std::string P::Texture::GetRootDirectoryFullPath(G g) { return GameFull(g, "Textures"); }
// A sub-folder of the game's "Textures", so a recursive walk of Texture's root takes in these
// pictures too. Code that wants to treat the two groups differently has to leave this folder out
// itself.
std::string P::PicsForAtlas::GetRootDirectoryRelativePath(G g) { return GameRelative(g, "Textures/PicsForAtlas"); }
std::string P::PicsForAtlas::GetRootDirectoryFullPath(G g) { return GameFull(g, "Textures/PicsForAtlas"); }
std::string P::Save::GetLuaScriptRootDirectoryFullPath(G g) { return GameFull(g, "LuaScripts/SaveDatas"); }
std::string P::Proto::Net::GetFrameworkLuaScriptRootDirectoryFullPath() {
  // A sub-folder of the one Network gives for its framework scripts, with "Declarations" beside
  // it. Clearing the whole "NetCmds" folder therefore removes both of these as well.
  return FrameworkFull("LuaScripts/NetCmds/Protos");
}
std::string P::Proto::Net::GetFrameworkLuaScriptDeclarationsDirectoryFullPath() {
  return FrameworkFull("LuaScripts/NetCmds/Declarations");
}
std::string P::Proto::Net::GetRootDirectoryFullPath() { return ProjectFolder("Docs/Programs/NetProtos"); }
std::string P::Proto::Save::GetLuaScriptRootDirectoryFullPath(G g) {
  // Sits below the folder returned by MiniPath::Save for the same game, so "SaveDatas" must be
  // changed in that getter, here and in the declarations getter together.
  return GameFull(g, "LuaScripts/SaveDatas/Protos");
}
std::string P::Proto::Save::GetLuaScriptDeclarationsDirectoryFullPath(G g) {
  return GameFull(g, "LuaScripts/SaveDatas/Declarations");
}
// The overload without a name is the framework's. In C++ the argument alone decides: passing ""
// still picks the game's overload, with an empty name in the path, and doesn't fall back to this
// one.
std::string P::Proto::Save::GetLuaScriptRootDirectoryFullPath() { return FrameworkFull("LuaScripts/SaveDatas/Protos"); }
std::string P::Proto::Save::GetLuaScriptDeclarationsDirectoryFullPath() {
  return FrameworkFull("LuaScripts/SaveDatas/Declarations");
}
std::string P::Proto::Save::GetFrameworkRootDirectoryFullPath() { return ProjectFolder("Docs/Programs/SaveProtos"); }
// A game's folder lies inside the framework's "SaveProtos", under "GameGroups". A recursive walk
// of the framework's folder would therefore also collect the games' files.
std::string P::Proto::Save::GetRootDirectoryFullPath(G g) {
  return ProjectFolder("Docs/Programs/SaveProtos/GameGroups/" + std::string(g));
}
std::string P::CachedPackageInfo::GetCachedPackageInfoLibraryConfigFileFullPath() {
  return Library("CachedPackageInfo.dat");
}
std::string P::Debugger::GetLibraryAABToolsConfigFileFullPath() { return Library("AABTools.dat"); }
std::string P::Debugger::GetLibraryLogsRootDirectoryFullPath() { return Library("LogFiles"); }
std::string P::IDEDebugger::GetLuaDebugModeLibraryConfigFileFullPath() { return Library("LuaDebugMode.dat"); }
// The empty tail makes the result end in "/": "C:\Work\App\Assets" gives "C:/Work/App/Assets/../".
// Callers adding a name to it need no slash of their own.
std::string P::Project::GetRootDirectoryFullPath() { return Slashed(ProjectFolder("")); }
std::string P::Project::GetVSProjectFileFullPath() {
  // The error code keeps the iterator's construction and its steps from throwing on file system
  // errors. A project folder that can't be opened ends the loop before its first round, and the
  // result is "".
  std::error_code ec;
  // The walk starts afresh on each call and stops at the first match, so its cost grows with the
  // project tree. The order of entries is up to the file system; with several solution files,
  // which one comes first isn't fixed. An error left by is_regular_file doesn't end the search,
  // since increment sets the code anew before the condition tests it, while an error from
  // increment itself does end it.
  for (auto it = std::filesystem::recursive_directory_iterator(GetRootDirectoryFullPath(), ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec) && it->path().extension() == ".sln") return Slashed(it->path().string());
  return "";
}
std::string P::Tool::GetRootDirectoryFullPath() { return Slashed(ProjectFolder("Tools")); }
// Builds on the tool folder, whose separators are already "/", so only a "/" tail may be added to
// keep that true.
std::string P::Tool::GetBMFontDirectoryFullPath() { return GetRootDirectoryFullPath() + "/BMFont"; }
std::string P::Editor::GetProjectSettingDirectoryFullPath() { return Slashed(ProjectFolder("ProjectSettings")); }
std::string P::Editor::HierarchyExpandSettings::GetHierarchyExpandSettingsFullPath() {
  // The folder getter is found through the enclosing class Editor. Its result already has "/"
  // throughout and no closing slash, which is why the file name brings its own.
  return GetProjectSettingDirectoryFullPath() + "/KestrinHierarchyExpandSettings.json";
}
std::string P::Editor::LocalizationFontTMPExportSettings::GetLocalizationFontTMPCharsExportSettingsFullPath() {
  return ProjectFolder("ProjectSettings/KestrinFontTMPCharsExportSettings.json");
}
std::string P::Editor::ResDef::GetResDefLuaFullPath(G g) {
  // Passing true keeps the launcher out of the result: the path lies in the source scripts of the
  // game named by `g`, even while another game runs or compiled scripts are in use.
  return LuaScript::Game::GetRootDirectoryFullPath(true, g) + "/Defines/MiniResDefs.lua.txt";
}
std::string P::Editor::ResDef::GetResDefExportWindowsSettingsFullPath(G g) {
  // The game's name is part of the file name, giving each game its own settings in one shared
  // folder: "Demo" leads to "KestrinResDefExportSettings_Demo.json".
  return GetProjectSettingDirectoryFullPath() + "/KestrinResDefExportSettings_" + std::string(g) + ".json";
}
std::string P::Native::Android::GetProjectRootDirectoryFullPath() { return ProjectFolder("Natives/Android"); }
std::string P::Native::Android::GetSignatureDirectoryFullPath() {
  return ProjectFolder("Docs/Programs/Certificates/Android");
}
std::string P::Native::iOS::GetProjectRootDirectoryFullPath() { return ProjectFolder("Natives/iOS"); }
std::string P::FileFragment::GetRootDirectoryFullPath() {
  // Rooted in the engine's persistent folder, as the header icons below are, and not in the data
  // folder or the working directory like the other getters here.
  return runtime::Path::Combine(Persistent(), "PersistFileFragments");
}
std::string P::SDK::FB::HeaderIcon::GetRootDirectoryFullPath() {
  return runtime::Path::Combine(Persistent(), "FacebookHeaderIconFiles");
}
std::string P::SDK::FB::HeaderIcon::GetFileFullPath(G fbuid) {
  // One picture per id, told apart by the file name alone: "123" gives "fbhead_123.png" in the
  // folder above. An empty id still yields a name, "fbhead_.png".
  return runtime::Path::Combine(GetRootDirectoryFullPath(), "fbhead_" + std::string(fbuid) + ".png");
}

// Getters without arguments are registered as they are; those taking a name go through an adapter
// that accepts nil. The adapters hold plain function pointers by value, so they stay usable after
// this method has returned. A getter added to the classes above can't be reached through this
// binding until it gets an entry here.
void MiniPath::BindToolsLua(engine::lua::State& lua) {
  namespace l = engine::lua;
  using Name = std::optional<std::string>;
  // A getter of a game's folder; nil names no game.
  auto game = [](std::string (*getter)(G)) { return [getter](Name g) { return getter(g.value_or("")); }; };
  // The closing dot matters, since class names are appended directly: "Proto.Net" becomes
  // "Kestrin.MiniRuntime.MiniPath.Proto.Net". Scripts depend on these names, so changing one here
  // means changing its users too.
  const std::string ns = "Kestrin.MiniRuntime.MiniPath.";
  l::Class<Config>(lua, ns + "Config")
      .StaticMethod("GetExcelRootDirectoryFullPath", &Config::GetExcelRootDirectoryFullPath)
      .StaticMethod("GetExcelFileFullPath", &Config::GetExcelFileFullPath);
  l::Class<Network>(lua, ns + "Network")
      .StaticMethod("GetExcelRootDirectoryFullPath", &Network::GetExcelRootDirectoryFullPath)
      .StaticMethod("GetExcelFileFullPath", &Network::GetExcelFileFullPath)
      .StaticMethod("GetFrameworkLuaScriptRootDirectoryFullPath", &Network::GetFrameworkLuaScriptRootDirectoryFullPath);
  // The adapter `game` turns nil into "" before calling the getter, so a script that leaves the
  // name out gets "Excels/GameGroups//Tables" and no error. The temporary string behind the view
  // lives until the getter has returned its own string. Params follows the entry whose argument it
  // names; getters without arguments have none.
  l::Class<Table>(lua, ns + "Table")
      .StaticMethod("GetFrameworkExcelRootDirectoryFullPath", &Table::GetFrameworkExcelRootDirectoryFullPath)
      .StaticMethod("GetExcelRootDirectoryFullPath", game(&Table::GetExcelRootDirectoryFullPath))
      .Params({"gameName"})
      .StaticMethod("GetLuaScriptRootDirectoryFullPath", game(&Table::GetLuaScriptRootDirectoryFullPath))
      .Params({"gameName"})
      .StaticMethod("GetFrameworkLuaScriptRootDirectoryFullPath", &Table::GetFrameworkLuaScriptRootDirectoryFullPath);
  l::Class<Localization>(lua, ns + "Localization")
      .StaticMethod("GetFrameworkExcelRootDirectoryFullPath", &Localization::GetFrameworkExcelRootDirectoryFullPath)
      .StaticMethod("GetExcelDefaultFileFullPath", &Localization::GetExcelDefaultFileFullPath)
      .StaticMethod("GetExcelFontFileFullPath", &Localization::GetExcelFontFileFullPath)
      .StaticMethod("GetExcelRootDirectoryFullPath", game(&Localization::GetExcelRootDirectoryFullPath))
      .Params({"gameName"})
      .StaticMethod("GetExcelFileFullPath", game(&Localization::GetExcelFileFullPath))
      .Params({"gameName"})
      .StaticMethod("GetLuaScriptRootDirectoryFullPath", game(&Localization::GetLuaScriptRootDirectoryFullPath))
      .Params({"gameName"});
  l::Class<Sound>(lua, ns + "Sound")
      .StaticMethod("GetExcelRootDirectoryFullPath", game(&Sound::GetExcelRootDirectoryFullPath))
      .Params({"gameName"})
      .StaticMethod("GetExcelFileFullPath", game(&Sound::GetExcelFileFullPath))
      .Params({"gameName"});
  l::Class<Track>(lua, ns + "Track")
      .StaticMethod("GetExcelRootDirectoryFullPath", game(&Track::GetExcelRootDirectoryFullPath))
      .Params({"gameName"})
      .StaticMethod("GetExcelFileFullPath", game(&Track::GetExcelFileFullPath))
      .Params({"gameName"});
  l::Class<UI>(lua, ns + "UI")
      .StaticMethod("GetExcelRootDirectoryFullPath", game(&UI::GetExcelRootDirectoryFullPath))
      .Params({"gameName"})
      .StaticMethod("GetExcelFileFullPath", game(&UI::GetExcelFileFullPath))
      .Params({"gameName"})
      .StaticMethod("GetLuaScriptRootDirectoryFullPath", game(&UI::GetLuaScriptRootDirectoryFullPath))
      .Params({"gameName"})
      .StaticMethod("GetComponentLibRootDirectoryFullPath", &UI::GetComponentLibRootDirectoryFullPath);
  l::Class<Vibrate>(lua, ns + "Vibrate")
      .StaticMethod("GetExcelRootDirectoryFullPath", game(&Vibrate::GetExcelRootDirectoryFullPath))
      .Params({"gameName"})
      .StaticMethod("GetExcelFileFullPath", game(&Vibrate::GetExcelFileFullPath))
      .Params({"gameName"});
  l::Class<Font>(lua, ns + "Font")
      .StaticMethod("GetRootDirectoryRelativePath", game(&Font::GetRootDirectoryRelativePath))
      .Params({"gameName"})
      .StaticMethod("GetRootDirectoryFullPath", game(&Font::GetRootDirectoryFullPath))
      .Params({"gameName"});
  l::Class<Json>(lua, ns + "Json")
      .StaticMethod("GetRootDirectoryRelativePath", game(&Json::GetRootDirectoryRelativePath))
      .Params({"gameName"})
      .StaticMethod("GetRootDirectoryFullPath", game(&Json::GetRootDirectoryFullPath))
      .Params({"gameName"})
      .StaticMethod("GetFrameworkRootDirectoryRelativePath", &Json::GetFrameworkRootDirectoryRelativePath)
      .StaticMethod("GetFrameworkRootDirectoryFullPath", &Json::GetFrameworkRootDirectoryFullPath);
  l::Class<Prefab>(lua, ns + "Prefab")
      .StaticMethod("GetRootDirectoryRelativePath", game(&Prefab::GetRootDirectoryRelativePath))
      .Params({"gameName"})
      .StaticMethod("GetRootDirectoryFullPath", game(&Prefab::GetRootDirectoryFullPath))
      .Params({"gameName"})
      .StaticMethod("GetFrameworkRootDirectoryRelativePath", &Prefab::GetFrameworkRootDirectoryRelativePath)
      .StaticMethod("GetFrameworkRootDirectoryFullPath", &Prefab::GetFrameworkRootDirectoryFullPath);
  l::Class<Texture>(lua, ns + "Texture")
      .StaticMethod("GetRootDirectoryRelativePath", game(&Texture::GetRootDirectoryRelativePath))
      .Params({"gameName"})
      .StaticMethod("GetRootDirectoryFullPath", game(&Texture::GetRootDirectoryFullPath))
      .Params({"gameName"});
  l::Class<PicsForAtlas>(lua, ns + "PicsForAtlas")
      .StaticMethod("GetRootDirectoryRelativePath", game(&PicsForAtlas::GetRootDirectoryRelativePath))
      .Params({"gameName"})
      .StaticMethod("GetRootDirectoryFullPath", game(&PicsForAtlas::GetRootDirectoryFullPath))
      .Params({"gameName"});
  // Plain Save is MiniPath::Save here. The class of the same name inside Proto has to be qualified
  // and is registered separately below.
  l::Class<Save>(lua, ns + "Save")
      .StaticMethod("GetLuaScriptRootDirectoryFullPath", game(&Save::GetLuaScriptRootDirectoryFullPath))
      .Params({"gameName"});
  // Proto itself gets no entry, as it holds only nested classes; Native and SDK are treated alike.
  l::Class<Proto::Net>(lua, ns + "Proto.Net")
      .StaticMethod("GetFrameworkLuaScriptRootDirectoryFullPath",
                    &Proto::Net::GetFrameworkLuaScriptRootDirectoryFullPath)
      .StaticMethod("GetFrameworkLuaScriptDeclarationsDirectoryFullPath",
                    &Proto::Net::GetFrameworkLuaScriptDeclarationsDirectoryFullPath)
      .StaticMethod("GetRootDirectoryFullPath", &Proto::Net::GetRootDirectoryFullPath);
  // Lua tells the game's forms from the framework's by the game name given.
  auto gameOrFramework = [](std::string (*forGame)(G), std::string (*forFramework)()) {
    // Only nil selects the framework. An empty string counts as a given name and goes to the
    // game's getter: nil gives "{data}/Framework/LuaScripts/SaveDatas/Protos", while "" gives
    // "{data}/GameGroups//LuaScripts/SaveDatas/Protos".
    return [forGame, forFramework](Name g) { return g ? forGame(*g) : forFramework(); };
  };
  using PS = Proto::Save;
  // Both overloads are registered under one Lua name, with nil or a name choosing between them.
  // The same expression is passed twice on purpose: the adapter's two parameter types tell the
  // compiler which overload each one means. Handing it to a generic parameter would be ambiguous.
  l::Class<PS>(lua, ns + "Proto.Save")
      .StaticMethod("GetLuaScriptRootDirectoryFullPath",
                    gameOrFramework(&PS::GetLuaScriptRootDirectoryFullPath, &PS::GetLuaScriptRootDirectoryFullPath))
      .Params({"gameName"})
      .StaticMethod("GetLuaScriptDeclarationsDirectoryFullPath",
                    gameOrFramework(&PS::GetLuaScriptDeclarationsDirectoryFullPath,
                                    &PS::GetLuaScriptDeclarationsDirectoryFullPath))
      .Params({"gameName"})
      .StaticMethod("GetFrameworkRootDirectoryFullPath", &PS::GetFrameworkRootDirectoryFullPath)
      .StaticMethod("GetRootDirectoryFullPath", game(&PS::GetRootDirectoryFullPath))
      .Params({"gameName"});
  l::Class<CachedPackageInfo>(lua, ns + "CachedPackageInfo")
      .StaticMethod("GetCachedPackageInfoLibraryConfigFileFullPath",
                    &CachedPackageInfo::GetCachedPackageInfoLibraryConfigFileFullPath);
  l::Class<Debugger>(lua, ns + "Debugger")
      .StaticMethod("GetLibraryAABToolsConfigFileFullPath", &Debugger::GetLibraryAABToolsConfigFileFullPath)
      .StaticMethod("GetLibraryLogsRootDirectoryFullPath", &Debugger::GetLibraryLogsRootDirectoryFullPath);
  l::Class<IDEDebugger>(lua, ns + "IDEDebugger")
      .StaticMethod("GetLuaDebugModeLibraryConfigFileFullPath", &IDEDebugger::GetLuaDebugModeLibraryConfigFileFullPath);
  // The solution search is exposed directly, so every call from a script walks the disk again. A
  // script that needs the path repeatedly should keep the result, and must expect "" when nothing
  // was found.
  l::Class<Project>(lua, ns + "Project")
      .StaticMethod("GetRootDirectoryFullPath", &Project::GetRootDirectoryFullPath)
      .StaticMethod("GetVSProjectFileFullPath", &Project::GetVSProjectFileFullPath);
  l::Class<Tool>(lua, ns + "Tool")
      .StaticMethod("GetRootDirectoryFullPath", &Tool::GetRootDirectoryFullPath)
      .StaticMethod("GetBMFontDirectoryFullPath", &Tool::GetBMFontDirectoryFullPath);
  l::Class<Editor>(lua, ns + "Editor")
      .StaticMethod("GetProjectSettingDirectoryFullPath", &Editor::GetProjectSettingDirectoryFullPath);
  l::Class<Editor::HierarchyExpandSettings>(lua, ns + "Editor.HierarchyExpandSettings")
      .StaticMethod("GetHierarchyExpandSettingsFullPath",
                    &Editor::HierarchyExpandSettings::GetHierarchyExpandSettingsFullPath);
  l::Class<Editor::LocalizationFontTMPExportSettings>(lua, ns + "Editor.LocalizationFontTMPExportSettings")
      .StaticMethod("GetLocalizationFontTMPCharsExportSettingsFullPath",
                    &Editor::LocalizationFontTMPExportSettings::GetLocalizationFontTMPCharsExportSettingsFullPath);
  l::Class<Editor::ResDef>(lua, ns + "Editor.ResDef")
      .StaticMethod("GetResDefLuaFullPath", game(&Editor::ResDef::GetResDefLuaFullPath))
      .Params({"gameName"})
      .StaticMethod("GetResDefExportWindowsSettingsFullPath",
                    game(&Editor::ResDef::GetResDefExportWindowsSettingsFullPath))
      .Params({"gameName"});
  l::Class<Native::Android>(lua, ns + "Native.Android")
      .StaticMethod("GetProjectRootDirectoryFullPath", &Native::Android::GetProjectRootDirectoryFullPath)
      .StaticMethod("GetSignatureDirectoryFullPath", &Native::Android::GetSignatureDirectoryFullPath);
  l::Class<Native::iOS>(lua, ns + "Native.iOS")
      .StaticMethod("GetProjectRootDirectoryFullPath", &Native::iOS::GetProjectRootDirectoryFullPath);
  l::Class<FileFragment>(lua, ns + "FileFragment")
      .StaticMethod("GetRootDirectoryFullPath", &FileFragment::GetRootDirectoryFullPath);
  // `game` serves here only for its handling of nil; the text passed on is a user id and not a
  // game's name, which is why Params says "fbuid".
  l::Class<SDK::FB::HeaderIcon>(lua, ns + "SDK.FB.HeaderIcon")
      .StaticMethod("GetRootDirectoryFullPath", &SDK::FB::HeaderIcon::GetRootDirectoryFullPath)
      .StaticMethod("GetFileFullPath", game(&SDK::FB::HeaderIcon::GetFileFullPath))
      .Params({"fbuid"});
}

}  // namespace kestrin::mini
