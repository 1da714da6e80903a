#include "mini_runtime/lua/mini_lua_component.h"

#include "engine/core/engine.h"
#include "mini_runtime/assets/mini_asset_component.h"
#include "mini_runtime/assets/mini_games_list.h"
#include "mini_runtime/assets/mini_path.h"
#include "mini_runtime/core/mini_kestrin_components_group.h"
#include "mini_runtime/core/mini_kestrin_exception.h"
#include "mini_runtime/core/mini_launcher_component.h"
#include "mini_runtime/core/mini_localization_component.h"
#include "mini_runtime/core/mini_root.h"
#include "mini_runtime/core/mini_txt.h"
#include "mini_runtime/lua/mini_encryption.h"
#include "mini_runtime/lua/mini_lua_holder.h"
#include "mini_runtime/media/mini_scene_component.h"
#include "mini_runtime/mini_registry.h"
#include "mini_runtime/ui/mini_ui_component.h"
#include "runtime/root/runtime_registry.h"

namespace kestrin::mini {
namespace {

// The bridge chain, read in this order.
constexpr const char* kBridgeGlobals[6] = {
    "__MINI_CREATE_LUA_CLASS_FROM_CS", "mini_application_pause_callback", "mini_application_quit_callback",
    "mini_keyboards_up_callback",      "mini_get_res_def_info_callback",  "mini_ui_localizing_callback",
};

}  // namespace

double MiniLuaComponent::s_LastTickTime = 0;

const engine::TypeInfo& MiniLuaComponent::StaticType() {
  using C = MiniLuaComponent;
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<C>("Kestrin.MiniRuntime.MiniLuaComponent", [](engine::TypeBuilder<C>& t) {
        t.Field("m_LuacEncrytionKey", &C::m_LuacEncrytionKey)
            .Field("m_LuaRuntimeProfilerMode", &C::m_LuaRuntimeProfilerMode);
      });
  return type;
}

MiniLuaComponent::MiniLuaComponent() = default;
MiniLuaComponent::~MiniLuaComponent() = default;

void MiniLuaComponent::Start() {
  loadedScripts_.clear();
  gameRootPaths_.clear();
  launcher_ = MiniKestrinComponentsGroup::GetComponent<MiniLauncherComponent>();
  if (launcher_.Get()) asset_ = MiniKestrinComponentsGroup::GetComponent<MiniAssetComponent>();
}

void MiniLuaComponent::Update() {
  engine::lua::State* env = Env();
  if (!env) return;
  double now = engine::Engine::Current().time().time();
  if (now - s_LastTickTime <= TickInterval) return;
  env->Tick();
  s_LastTickTime = now;
}

void MiniLuaComponent::OnDestroy() {
  for (const Installed& entry : installed_)
    if (auto core = entry.core.lock(); core && core->L)
      if (engine::lua::State* state = engine::lua::State::From(core->L)) state->RemoveSearcher(entry.searcher);
  installed_.clear();
  DropOwnedEnv();
}

engine::lua::State* MiniLuaComponent::Env() const {
  auto core = envCore_.lock();
  return core && core->L ? env_ : nullptr;
}

void MiniLuaComponent::SetEnv(engine::lua::State* env, std::shared_ptr<engine::lua::State> owned) {
  DropOwnedEnv();
  env_ = env;
  envCore_ = env ? std::weak_ptr<engine::lua::Core>(env->core()) : std::weak_ptr<engine::lua::Core>();
  ownedEnv_ = std::move(owned);
}

void MiniLuaComponent::DropOwnedEnv() {
  if (!ownedEnv_) return;
  if (engine::Engine* engine = engine::Engine::TryCurrent()) engine->Post([holder = std::move(ownedEnv_)] {});
  ownedEnv_.reset();
}

// ---- environment and loader ------------------------------------------------------------

void MiniLuaComponent::InitLuaEnv(engine::lua::State* env) {
  gameRootPaths_.clear();
  gameRootPaths_ = ReadMiniGames();
  if (env) {
    SetEnv(env, nullptr);
  } else {
    std::shared_ptr<engine::lua::State> made = CreateMiniLuaState();
    made->SetSearchers({});
    runtime::BindRuntime(*made);
    BindMiniRuntime(*made);
    SetEnv(made.get(), made);
  }
  std::erase_if(installed_, [](const Installed& entry) { return entry.core.expired(); });
  for (const Installed& entry : installed_)
    if (entry.core.lock() == env_->core()) return;
  engine::Ref<MiniLuaComponent> self(this);
  int searcher = env_->AddSearcher([self](const std::string& module) -> std::optional<engine::lua::State::Chunk> {
    MiniLuaComponent* host = self.Get();
    return host ? host->CustomLuaLoader(module) : std::nullopt;
  });
  installed_.push_back(Installed{env_->core(), searcher});
}

std::optional<engine::lua::State::Chunk> MiniLuaComponent::CustomLuaLoader(const std::string& fileName) {
  if (fileName.ends_with(".lua")) return std::nullopt;
  std::string name = MiniTxt::FormatWith("{0}.lua", fileName);
  MiniAssetComponent* asset = asset_.Get();
  MiniLauncherComponent* launcher = launcher_.Get();
  if (engine::Ref<engine::TextAsset>* loaded = loadedScripts_.Find(name)) {
    // Required again after the scripts cleared its module entry: load it afresh.
    if (asset) asset->UnloadAsset(loaded->Get(), nullptr, true);
    loadedScripts_.Erase(name);
  }
  const std::string* folder = enteredName_.empty() ? nullptr : gameRootPaths_.Find(enteredName_);
  if (!folder || !asset || !launcher) return std::nullopt;
  bool luac = launcher->LuacMode();
  std::string type = luac ? "LuacAsset" : "LuaAsset";
  engine::Object* found = asset->LoadAssetSync(type, *folder, name);
  if (!found)
    found = asset->LoadAssetSync(type, MiniPath::LuaScript::Common::GetRootDirectoryRelativePath(false), name);
  if (!found) return std::nullopt;
  auto* text = dynamic_cast<engine::TextAsset*>(found);
  if (!text) throw MiniKestrinException(name + " 无效。");
  std::string bytes = text->bytes();
  if (luac) {
    if (DecryptLuaCodesDelegate)
      bytes = DecryptLuaCodesDelegate(bytes);
    else
      bytes = MiniEncryption::GetQuickXorBytes(bytes, m_LuacEncrytionKey);
  }
  loadedScripts_.Set(name, engine::Ref<engine::TextAsset>(text));
  return engine::lua::State::Chunk{std::move(bytes), name};
}

void MiniLuaComponent::UnloadAllLuaScripts(bool rightNow) {
  if (MiniAssetComponent* asset = asset_.Get())
    for (const auto& [name, script] : loadedScripts_) asset->UnloadAsset(script.Get(), nullptr, rightNow);
  loadedScripts_.clear();
}

void MiniLuaComponent::BindBridges() {
  engine::lua::State* env = Env();
  env->DoString("require 'mini_bridges'", "=chunk");
  // A chain cut short must not leave the previous game's functions behind it.
  for (engine::lua::Function& bridge : bridges_) bridge = engine::lua::Function();
  for (size_t i = 0; i < std::size(kBridgeGlobals); ++i) {
    bridges_[i] = GetGlobalValue<engine::lua::Function>(kBridgeGlobals[i]);
    if (!bridges_[i].IsValid()) break;
  }
}

// ---- enter and leave -------------------------------------------------------------------

void MiniLuaComponent::LockMiniGame(const std::string& miniGameName, const std::string& languageName,
                                    engine::lua::State* env) {
  MiniAssetComponent* asset = MiniRoot::Asset();
  MiniUIComponent* ui = MiniRoot::UI();
  MiniSceneComponent* scene = MiniRoot::Scene();
  MiniLocalizationComponent* localization = MiniRoot::Localization();
  for (auto [present, name] : {std::pair<bool, const char*>{asset != nullptr, "Asset"},
                               {ui != nullptr, "UI"},
                               {scene != nullptr, "Scene"},
                               {localization != nullptr, "Localization"}})
    if (!present) throw MiniKestrinException(MiniTxt::FormatWith("MiniRoot.{0} 无效。", name));
  enteredName_ = miniGameName;
  asset->LoadManifest();
  ui->SetScreenUICameraEnable(true, -1);
  ui->SetSceneUICameraEnable(true, -1);
  scene->SetSceneCameraEnable(true, -1);
  std::optional<MiniDefinitions::Language> language = MiniDefinitions::ParseLanguage(languageName);
  if (!language) throw MiniKestrinException("Language 无效。");
  localization->SetLanguage(*language, true);
  InitLuaEnv(env);
  BindBridges();
}

void MiniLuaComponent::UnlockMiniGame() {
  enteredName_.clear();
  if (MiniUIComponent* ui = MiniRoot::UI()) {
    ui->SetScreenUICameraEnable(false, -1);
    ui->SetSceneUICameraEnable(false, -1);
  }
  if (MiniSceneComponent* scene = MiniRoot::Scene()) scene->SetSceneCameraEnable(false, -1);
  DecryptLuaCodesDelegate = nullptr;
  SetEnv(nullptr, nullptr);
  for (engine::lua::Function& bridge : bridges_) bridge = engine::lua::Function();
  UnloadAllLuaScripts(false);
}

// ---- Lua surface -----------------------------------------------------------------------

namespace {

// `env` from Lua: nil for a new environment, or a global table (`_G`) for the state it
// belongs to.
engine::lua::State* EnvFromLua(const engine::lua::Value& env) {
  if (env.IsNil()) return nullptr;
  if (env.IsTable() && env.core() && env.core()->L)
    if (engine::lua::State* state = engine::lua::State::From(env.core()->L); state && state->Globals() == env)
      return state;
  throw MiniKestrinException("Env 无效。");
}

}  // namespace

void MiniLuaComponent::BindLua(engine::lua::State& lua) {
  using C = MiniLuaComponent;
  using engine::lua::Function;
  engine::lua::Class<C>(lua, "Kestrin.MiniRuntime.MiniLuaComponent")
      .Base<MiniKestrinComponent>()
      .Property("Env", [](C& self) { return self.Env() ? self.Env()->Globals() : engine::lua::Table(); })
      .Property("LuaRuntimeProfilerMode", &C::LuaRuntimeProfilerMode)
      .Property("LuaCreateLuaClassFromCSEventDelegate", [](C& self) { return self.bridges_[0]; })
      .Property("LuaApplicationPauseFromCSEventDelegate", [](C& self) { return self.bridges_[1]; })
      .Property("LuaApplicationQuitFromCSEventDelegate", [](C& self) { return self.bridges_[2]; })
      .Property("LuaKeysUpFromCSEventDelegate", [](C& self) { return self.bridges_[3]; })
      .Property("LuaGetResDefInfoEventDelegate", [](C& self) { return self.bridges_[4]; })
      .Property("LuaLocalizingCSEventDelegate", [](C& self) { return self.bridges_[5]; })
      .Property(
          "LuaRelateLocalizationTableDataFromCSEventDelegate",
          [](C& self) { return self.LuaRelateLocalizationTableDataFromCSEventDelegate; },
          [](C& self, std::optional<Function> fn) {
            self.LuaRelateLocalizationTableDataFromCSEventDelegate = fn.value_or(Function());
          })
      .Property(
          "DecryptLuaCodesDelegate", [](C& self) { return static_cast<bool>(self.DecryptLuaCodesDelegate); },
          [](C& self, std::optional<Function> fn) {
            self.DecryptLuaCodesDelegate = nullptr;
            if (fn && fn->IsValid())
              self.DecryptLuaCodesDelegate = [call = HeldFunction(*fn)](const std::string& bytes) {
                return call.function.Call<std::string>(bytes);
              };
          })
      .Method("GetGlobalValue",
              [](C& self, const std::string& name) { return self.GetGlobalValue<engine::lua::Value>(name); })
      .Params({"name"})
      .Method("UnloadAllLuaScripts", &C::UnloadAllLuaScripts)
      .Params({"rightNow"})
      .Method("LockMiniGame",
              [](C& self, const std::string& game, const std::string& language, std::optional<engine::lua::Value> env) {
                self.LockMiniGame(game, language, EnvFromLua(env.value_or(engine::lua::Value())));
              })
      .Params({"miniGameName", "languageName", "env"})
      .Method("UnlockMiniGame", &C::UnlockMiniGame);
}

}  // namespace kestrin::mini
