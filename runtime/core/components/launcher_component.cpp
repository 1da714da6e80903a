/*
 * Brings the framework up and then acts as the hub for application-wide state. OnCreate settles
 * the resource and script modes, pushes the settings to the engine and loads the cipher keys last.
 * Later the engine's pause, quit and low-memory notices arrive here and are passed on as signals.
 * The setters for frame rate, speed, background running and sleep write both the field and the
 * engine, so the two stay in step. A stored game speed of 0 stands for a paused game.
 */
#include "runtime/core/components/launcher_component.h"

#include <cmath>

#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/lua/lua.h"
#include "runtime/core/analytics/framework_events.h"
#include "runtime/core/components/aes_passward.h"
#include "runtime/core/components/constants.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/crypto/cipher_helper.h"
#include "runtime/core/log/log.h"
#include "runtime/core/time/time_helper.h"

namespace kestrin::runtime {

const engine::TypeInfo& LauncherComponent::StaticType() {
  using L = LauncherComponent;
  // Lists the configurable fields only; the remembered speed and the low-memory subscription are
  // run-time state and stay out.
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<L>("Kestrin.Runtime.LauncherComponent", [](engine::TypeBuilder<L>& t) {
        t.Field("m_EditorResourceMode", &L::m_EditorResourceMode)
            .Field("m_CheckBundleNameInEditor", &L::m_CheckBundleNameInEditor)
            .Field("m_EditorLanguage", &L::m_EditorLanguage)
            .Field("m_DevelopMode", &L::m_DevelopMode)
            .Field("m_LuacMode", &L::m_LuacMode)
            .Field("m_UseEditorLuaFile", &L::m_UseEditorLuaFile)
            .Field("m_FrameRate", &L::m_FrameRate)
            .Field("m_GameSpeed", &L::m_GameSpeed)
            .Field("m_RunInBackground", &L::m_RunInBackground)
            .Field("m_NeverSleep", &L::m_NeverSleep);
      });
  return type;
}

void LauncherComponent::OnCreate() {
  // The forced modes and the settings come before the key record, so that a build
  // without "Aes" still runs in bundle and compiled-script mode.
  engine::Engine& engine = engine::Engine::Current();
  bool inEditor = engine.application().isEditor();
  // The field itself is overwritten, so later readers get the mode in force and not the configured
  // one. Outside the editor the result is false whatever was configured.
  m_EditorResourceMode = inEditor && m_EditorResourceMode;
  Log::Info(m_EditorResourceMode ? "运行过程中框架将使用【编辑器资源】文件模式。"
                                 : "运行过程中框架将使用【资源包】文件模式。");
  m_UseEditorLuaFile = inEditor && m_UseEditorLuaFile;
  // The opposite rule: outside the editor this is true whatever was configured, and in the editor
  // the configured value decides.
  m_LuacMode = !inEditor || m_LuacMode;
  Log::Info(m_LuacMode ? "运行过程中框架将使用 Luac 脚本。" : "运行过程中框架将使用 Lua 脚本。");
  ApplySettings();
  // The handler captures this object, so the id is kept for OnDestroy to disconnect it; otherwise
  // a later notice would call into a destroyed component.
  lowMemorySubscription_ = engine.application().lowMemory.Connect([this] { OnLowMemory(); });
  Log::Info("引擎版本号: {0}", engine.application().engineVersion());
  Log::Info("KESTRIN版本号: {0}", Constants::KestrinVersion);
  Log::Info("APP版本号: {0}", engine.application().version());
  LoadCipherKeys();
}

void LauncherComponent::OnDestroy() {
  // An id of 0 means not connected, as when OnCreate never got that far. The engine may already be
  // gone at shutdown, hence TryCurrent; resetting the id makes a repeated call do nothing.
  if (lowMemorySubscription_ != 0)
    if (engine::Engine* engine = engine::Engine::TryCurrent())
      engine->application().lowMemory.Disconnect(lowMemorySubscription_);
  lowMemorySubscription_ = 0;
}

void LauncherComponent::LoadCipherKeys() {
  auto* keys = engine::Engine::Current().resources().Load<AesPassward>("Aes");
  if (!keys) throw std::runtime_error("Aes Asset not found!");
  CipherHelper::Init(*keys);
}

// Pushes the configured fields to the engine in one go, before any setter has been called.
void LauncherComponent::ApplySettings() {
  engine::Engine& engine = engine::Engine::Current();
  engine.time().SetTargetFrameRate(m_FrameRate);
  engine.time().SetTimeScale(m_GameSpeed);
  engine.application().SetRunInBackground(m_RunInBackground);
  engine.application().SetSleepTimeout(m_NeverSleep ? engine::Application::kNeverSleep
                                                    : engine::Application::kSystemSetting);
}

void LauncherComponent::SetFrameRate(int value) {
  m_FrameRate = value;
  engine::Engine::Current().time().SetTargetFrameRate(value);
}

void LauncherComponent::SetRunInBackground(bool value) {
  m_RunInBackground = value;
  engine::Engine::Current().application().SetRunInBackground(value);
}

void LauncherComponent::SetNeverSleep(bool value) {
  m_NeverSleep = value;
  engine::Engine::Current().application().SetSleepTimeout(value ? engine::Application::kNeverSleep
                                                                : engine::Application::kSystemSetting);
}

void LauncherComponent::SetGameSpeed(float value) {
  // The engine runs a speed that is not a finite number as 0: store what it runs.
  if (!std::isfinite(value) || value < 0) value = 0;
  m_GameSpeed = value;
  engine::Engine::Current().time().SetTimeScale(value);
}

void LauncherComponent::PauseGame() {
  // A second pause must not replace the remembered speed with 0. Paused at speed 2, the first call
  // remembers 2 and stores 0; the second returns here, and ResumeGame still restores 2.
  if (m_GameSpeed <= 0) return;
  m_GameSpeedBeforePause = m_GameSpeed;
  m_GameSpeed = 0;
  engine::Engine::Current().time().SetTimeScale(0);
}

void LauncherComponent::ResumeGame() {
  // A running game keeps its speed: after a pause at 2 and SetGameSpeed(1), resuming leaves 1 in
  // place.
  if (m_GameSpeed > 0) return;
  SetGameSpeed(m_GameSpeedBeforePause);
}

// Also ends a pause, since a stored 0 becomes 1. The remembered speed is not used, and a
// ResumeGame that follows does nothing.
void LauncherComponent::ResetNormalGameSpeed() {
  if (m_GameSpeed == 1) return;
  m_GameSpeed = 1;
  engine::Engine::Current().time().SetTimeScale(1);
}

// Destroys the whole game object, so other components on it go too.
void LauncherComponent::Shutdown() { gameObject()->world().Destroy(gameObject()); }

void LauncherComponent::OnApplicationPause(bool pause) {
  Log::Info(pause ? "APP挂起。" : "APP恢复。");
  TrackFrameworkEvent("OnApplicationPause", {{"pause", pause}});
  // TimeHelper is told before either signal goes out, so listeners run after its own handling. The
  // scripts' signal comes before the general one.
  TimeHelper::OnApplicationPause(pause);
  ScriptsPauseChanged.Emit(pause);
  PauseChanged.Emit(pause);
}

void LauncherComponent::OnApplicationQuit() {
  // Same order as for a pause: TimeHelper first, then the scripts.
  TimeHelper::OnApplicationQuit();
  ScriptsQuitting.Emit();
  Log::Info("APP退出。");
}

void LauncherComponent::OnLowMemory() {
  Log::Info("内存即将不足，开始释放无用对象池和无用资源......");
  // Nothing is freed here; releasing pools and resources is left to whoever listens to this
  // signal.
  LowMemory.Emit();
}

void LauncherComponent::BindLua(engine::lua::State& lua) {
  using L = LauncherComponent;
  // A property given without a setter, such as UseEditorLuaFile, can only be read by scripts. The
  // lambdas that ignore their instance let scripts read class-wide values, such as the store
  // checks, as properties of the component.
  engine::lua::Class<L>(lua, "Kestrin.Runtime.LauncherComponent")
      .Base<KestrinComponent>()
      .Property("EditorResourceMode", &L::EditorResourceMode, &L::SetEditorResourceMode)
      .Property("CheckBundleNameInEditor", &L::CheckBundleNameInEditor, &L::SetCheckBundleNameInEditor)
      .Property("EditorLanguage", &L::EditorLanguage, &L::SetEditorLanguage)
      .Property("LuacMode", &L::LuacMode, &L::SetLuacMode)
      .Property("UseEditorLuaFile", &L::UseEditorLuaFile)
      .Property("FrameRate", &L::FrameRate, &L::SetFrameRate)
      .Property("RunInBackground", &L::RunInBackground, &L::SetRunInBackground)
      .Property("NeverSleep", &L::NeverSleep, &L::SetNeverSleep)
      .Property("GameSpeed", &L::GameSpeed, &L::SetGameSpeed)
      .Property("IsGamePaused", &L::IsGamePaused)
      .Property("IsNormalGameSpeed", &L::IsNormalGameSpeed)
      .Property("DevelopMode", [](L&) { return DevelopMode(); })
      .Property("DebugMode", [](L&) { return DebugMode(); })
      .Property("IsMd5BundleNameRemote", [](L&) { return IsMd5BundleNameRemote(); })
      .Property("IsGoogleInternationalStore", [](L&) { return IsGoogleInternationalStore(); })
      .Property("IsIOSInternationalStore", [](L&) { return IsIOSInternationalStore(); })
      .Property("IsAmazonStore", [](L&) { return IsAmazonStore(); })
      .Property("IsSamsungStore", [](L&) { return IsSamsungStore(); })
      .Property("IsAptoideStore", [](L&) { return IsAptoideStore(); })
      .Property("IsCn", [](L&) { return IsCn(); })
      .Method("PauseGame", &L::PauseGame)
      .Method("ResumeGame", &L::ResumeGame)
      .Method("ResetNormalGameSpeed", &L::ResetNormalGameSpeed)
      .Method("Shutdown", &L::Shutdown);
}

}  // namespace kestrin::runtime
