/*
 * Carries the Lua environment from creation to teardown. OnCreate subscribes to the launcher's
 * events and builds the environment; InitLuaLaunchings later runs the entry script and fills the
 * callbacks listed in kChain. Each `require` asks PatchLuaLoader and then CustomLuaLoader, which
 * open their bundles on the first lookup and share LoadScript, each with its own index. OnDestroy
 * gives the bundles back while the environment still exists; the destructor then drops the Lua
 * handles before the environment itself.
 */
#include "runtime/lua/lua_component.h"

#include <algorithm>
#include <filesystem>

#include "engine/assets/bundles.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/components/launcher_component.h"
#include "runtime/core/crypto/md5_helper.h"
#include "runtime/core/kestrin_exception.h"
#include "runtime/core/log/log.h"
#include "runtime/core/log/txt.h"
#include "runtime/core/time/timer.h"
#include "runtime/resources/assets/asset_component.h"
#include "runtime/resources/bundles/ab_load_manager.h"
#include "runtime/resources/bundles/asset_bundle_config.h"
#include "runtime/resources/bundles/asset_bundle_name_util.h"
#include "runtime/resources/hotfix/hotfix_component.h"
#include "runtime/resources/paths/path.h"

namespace kestrin::runtime {
namespace {

namespace lua = engine::lua;

// The chain of Lua globals bound by InitLuaLaunchings, in binding order. A replay, when
// set, delivers the attribution data that arrived before its callback existed.
struct ChainLink {
  const char* global;
  const char* property;
  // A pointer to member lets one static table serve every instance: InitLuaLaunchings assigns
  // through it, ReleaseHandles clears through it and BindLua reads through it. A callback left out
  // of the table would miss all three.
  lua::Function LuaComponent::*callback;
  const char* fatal;
  std::optional<LuaComponent::AttributionCallback> replay;
};

// The order decides what still works when a global is absent, because binding stops there. Without
// "__ON_SDK_TGA_INIT", the sixth entry, the five before it are bound and the five after it stay
// invalid.
const ChainLink kChain[] = {
    {"__CREATE_LUA_CLASS_FROM_CS", "LuaCreateLuaClassFromCSEventDelegate",
     &LuaComponent::LuaCreateLuaClassFromCSEventDelegate, "LuaCreateLuaClassFromCSEventDelegate 无效。", std::nullopt},
    {"__RELATE_LOCALIZATION_TABLE_DATA", "LuaRelateLocalizationTableDataFromCSEventDelegate",
     &LuaComponent::LuaRelateLocalizationTableDataFromCSEventDelegate,
     "LuaRelateLocalizationTableDataFromCSEventDelegate 无效。", std::nullopt},
    {"__CREATE_PROCEDURE_LUA_CLASS_FROM_CS", "LuaCreateProcedureLuaClassFromCSEventDelegate",
     &LuaComponent::LuaCreateProcedureLuaClassFromCSEventDelegate,
     "LuaCreateProcedureLuaClassFromCSEventDelegate 无效。", std::nullopt},
    {"__ON_APPLICATION_PAUSE", "LuaApplicationPauseFromCSEventDelegate",
     &LuaComponent::LuaApplicationPauseFromCSEventDelegate, "LuaApplicationPauseFromCSEventDelegate 无效。",
     std::nullopt},
    {"__ON_APPLICATION_QUIT", "LuaApplicationQuitFromCSEventDelegate",
     &LuaComponent::LuaApplicationQuitFromCSEventDelegate, "LuaApplicationQuitFromCSEventDelegate 无效。",
     std::nullopt},
    {"__ON_SDK_TGA_INIT", "LuaTGAInitFromCSEventDelegate", &LuaComponent::LuaTGAInitFromCSEventDelegate,
     "LuaTGAInitFromCSEventDelegate 无效。", std::nullopt},
    {"__ON_SDK_AF_CONVERSION_DATAS", "LuaAFConversionDatasFromCSEventDelegate",
     &LuaComponent::LuaAFConversionDatasFromCSEventDelegate, "LuaAFConversionDatasFromCSEventDelegate 无效。",
     LuaComponent::AttributionCallback::ConversionDatas},
    {"__ON_SDK_AF_DEEPLINK_DATAS", "LuaAFDeepLinkDatasFromCSEventDelegate",
     &LuaComponent::LuaAFDeepLinkDatasFromCSEventDelegate, "LuaAFDeepLinkDatasFromCSEventDelegate 无效。",
     LuaComponent::AttributionCallback::DeepLinkDatas},
    {"__ON_SDK_FIREBASE_MESSAGE_TOKENRECEIVED_RESULT", "LuaFirebaseMessageTokenReceivedCSEventDelegate",
     &LuaComponent::LuaFirebaseMessageTokenReceivedCSEventDelegate,
     "m_LuaFirebaseMessageTokenReceivedCSEventDelegate 无效。", std::nullopt},
    {"__ON_SDK_FIREBASE_MESSAGE_CLICK_RESULT", "LuaFirebaseMessageClickCSEventDelegate",
     &LuaComponent::LuaFirebaseMessageClickCSEventDelegate, "m_LuaFirebaseMessageClickCSEventDelegate 无效。",
     std::nullopt},
    {"__ON_GETLOCALIZATION_RESULT", "GetLocalizationCSEventDelegate", &LuaComponent::GetLocalizationCSEventDelegate,
     "m_GetLocalizationCSEventDelegate 无效。", std::nullopt},
};

// The packed script bundles come from the source folders of the same name.
constexpr std::string_view kCompiledScriptRoot = "Assets/LuacScripts/";
constexpr std::string_view kSourceScriptRoot = "Assets/LuaScripts/";
// The constructor copies these into scriptBundles_ in this order, which is also the order in which
// IndexScriptBundles loads them.
constexpr const char* kScriptBundles[] = {"Assets/LuacScripts/Logics", "Assets/LuacScripts/Frameworks",
                                          "Assets/LuacScripts/Tables", "Assets/LuacScripts/Localizations"};

// Why the patch file may not be opened, or "" when the local bundle configuration lists
// it with the file's MD5. Downloaded code runs only when it is the code the configuration
// was made for.
std::string CheckPatchFile(const std::string& bundleName, const std::string& file) {
  // A missing hotfix component, configuration or entry leads to the same refusal as an unlisted
  // bundle, so a patch that cannot be checked is not opened. The lookup uses the plain bundle
  // name, while the hash is taken from the file on disk.
  auto* hotfix = KestrinComponentsGroup::Find<HotfixComponent>();
  const AssetBundleConfig* config = hotfix ? hotfix->BundleConfig() : nullptr;
  const AssetBundleConfig::BundleInfo* info = config ? config->bundles.Find(bundleName) : nullptr;
  if (!info || info->md5.empty()) return "Lua补丁包未列入本地资源配置，已忽略: " + file;
  if (MD5Helper::FileMD5(file) != info->md5) return "Lua补丁包MD5校验失败，已忽略: " + file;
  return "";
}

}  // namespace

const engine::TypeInfo& LuaComponent::StaticType() {
  using C = LuaComponent;
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<C>("Kestrin.Runtime.LuaComponent", [](engine::TypeBuilder<C>& t) {
        t.Field("m_EntryLuaScriptName", &C::m_EntryLuaScriptName)
            .Field("m_LuaRuntimeProfilerMode", &C::m_LuaRuntimeProfilerMode);
      });
  return type;
}

LuaComponent::LuaComponent() {
  // The value true is the encrypted flag that IndexScriptBundles passes on with each bundle.
  for (const char* path : kScriptBundles) scriptBundles_.Set(path, true);
}

LuaComponent::~LuaComponent() {
  // The collection hook captures `this`, so it must be disconnected before the object goes. An id
  // of 0 means it was never connected, and without a current engine there is nothing to disconnect
  // from.
  if (collectorId_)
    if (engine::Engine* engine = engine::Engine::TryCurrent()) engine->garbageCollectors.Disconnect(collectorId_);
  // Handles into the environment go before it.
  ReleaseHandles();
}

// Members are destroyed in reverse order of declaration, and the callback members are declared
// before env_. Without this explicit reset they would outlive the environment they point into.
void LuaComponent::ReleaseHandles() {
  for (const ChainLink& link : kChain) this->*link.callback = {};
  SoundPlayLuaFunction = {};
}

std::vector<LuaComponent::EnvironmentBinder> LuaComponent::s_binders;
LuaComponent::AttributionReplay LuaComponent::s_attributionReplay = nullptr;

void LuaComponent::AddEnvironmentBinder(EnvironmentBinder binder) {
  // A null binder is ignored. The list is read only while an environment is being created, so a
  // binder added later does not reach one that already exists.
  if (binder && std::find(s_binders.begin(), s_binders.end(), binder) == s_binders.end()) s_binders.push_back(binder);
}

// There is one hook: a second call replaces the first, and null turns replaying off.
void LuaComponent::SetAttributionReplay(AttributionReplay replay) { s_attributionReplay = replay; }

void LuaComponent::OnCreate() {
  launcher_ = KestrinComponentsGroup::GetComponent<LauncherComponent>();
  if (!launcher_) {
    Log::Fatal("Launcher Component 无效。");
    return;
  }
  // The handler keeps an engine::Ref and tests it instead of relying on `this`. The callback is
  // tested as well, because the launcher can signal a pause before InitLuaLaunchings has bound the
  // Lua side.
  pauseSubscription_ = launcher_->ScriptsPauseChanged.Connect([self = engine::Ref<LuaComponent>(this)](bool pause) {
    if (self && self->LuaApplicationPauseFromCSEventDelegate.IsValid())
      self->LuaApplicationPauseFromCSEventDelegate.Call(pause);
  });
  quitSubscription_ = launcher_->ScriptsQuitting.Connect([self = engine::Ref<LuaComponent>(this)] {
    if (self && self->LuaApplicationQuitFromCSEventDelegate.IsValid())
      self->LuaApplicationQuitFromCSEventDelegate.Call();
  });
  asset_ = KestrinComponentsGroup::GetComponent<AssetComponent>();
  if (!asset_) {
    Log::Fatal("Asset Component 无效。");
    return;
  }
  // The environment is made only after the launcher, the asset component and the entry name have
  // passed. Each early return leaves Env() null, which InitLuaLaunchings reports.
  if (m_EntryLuaScriptName.empty()) {
    Log::Error("Lua入口脚本名称无效。");
    return;
  }
  CreateEnvironment();
}

void LuaComponent::CreateEnvironment() {
  // Makes repeated calls harmless: an existing environment keeps its bindings and loaded modules.
  if (env_) return;
  try {
    env_ = std::make_unique<lua::State>();
    for (EnvironmentBinder binder : s_binders) binder(*env_);
  } catch (const std::exception& e) {
    // A binder may have thrown halfway through. Dropping the environment keeps the rule that Env()
    // is either null or has run every binder.
    env_.reset();
    engine::EngineLog::Exception(e);
    Log::Error("LuaComponent.Env 无效。");
    return;
  }
  // A script's chunk is named by the module asked for, so that its errors name it.
  env_->SetSearchers({
      [this](const std::string& module) -> std::optional<lua::State::Chunk> {
        // The patch searcher stands first, so a module held by both the patch and the base bundles
        // comes from the patch. An empty result passes the module on to the base searcher below.
        std::optional<std::string> bytes = PatchLuaLoader(module);
        if (!bytes) return std::nullopt;
        return lua::State::Chunk{std::move(*bytes), module};
      },
      [this](const std::string& module) -> std::optional<lua::State::Chunk> {
        std::optional<std::string> bytes = CustomLuaLoader(module);
        if (!bytes) return std::nullopt;
        return lua::State::Chunk{std::move(*bytes), module};
      },
  });
  // The engine's full collections reach the host state.
  if (!collectorId_)
    collectorId_ = engine::Engine::Current().garbageCollectors.Connect([this] {
      if (env_) env_->CollectGarbage();
    });
}

// ---- entry and binding -------------------------------------------------------------

void LuaComponent::InitLuaLaunchings() {
  if (!env_) {
    Log::Error("LuaComponent.Env 无效。");
    return;
  }
  env_->DoString(Txt::Format("require '{0}'", m_EntryLuaScriptName), "chunk");

  lua::Table soundHelper = GetGlobalValue<lua::Table>("SoundHelper");
  if (!soundHelper.IsValid()) throw KestrinException("SoundHelper 无效。");
  // A missing function only leaves SoundPlayLuaFunction invalid, whereas a missing table has
  // already thrown above.
  lua::Value play = soundHelper.Get(std::string("PlaySoundByKey"));
  SoundPlayLuaFunction = play.IsFunction() ? lua::Function(play) : lua::Function();

  // Checked after the entry script has run and the sound function is taken, so a missing component
  // leaves those two in place but none of the chain bound.
  if (!KestrinComponentsGroup::Find("Kestrin.Runtime.SDKComponent")) {
    Log::Fatal("SDK Component 无效。");
    return;
  }
  for (const ChainLink& link : kChain) {
    lua::Function& callback = this->*link.callback;
    // Assigned before the test, so an absent global also clears a handle bound earlier.
    callback = GetGlobalValue<lua::Function>(link.global);
    if (!callback.IsValid()) {
      Log::Fatal(link.fatal);
      return;
    }
    // Runs inside the loop, so waiting conversion data reach Lua while the deep-link callback and
    // the later entries are still unbound.
    if (link.replay && s_attributionReplay) s_attributionReplay(*link.replay);
  }
}

// ---- loaders -----------------------------------------------------------------------

bool LuaComponent::EditorResourceMode() const {
  // Without a launcher the answer is false, so the patch loader behaves as it does outside the
  // editor resource mode.
  LauncherComponent* launcher = launcher_.Get();
  return launcher && launcher->EditorResourceMode();
}

ABLoadManager* LuaComponent::ScriptBundleLoader() const {
  // Each step may be null. The callers test the result: IndexScriptBundles then indexes nothing,
  // and OnDestroy skips the unloading.
  AssetComponent* asset = asset_.Get();
  AssetLoadManager* assets = asset ? asset->GetAssetLoadManager() : nullptr;
  return assets ? assets->GetABLoadManager() : nullptr;
}

void LuaComponent::IndexScriptBundles() {
  // Set first: a failure is not retried, so what it left unindexed stays so for the run.
  scriptBundlesIndexed_ = true;
  ABLoadManager* loader = ScriptBundleLoader();
  if (!loader) return;
  for (const auto& [path, encrypted] : scriptBundles_) {
    // Named as the user wrote it, not by its encoded file, which says nothing to them.
    if (!ABLoadManager::HasBundleFile(path)) {
      std::string folder = path;
      // Swaps only the leading root: "Assets/LuacScripts/Tables" is reported as
      // "Assets/LuaScripts/Tables". A missing bundle is skipped and the loop goes on, unlike a
      // failed indexing below.
      if (folder.starts_with(kCompiledScriptRoot)) folder.replace(0, kCompiledScriptRoot.size(), kSourceScriptRoot);
      missingScriptFolders_.push_back(folder);
      Log::Error("Lua脚本包不存在! 脚本目录 {0} (bundle {1})", folder, ABLoadManager::ToBundleName(path));
      continue;
    }
    engine::AssetBundle* bundle = loader->LoadSync(path);
    // Recorded before indexing, so that OnDestroy also unloads a bundle whose indexing failed.
    loadedScriptBundles_.push_back(path);
    // A failure ends the loop. If the third bundle, Tables, fails, Localizations is not loaded at
    // all, while Logics and Frameworks stay searchable.
    if (!IndexScriptBundle(bundle, encrypted, scriptIndex_)) return;
  }
}

// Shared by both loaders, which differ only in the index they pass. The module name is lowered to
// the key form before the lookup, so "Shop" and "shop" reach the same entry. An unknown key and a
// failed read both give nullopt.
std::optional<std::string> LuaComponent::LoadScript(const LuaScriptIndex& index, const std::string& fileName) {
  std::string key = LowerScriptName(fileName);
  auto it = index.find(key);
  if (it == index.end()) return std::nullopt;
  std::optional<std::string> bytes = ReadScript(it->second);
  // Only scripts whose bytes were read are noted, once each and in the order of their first load.
  // The linear search runs in the editor only.
  if (bytes && engine::Engine::Current().application().isEditor() &&
      std::find(m_LoadedLuaScriptNameList.begin(), m_LoadedLuaScriptNameList.end(), key) ==
          m_LoadedLuaScriptNameList.end())
    m_LoadedLuaScriptNameList.push_back(key);
  return bytes;
}

std::optional<std::string> LuaComponent::CustomLuaLoader(const std::string& fileName) {
  // Indexing waits for the first module the patch does not supply, or for a direct call from a
  // script.
  if (!scriptBundlesIndexed_) IndexScriptBundles();
  return LoadScript(scriptIndex_, fileName);
}

std::optional<std::string> LuaComponent::PatchLuaLoader(const std::string& fileName) {
  // Returns before OpenPatch, so in this mode patchOpened_ stays false and the patch index stays
  // empty.
  if (EditorResourceMode()) return std::nullopt;
  if (!patchOpened_) OpenPatch();
  return LoadScript(patchIndex_, fileName);
}

void LuaComponent::OpenPatch() {
  // Set before any work, so a missing, refused or broken patch is not tried again at every
  // `require`.
  patchOpened_ = true;
  try {
    std::string name =
        AssetBundleNameUtil::FormatAbPath(Path::LuaScript::GetRootDirectoryRelativePath(false) + "/Patch");
    // Two names are in play: the encoded one locates the file on disk, the plain one finds its
    // entry in the bundle configuration.
    std::string file = Path::AB::Persistent::GetFileFullPath(AssetBundleNameUtil::BundleNameEncode(name));
    std::error_code ec;
    // Having no patch is a normal state and is not logged. The error_code overload turns a file
    // system error into "no file" instead of an exception.
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return;
    // The check must stay ahead of LoadFromFile, so that a file with the wrong MD5 is never opened
    // as a bundle.
    if (std::string refused = CheckPatchFile(name, file); !refused.empty()) {
      engine::EngineLog::Error(refused);
      return;
    }
    // The engine logs why a bundle cannot be opened.
    patchBundle_ = engine::Engine::Current().bundles().LoadFromFile(file);
    if (!IndexScriptBundle(patchBundle_.Get(), true, patchIndex_)) ClosePatch();
  } catch (const std::exception& e) {
    engine::EngineLog::Exception(e);
    ClosePatch();
  }
}

// Also works when no bundle is open. The index is emptied along with the bundle, so LoadScript
// cannot follow an entry into a closed one. patchOpened_ is left alone: once the patch has been
// opened, later lookups fall through to the base scripts.
void LuaComponent::ClosePatch() {
  if (engine::AssetBundle* bundle = patchBundle_.Get()) bundle->Unload();
  patchBundle_.Reset();
  patchIndex_.clear();
}

bool LuaComponent::HasPatchFile(const std::string& fileName) const {
  std::string key = LowerScriptName(fileName);
  // PatchLuaLoader does not fill patchIndex_ in this mode, so the question goes to the editor's
  // list instead.
  if (EditorResourceMode()) return editorScriptFiles_.Contains(key);
  return patchIndex_.count(key) > 0;
}

void LuaComponent::UnloadPatchLuaBundle() { ClosePatch(); }

// ---- frame and destruction ---------------------------------------------------------

void LuaComponent::Update() {
  engine::Time& time = engine::Engine::Current().time();
  // Scaled time stands still at game speed 0: housekeeping pauses with the game.
  if (env_ && time.time() - lastTickTime_ > LuaTickInterval) {
    env_->Tick();
    lastTickTime_ = time.time();
  }
  // Timers advance by unscaled time, even without an environment, so they keep running at game
  // speed 0.
  Timer::Tick(static_cast<float>(time.unscaledDeltaTime()));
}

void LuaComponent::OnDestroy() {
  if (LauncherComponent* launcher = launcher_.Get()) {
    launcher->ScriptsPauseChanged.Disconnect(pauseSubscription_);
    launcher->ScriptsQuitting.Disconnect(quitSubscription_);
  }
  if (scriptBundlesIndexed_) {
    // Each recorded load is given back once. If the loader has already gone, the unloading is
    // skipped but the lists below are still emptied.
    if (ABLoadManager* loader = ScriptBundleLoader())
      for (const std::string& path : loadedScriptBundles_) loader->Unload(path);
    loadedScriptBundles_.clear();
    // Emptied together with resetting the flag: a later lookup enters IndexScriptBundles again but
    // has no bundle to load.
    scriptBundles_.clear();
    scriptBundlesIndexed_ = false;
  }
  // A require during teardown (an "OnDestroy" script) then finds nothing.
  scriptIndex_.clear();
  UnloadPatchLuaBundle();
}

// ---- Lua surface -------------------------------------------------------------------

void LuaComponent::BindLua(lua::State& state) {
  using C = LuaComponent;
  lua::Class<C> cls(state, "Kestrin.Runtime.LuaComponent");
  cls.Base<KestrinComponent>()
      .Constant("LuaTickInterval", LuaTickInterval)
      .Method("InitLuaLaunchings", &C::InitLuaLaunchings)
      .Method("CustomLuaLoader", &C::CustomLuaLoader)
      .Params({"fileName"})
      .Method("HasPatchFile", &C::HasPatchFile)
      .Params({"fileName"})
      .Method("UnloadPatchLuaBundle", &C::UnloadPatchLuaBundle)
      .Property("SoundPlayLuaFunction", [](C& self) { return self.SoundPlayLuaFunction; })
      .Property("LoadedLuaScriptNameList", [](C& self) { return self.LoadedLuaScriptNameList(); })
      .Property("LuaRuntimeProfilerMode", &C::LuaRuntimeProfilerMode);
  // Each callback is readable from scripts under its property name. The lambda copies the member
  // pointer and reads the handle at access time, so a script sees the current binding, or an
  // invalid function before it is bound.
  for (const ChainLink& link : kChain)
    cls.Property(link.property, [callback = link.callback](C& self) { return self.*callback; });
}

}  // namespace kestrin::runtime
