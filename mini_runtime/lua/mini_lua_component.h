#pragma once
// The mini game's Lua host (MiniRoot.Lua) and the enter and leave roads.
//
// While a game is entered it holds the Lua environment the game runs in (the host's when
// the host passes it in, else one made for the entry and owned as mini_lua_holder.h
// says), the mini script loader, the "MiniGames" table and the bridge globals the game's
// "mini_bridges" module leaves behind. The loader joins an environment's searchers once,
// behind those it has (the host's come first), and stays there: with no game entered it
// finds nothing. A module is looked up flat as "<module>.lua" in the game's script folder,
// then in the common one; compiled scripts are unmasked with the DecryptLuaCodesDelegate
// when set, else by cyclic XOR with m_LuacEncrytionKey.
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/bundle_assets.h"
#include "engine/core/object.h"
#include "engine/lua/lua.h"
#include "mini_runtime/core/mini_kestrin_component.h"
#include "runtime/lua/lua_component.h"
#include "runtime/resources/common/ordered_map.h"

namespace kestrin::mini {

class MiniAssetComponent;
class MiniLauncherComponent;

class MiniLuaComponent : public MiniKestrinComponent {
  KESTRIN_OBJECT(MiniLuaComponent, MiniKestrinComponent)

 public:
  // Seconds of scaled game time between two housekeeping runs of the environment.
  static constexpr double TickInterval = 1.0;
  using DecryptLuaCodes = std::function<std::string(const std::string& bytes)>;

  MiniLuaComponent();
  ~MiniLuaComponent() override;

  // The environment in use; null when none, or when its owner has closed it.
  engine::lua::State* Env() const;
  // Script assets the loader gave out this entry, by asset name ("<module>.lua").
  const runtime::OrderedMap<std::string, engine::Ref<engine::TextAsset>>& LoadedLuaScriptsDic() const {
    return loadedScripts_;
  }
  const runtime::OrderedMap<std::string, std::string>& MiniGameRootPaths() const { return gameRootPaths_; }
  const std::string& EnteredMiniGameName() const { return enteredName_; }
  bool LuaRuntimeProfilerMode() const { return m_LuaRuntimeProfilerMode; }

  // The unmasking hook of compiled scripts; dropped at every leave.
  DecryptLuaCodes DecryptLuaCodesDelegate;

  // The bridge chain, bound at entry; invalid until then and after a leave.
  const engine::lua::Function& LuaCreateLuaClassFromCSEventDelegate() const { return bridges_[0]; }
  const engine::lua::Function& LuaApplicationPauseFromCSEventDelegate() const { return bridges_[1]; }
  const engine::lua::Function& LuaApplicationQuitFromCSEventDelegate() const { return bridges_[2]; }
  const engine::lua::Function& LuaKeysUpFromCSEventDelegate() const { return bridges_[3]; }
  const engine::lua::Function& LuaGetResDefInfoEventDelegate() const { return bridges_[4]; }
  const engine::lua::Function& LuaLocalizingCSEventDelegate() const { return bridges_[5]; }
  // "__MINI_RELATE_LOCALIZATION_TABLE_DATA", read afresh at each language change.
  engine::lua::Function LuaRelateLocalizationTableDataFromCSEventDelegate;

  // Reads "MiniGames" afresh (MiniKestrinException "MiniGames 无效。" when it is missing
  // or not a JSON object; nothing is set up then), takes `env` or makes a new environment
  // (the standard libraries, the Lua surface, only the preload searcher) and adds the
  // loader to it unless it has it.
  void InitLuaEnv(engine::lua::State* env);
  // The loader: the bytes of module `fileName` as chunk "<fileName>.lua", or nullopt. A
  // name ending in ".lua", no entered or listed game, or no launcher or asset component
  // gives nullopt. An asset of that name that is no text raises MiniKestrinException
  // "<name> 无效。" into the require; so does a failing unmasking hook.
  std::optional<engine::lua::State::Chunk> CustomLuaLoader(const std::string& fileName);
  // The global `name` of the environment's global table (raw) as T; T's empty value
  // without an environment or for a nil or mistyped global.
  template <class T>
  T GetGlobalValue(const std::string& name) const {
    engine::lua::State* env = Env();
    return env ? runtime::detail::GlobalAs<T>(env->Globals().RawGet(name)) : T{};
  }
  // Gives every loaded script asset back to the asset facade and forgets them.
  void UnloadAllLuaScripts(bool rightNow);

  // Enters the mini game `miniGameName` (a "MiniGames" key) with the language
  // `languageName` (a MiniDefinitions.Language member name) in `env` (null: a new
  // environment): stores the name, loads the manifest, switches every screen-UI, scene-UI
  // and scene camera on, sets the language, sets up the environment and loader, runs
  // "require 'mini_bridges'" and binds the bridge chain, stopping at the first global that
  // is nil or not a function. Entering again while entered runs the whole road again.
  // Raises MiniKestrinException "MiniRoot.<name> 无效。" with nothing done when the asset,
  // UI, scene or language component is missing; "Language 无效。" for an unknown or
  // unspecified language after the cameras; and passes on a "MiniGames" failure and a
  // Lua error of the bridge module. The host game keeps running in every case.
  void LockMiniGame(const std::string& miniGameName, const std::string& languageName, engine::lua::State* env);
  // Leaves: forgets the game, switches the cameras off, drops the hook, the environment
  // and the bridge chain, and releases the scripts after the facade's delay. A made
  // environment closes once its last holder goes (never inside this call). Harmless when
  // no game is entered.
  void UnlockMiniGame();

  static void BindLua(engine::lua::State& lua);

  // Serialised. The key compiled scripts were masked with; never logged.
  std::string m_LuacEncrytionKey;
  bool m_LuaRuntimeProfilerMode = false;

 protected:
  void Start() override;
  // The environment's housekeeping, at most once per TickInterval of game time.
  void Update() override;
  // Takes the loader out of every environment that still has it.
  void OnDestroy() override;

 private:
  struct Installed {
    std::weak_ptr<engine::lua::Core> core;
    int searcher = 0;
  };
  void BindBridges();
  void SetEnv(engine::lua::State* env, std::shared_ptr<engine::lua::State> owned);
  // Drops the owned environment's holder at the next frame step, so that a leave asked for
  // from inside that environment does not close it under the running call.
  void DropOwnedEnv();

  static double s_LastTickTime;

  engine::lua::Function bridges_[6];
  runtime::OrderedMap<std::string, engine::Ref<engine::TextAsset>> loadedScripts_;
  runtime::OrderedMap<std::string, std::string> gameRootPaths_;
  std::string enteredName_;
  engine::lua::State* env_ = nullptr;
  std::weak_ptr<engine::lua::Core> envCore_;
  std::shared_ptr<engine::lua::State> ownedEnv_;
  std::vector<Installed> installed_;
  engine::Ref<MiniLauncherComponent> launcher_;
  engine::Ref<MiniAssetComponent> asset_;
};

}  // namespace kestrin::mini
