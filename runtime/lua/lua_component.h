#pragma once
// Owner of the framework's one Lua environment. It installs the script loaders (the patch
// bundle first, then the four base script bundles), runs the entry script, binds the chain
// of Lua globals the framework calls back into, and each frame runs the environment's
// housekeeping (at most once per LuaTickInterval of scaled time) and the timers.
//
// Scripts are found by module key (lua_script_index.h): `require "Shop"` finds the asset
// "shop.lua.bytes" in any folder of any script bundle; a module that neither loader holds
// makes `require` fail in Lua. Lua's own file and native-library searchers are removed.
//
// The patch bundle "<script root>/Patch" is taken only from the saved bundle folder, and
// only when the local bundle configuration lists it with the MD5 of the file; otherwise the
// reason goes to the engine's error log and the base scripts are used. Its index is all or
// nothing: any failure while opening or indexing it drops the whole patch.
//
// Main thread only.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/assets/asset_bundle.h"
#include "engine/lua/lua.h"
#include "runtime/core/components/kestrin_component.h"
#include "runtime/lua/lua_script_index.h"
#include "runtime/resources/common/ordered_map.h"

namespace kestrin::runtime {

class ABLoadManager;
class AssetComponent;
class LauncherComponent;

class LuaComponent : public KestrinComponent {
  KESTRIN_OBJECT(LuaComponent, KestrinComponent)

 public:
  // Seconds of scaled game time between two housekeeping runs.
  static constexpr double LuaTickInterval = 1.0;

  // ScriptBundles holds the four base script bundles in loading order, each encrypted.
  LuaComponent();
  ~LuaComponent() override;

  // The Lua environment; null when set-up stopped early.
  engine::lua::State* Env() const { return env_.get(); }
  // Makes the environment with the framework's Lua surface bound and the two script loaders
  // installed. The creation hook calls it once its checks pass; nothing when it exists.
  // Failure: Error "LuaComponent.Env 无效。" and no environment.
  void CreateEnvironment();

  // The Lua global `name` (read raw) as T: a Function, a Table, a Value, a bool, a number
  // or a string. An absent global, or a value of another type, gives T's empty value.
  template <class T>
  T GetGlobalValue(const std::string& name) const;

  // Runs the entry script ("require '<m_EntryLuaScriptName>'" as chunk "chunk"), takes
  // SoundHelper.PlaySoundByKey and binds the chain of callbacks below in order, stopping at
  // the first absent global with a Fatal line naming its callback. Attribution data that
  // waited for their callback are replayed right after it is bound.
  // A Lua error of the entry script, or a missing "SoundHelper" table, raises (LuaError,
  // KestrinException) before any callback is bound. Without an environment: Error
  // "LuaComponent.Env 无效。". The login procedure calls it once.
  void InitLuaLaunchings();

  // The base loader: the bytes of the module `fileName` from the base script bundles,
  // unscrambled; nullopt when they do not hold it. The first call loads and indexes them.
  std::optional<std::string> CustomLuaLoader(const std::string& fileName);
  // The script folders, as the game's sources name them ("Assets/LuaScripts/Logics"),
  // whose bundle was not there when the first module was looked up; each was reported
  // then with an error line naming it and its bundle.
  const std::vector<std::string>& MissingScriptFolders() const { return missingScriptFolders_; }
  // Whether the patch bundle holds the module (in the editor resource mode: whether the
  // editor's script list does). Asks nothing before the patch loader first ran.
  bool HasPatchFile(const std::string& fileName) const;
  // Closes the patch bundle with everything loaded from it and empties its index.
  void UnloadPatchLuaBundle();

  // ---- callbacks bound from the Lua globals; invalid until bound ----
  engine::lua::Function LuaCreateLuaClassFromCSEventDelegate;               // "__CREATE_LUA_CLASS_FROM_CS"
  engine::lua::Function LuaRelateLocalizationTableDataFromCSEventDelegate;  // "__RELATE_LOCALIZATION_TABLE_DATA"
  engine::lua::Function LuaCreateProcedureLuaClassFromCSEventDelegate;      // "__CREATE_PROCEDURE_LUA_CLASS_FROM_CS"
  engine::lua::Function LuaApplicationPauseFromCSEventDelegate;             // "__ON_APPLICATION_PAUSE"
  engine::lua::Function LuaApplicationQuitFromCSEventDelegate;              // "__ON_APPLICATION_QUIT"
  engine::lua::Function LuaTGAInitFromCSEventDelegate;                      // "__ON_SDK_TGA_INIT"
  engine::lua::Function LuaAFConversionDatasFromCSEventDelegate;            // "__ON_SDK_AF_CONVERSION_DATAS"
  engine::lua::Function LuaAFDeepLinkDatasFromCSEventDelegate;              // "__ON_SDK_AF_DEEPLINK_DATAS"
  engine::lua::Function
      LuaFirebaseMessageTokenReceivedCSEventDelegate;            // "__ON_SDK_FIREBASE_MESSAGE_TOKENRECEIVED_RESULT"
  engine::lua::Function LuaFirebaseMessageClickCSEventDelegate;  // "__ON_SDK_FIREBASE_MESSAGE_CLICK_RESULT"
  engine::lua::Function GetLocalizationCSEventDelegate;          // "__ON_GETLOCALIZATION_RESULT"
  // "SoundHelper"."PlaySoundByKey", taking one text; invalid when the table has none.
  engine::lua::Function SoundPlayLuaFunction;

