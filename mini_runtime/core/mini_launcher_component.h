#pragma once
// The mini launcher: resource and script modes taken from the host launcher, game speed
// and frame rate, and the forwarding of application pause and quit to the mini game's Lua
// (only while the bridge of the mini Lua host is bound).

#include <string>

#include "mini_runtime/core/mini_custom_event.h"
#include "mini_runtime/core/mini_kestrin_component.h"

namespace kestrin::mini {

class MiniLauncherComponent : public MiniKestrinComponent {
  KESTRIN_OBJECT(MiniLauncherComponent, MiniKestrinComponent)

 public:
  const std::string& WorkStationName() const { return m_WorkStationName; }
  void SetWorkStationName(std::string value) { m_WorkStationName = std::move(value); }
  bool EditorResourceMode() const { return m_EditorResourceMode; }
  void SetEditorResourceMode(bool value) { m_EditorResourceMode = value; }
  bool LuacMode() const { return m_LuacMode; }
  void SetLuacMode(bool value) { m_LuacMode = value; }
  int FrameRate() const { return m_FrameRate; }
  // Stores the rate and sets the engine's target frame rate to it.
  void SetFrameRate(int value);
  float GameSpeed() const { return m_GameSpeed; }
  // A negative (or not finite) speed becomes 0; stores it and sets the engine's time
  // scale, which the host game shares.
  void SetGameSpeed(float value);
  bool IsGamePaused() const { return m_GameSpeed <= 0; }
  bool IsNormalGameSpeed() const { return m_GameSpeed == 1; }

  // Saves a running speed and stops the clock; nothing when already stopped.
  void PauseGame();
  // Back to the speed saved by the first PauseGame; nothing while running.
  void ResumeGame();
  // Speed and time scale 1; nothing when the speed is 1 already.
  void ResetNormalGameSpeed();
  // Raises ExportMiniGameEvent with the name; the embedder listens.
  void ExportMiniGame(const std::string& miniGameName);
  static MiniCustomEvent<std::string>& ExportMiniGameEvent();

  // Copies the host launcher's editor resource and compiled-script modes, once: the first
  // of the launcher's start and the asset component's start calls it, so that neither
  // order of starts leaves the asset cache with the scene's modes. Without a host
  // launcher the scene values stay.
  void TakeHostModes();

  static void BindLua(engine::lua::State& lua);

  // Serialised.
  std::string m_WorkStationName;
  bool m_EditorResourceMode = true;
  bool m_LuacMode = false;
  int m_FrameRate = 60;
  float m_GameSpeed = 1;
  float m_GameSpeedBeforePause = 1;

 protected:
  void Start() override { TakeHostModes(); }
  void OnApplicationPause(bool pause) override;
  void OnApplicationQuit() override;

 private:
  bool hostModesTaken_ = false;
};

}  // namespace kestrin::mini
