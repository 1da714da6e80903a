#pragma once
// The launch settings (resource mode, compiled-script mode, frame rate, game speed,
// background running, screen sleep), the fixed build flags, the loading of the key
// record and the application's pause, resume, quit and low-memory hooks.

#include "engine/core/signal.h"
#include "runtime/core/components/kestrin_component.h"
#include "runtime/core/definitions/definitions.h"

namespace kestrin::runtime {

class LauncherComponent : public KestrinComponent {
  KESTRIN_OBJECT(LauncherComponent, KestrinComponent)

 public:
  bool EditorResourceMode() const { return m_EditorResourceMode; }
  void SetEditorResourceMode(bool value) { m_EditorResourceMode = value; }
  bool CheckBundleNameInEditor() const { return m_CheckBundleNameInEditor; }
  void SetCheckBundleNameInEditor(bool value) { m_CheckBundleNameInEditor = value; }
  Definitions::Language EditorLanguage() const { return m_EditorLanguage; }
  void SetEditorLanguage(Definitions::Language value) { m_EditorLanguage = value; }
  bool LuacMode() const { return m_LuacMode; }
  void SetLuacMode(bool value) { m_LuacMode = value; }
  bool UseEditorLuaFile() const { return m_UseEditorLuaFile; }

  int FrameRate() const { return m_FrameRate; }
  // Also applies the engine's target frame rate.
  void SetFrameRate(int value);
  bool RunInBackground() const { return m_RunInBackground; }
  void SetRunInBackground(bool value);
  bool NeverSleep() const { return m_NeverSleep; }
  // True: the screen never sleeps; false: the system's time-out.
  void SetNeverSleep(bool value);
  float GameSpeed() const { return m_GameSpeed; }
  // Negative values, and values that are not finite numbers, become 0; the value is also
  // the engine's time scale.
  void SetGameSpeed(float value);
  bool IsGamePaused() const { return m_GameSpeed <= 0; }
  bool IsNormalGameSpeed() const { return m_GameSpeed == 1; }

  // Fixed build flags.
  static constexpr bool DevelopMode() { return false; }
  static constexpr bool DebugMode() { return false; }
  static constexpr bool IsMd5BundleNameRemote() { return true; }
  static constexpr bool IsGoogleInternationalStore() { return true; }
  static constexpr bool IsIOSInternationalStore() { return false; }
  static constexpr bool IsAmazonStore() { return false; }
  static constexpr bool IsSamsungStore() { return false; }
  static constexpr bool IsAptoideStore() { return false; }
  static constexpr bool IsCn() { return false; }

  // Saves the speed and stops the game; nothing when it is stopped already.
  void PauseGame();
  // Restores the speed saved by the last effective PauseGame; nothing while running.
  void ResumeGame();
  void ResetNormalGameSpeed();
  // Destroys the scene object that holds the launcher.
  void Shutdown();

  static void BindLua(engine::lua::State& lua);

  // ---- announcements to the layers above ----
  // The launcher does its own work for a notification first (log line, analytics event,
  // time stamps), then announces it. The scripts hear a pause or a quit before anything
  // else does, whichever component was created first.

  // The Lua host forwards these to the game's scripts.
  engine::Signal<bool> ScriptsPauseChanged;
  engine::Signal<> ScriptsQuitting;
  // After the scripts: on a pause, touch input cancels its gestures.
  engine::Signal<bool> PauseChanged;
  // The engine warned of low memory: the asset cache drops unused assets.
  engine::Signal<> LowMemory;

  // Serialised settings; the boot scene may override them.
  bool m_EditorResourceMode = true;
  bool m_CheckBundleNameInEditor = true;
  Definitions::Language m_EditorLanguage = Definitions::Language::Unspecified;
  bool m_DevelopMode = true;  // stored only: DevelopMode() is a build constant
  bool m_LuacMode = false;
  bool m_UseEditorLuaFile = false;
  int m_FrameRate = 60;
  float m_GameSpeed = 1;
  bool m_RunInBackground = true;
  bool m_NeverSleep = true;

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnApplicationPause(bool pause) override;
  void OnApplicationQuit() override;

 private:
  void ApplySettings();
  void LoadCipherKeys();
  void OnLowMemory();

  float m_GameSpeedBeforePause = 1;
  int lowMemorySubscription_ = 0;
};

}  // namespace kestrin::runtime