  // Editor only: the keys of the scripts loaded so far.
  const std::vector<std::string>& LoadedLuaScriptNameList() const { return m_LoadedLuaScriptNameList; }
  // A switch for the scripts; the framework does not read it.
  bool LuaRuntimeProfilerMode() const { return m_LuaRuntimeProfilerMode; }

  // ---- the loaders' state, for the developer tools and tests ----
  bool ScriptBundlesIndexed() const { return scriptBundlesIndexed_; }
  const OrderedMap<std::string, bool>& ScriptBundles() const { return scriptBundles_; }
  const LuaScriptIndex& ScriptIndex() const { return scriptIndex_; }
  // Editor only; empty on devices.
  const OrderedMap<std::string, std::string>& EditorScriptFiles() const { return editorScriptFiles_; }
  bool PatchOpened() const { return patchOpened_; }
  engine::AssetBundle* PatchBundle() const { return patchBundle_.Get(); }
  const LuaScriptIndex& PatchIndex() const { return patchIndex_; }

  // Serialised.
  std::string m_EntryLuaScriptName;
  bool m_LuaRuntimeProfilerMode = false;

  static void BindLua(engine::lua::State& lua);

  // ---- what the layers above the Lua host add (installed by the composition root) ----

  // Each new environment runs every binder, in the order added: the framework's whole
  // Lua surface, then what the command adds (the mini-game runtime). Adding one twice
  // does nothing.
  using EnvironmentBinder = void (*)(engine::lua::State& lua);
  static void AddEnvironmentBinder(EnvironmentBinder binder);

  // The outside-SDK hub stands above the Lua host: InitLuaLaunchings finds it by name
  // and, right after binding each attribution callback, hands it this hook so that data
  // that arrived before the callback existed are delivered once.
  enum class AttributionCallback { ConversionDatas, DeepLinkDatas };
  using AttributionReplay = void (*)(AttributionCallback bound);
  static void SetAttributionReplay(AttributionReplay replay);

 protected:
  // Registration, the launcher and asset components, the entry name, the environment.
  void OnCreate() override;
  // Housekeeping at most once per LuaTickInterval of scaled time, then Timer::Tick.
  void Update() override;
  // Releases the script bundles and the patch, and empties both indexes.
  void OnDestroy() override;

 private:
  std::optional<std::string> PatchLuaLoader(const std::string& fileName);
  void OpenPatch();
  void ClosePatch();
  void IndexScriptBundles();
  std::optional<std::string> LoadScript(const LuaScriptIndex& index, const std::string& fileName);
  bool EditorResourceMode() const;
  ABLoadManager* ScriptBundleLoader() const;
  void ReleaseHandles();

  static std::vector<EnvironmentBinder> s_binders;
  static AttributionReplay s_attributionReplay;

  std::unique_ptr<engine::lua::State> env_;
  int collectorId_ = 0;
  engine::Ref<LauncherComponent> launcher_;
  int pauseSubscription_ = 0;
  int quitSubscription_ = 0;
  engine::Ref<AssetComponent> asset_;

  bool scriptBundlesIndexed_ = false;
  OrderedMap<std::string, bool> scriptBundles_;
  std::vector<std::string> loadedScriptBundles_;  // loads to balance at destruction
  std::vector<std::string> missingScriptFolders_;
  LuaScriptIndex scriptIndex_;
  OrderedMap<std::string, std::string> editorScriptFiles_;
  bool patchOpened_ = false;
  engine::Ref<engine::AssetBundle> patchBundle_;
  LuaScriptIndex patchIndex_;
  std::vector<std::string> m_LoadedLuaScriptNameList;
  double lastTickTime_ = 0;
};

// ---- GetGlobalValue ----------------------------------------------------------------

namespace detail {
template <class T>
T GlobalAs(const engine::lua::Value& value) {
  namespace lua = engine::lua;
  if constexpr (std::is_same_v<T, lua::Function>) {
    return value.IsFunction() ? lua::Function(value) : lua::Function();
  } else if constexpr (std::is_same_v<T, lua::Table>) {
    return value.IsTable() ? lua::Table(value) : lua::Table();
  } else if constexpr (std::is_same_v<T, lua::Value>) {
    return value;
  } else if constexpr (std::is_same_v<T, bool>) {
    return value.IsBoolean() && *value.AsBool();
  } else if constexpr (std::is_integral_v<T>) {
    std::optional<int64_t> number = value.IsNumber() ? value.AsInteger() : std::nullopt;
    if (!number || *number < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
        (*number > 0 && static_cast<uint64_t>(*number) > static_cast<uint64_t>(std::numeric_limits<T>::max())))
      return T{};
    return static_cast<T>(*number);
  } else if constexpr (std::is_floating_point_v<T>) {
    return value.IsNumber() ? static_cast<T>(*value.AsNumber()) : T{};
  } else {
    static_assert(std::is_same_v<T, std::string>, "a global is read as a Lua handle, a bool, a number or a string");
    return value.AsString().value_or(std::string());
  }
}
}  // namespace detail

template <class T>
T LuaComponent::GetGlobalValue(const std::string& name) const {
  if (!env_) return T{};
  return detail::GlobalAs<T>(env_->Globals().RawGet(name));
}

}  // namespace kestrin::runtime
