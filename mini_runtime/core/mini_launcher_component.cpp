/*
 * Holds the mini game's launch settings and passes speed and frame rate on to the engine clock.
 * The stored speed decides whether the game counts as paused, and a second field remembers the
 * speed to return to. Application pause and quit go to Lua callbacks found through the component
 * registry at the moment they happen, and export requests go out through a static event.
 */
#include "mini_runtime/core/mini_launcher_component.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/lua/lua.h"
#include "mini_runtime/core/mini_kestrin_components_group.h"
#include "mini_runtime/lua/mini_lua_component.h"
#include "runtime/core/components/launcher_component.h"
#include "runtime/root/root.h"

namespace kestrin::mini {

const engine::TypeInfo& MiniLauncherComponent::StaticType() {
  using L = MiniLauncherComponent;
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<L>("Kestrin.MiniRuntime.MiniLauncherComponent", [](engine::TypeBuilder<L>& t) {
        t.Field("m_WorkStationName", &L::m_WorkStationName)
            .Field("m_EditorResourceMode", &L::m_EditorResourceMode)
            .Field("m_LuacMode", &L::m_LuacMode)
            .Field("m_FrameRate", &L::m_FrameRate)
            .Field("m_GameSpeed", &L::m_GameSpeed);
      });
  return type;
}

// The event belongs to no instance, so a listener can subscribe before any launcher exists and
// stays subscribed after one is destroyed.
MiniCustomEvent<std::string>& MiniLauncherComponent::ExportMiniGameEvent() {
  static MiniCustomEvent<std::string> event;
  return event;
}

void MiniLauncherComponent::TakeHostModes() {
  if (hostModesTaken_) return;
  // The flag is set before the host is looked up, so a missing host is not looked for again. Later
  // calls also leave alone any modes set through the setters since.
  hostModesTaken_ = true;
  runtime::LauncherComponent* host = runtime::Root::Launcher();
  if (!host) return;
  m_EditorResourceMode = host->EditorResourceMode();
  m_LuacMode = host->LuacMode();
}

void MiniLauncherComponent::SetFrameRate(int value) {
  m_FrameRate = value;
  engine::Engine::Current().time().SetTargetFrameRate(value);
}

void MiniLauncherComponent::SetGameSpeed(float value) {
  // The finite test is needed because NaN is not less than 0 and would otherwise reach the time
  // scale.
  if (!std::isfinite(value) || value < 0) value = 0;
  m_GameSpeed = value;
  engine::Engine::Current().time().SetTimeScale(value);
}

void MiniLauncherComponent::PauseGame() {
  // Without this check a second pause would save 0 as the speed to return to, and ResumeGame could
  // not start the clock again.
  if (m_GameSpeed <= 0) return;
  m_GameSpeedBeforePause = m_GameSpeed;
  m_GameSpeed = 0;
  engine::Engine::Current().time().SetTimeScale(0);
}

void MiniLauncherComponent::ResumeGame() {
  if (m_GameSpeed > 0) return;
  // Speed 2, paused and resumed, is 2 again. If the stop came from SetGameSpeed(0) instead, this
  // takes the speed saved by the last PauseGame, or the initial 1 if there was none.
  SetGameSpeed(m_GameSpeedBeforePause);
}

void MiniLauncherComponent::ResetNormalGameSpeed() {
  // A paused game has speed 0 and passes this check, so the reset also ends a pause, whatever
  // speed was saved.
  if (m_GameSpeed == 1) return;
  m_GameSpeed = 1;
  engine::Engine::Current().time().SetTimeScale(1);
}

void MiniLauncherComponent::ExportMiniGame(const std::string& miniGameName) {
  ExportMiniGameEvent().Emit(miniGameName);
}

void MiniLauncherComponent::OnApplicationPause(bool pause) {
  auto* lua = MiniKestrinComponentsGroup::GetComponent<MiniLuaComponent>();
  if (!lua) return;
  // The component may exist while its callback is not bound, so both are checked before the call.
  if (const engine::lua::Function& callback = lua->LuaApplicationPauseFromCSEventDelegate(); callback.IsValid())
    callback.Call(pause);
}

void MiniLauncherComponent::OnApplicationQuit() {
  auto* lua = MiniKestrinComponentsGroup::GetComponent<MiniLuaComponent>();
  if (!lua) return;
  if (const engine::lua::Function& callback = lua->LuaApplicationQuitFromCSEventDelegate(); callback.IsValid())
    callback.Call();
}

void MiniLauncherComponent::BindLua(engine::lua::State& lua) {
  using L = MiniLauncherComponent;
  // Scripts write speed and frame rate through the setters, so the clamp and the engine update
  // apply to them too.
  engine::lua::Class<L>(lua, "Kestrin.MiniRuntime.MiniLauncherComponent")
      .Base<MiniKestrinComponent>()
      .Property("WorkStationName", &L::WorkStationName, &L::SetWorkStationName)
      .Property("EditorResourceMode", &L::EditorResourceMode, &L::SetEditorResourceMode)
      .Property("LuacMode", &L::LuacMode, &L::SetLuacMode)
      .Property("FrameRate", &L::FrameRate, &L::SetFrameRate)
      .Property("GameSpeed", &L::GameSpeed, &L::SetGameSpeed)
      .Property("IsGamePaused", &L::IsGamePaused)
      .Property("IsNormalGameSpeed", &L::IsNormalGameSpeed)
      .Method("PauseGame", &L::PauseGame)
      .Method("ResumeGame", &L::ResumeGame)
      .Method("ResetNormalGameSpeed", &L::ResetNormalGameSpeed)
      .Method("ExportMiniGame", &L::ExportMiniGame)
      .Params({"miniGameName"});
}

}  // namespace kestrin::mini
