#pragma once
// The application as the platform presents it: build facts, device facts, screen and
// background settings, the pause, quit and low-memory notifications, the system's
// address opener and the process exit. Tests and the `kestrin` command raise the
// notifications; tests replace the exit and the address opener.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/culture.h"
#include "engine/core/layer_names.h"
#include "engine/core/signal.h"
#include "engine/core/system_info.h"
#include "engine/core/system_language.h"
#include "engine/text/text_settings.h"
#include "engine/tween/tween_settings.h"

namespace kestrin::engine {

class World;

struct DeviceInfo {
  std::string name = "Kestrin Device";
  std::string model = "Kestrin Virtual Device";
  std::string operatingSystem = "Android OS 13 / API-33";
  std::string uniqueIdentifier = "00000000-0000-0000-0000-000000000000";
  SystemLanguage language = SystemLanguage::English;
  // From the real machine when the engine starts.
  int processorCount = 1;
  int systemMemorySize = 0;  // MB
  GraphicsDeviceInfo graphics;
};

class Application {
 public:
  // Screen sleep time-outs.
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;

  explicit Application(World& world);

  bool isEditor() const { return isEditor_; }
  void SetEditor(bool editor) { isEditor_ = editor; }
  const std::string& version() const { return version_; }
  void SetVersion(std::string version) { version_ = std::move(version); }
  const std::string& platformName() const { return platform_; }
  const std::string& engineVersion() const { return engineVersion_; }
  bool isQuitting() const { return quitting_; }

  bool runInBackground() const { return runInBackground_; }
  void SetRunInBackground(bool value) { runInBackground_ = value; }
  int sleepTimeout() const { return sleepTimeout_; }
  void SetSleepTimeout(int value) { sleepTimeout_ = value; }

  DeviceInfo& device() { return device_; }
  ScreenInfo& screen() { return screen_; }
  InputInfo& input() { return input_; }
  ApplicationFacts& facts() { return facts_; }
  Cultures& cultures() { return cultures_; }
  TweenSettings& tweens() { return tweens_; }
  DefaultFont& defaultFont() { return defaultFont_; }
  LayerNames& layers() { return layers_; }

  // The screen in pixels; tests and the `kestrin` command set it.
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  void SetScreenSize(int width, int height) {
    screenWidth_ = width > 0 ? width : 1;
    screenHeight_ = height > 0 ? height : 1;
  }

  // Sends OnApplicationPause(paused) to every live behaviour, in object order.
  void RaisePause(bool paused);
  // Sends OnApplicationQuit to every live behaviour; isQuitting() is true from then on.
  void RaiseQuit();
  // Tells the low-memory subscribers.
  void RaiseLowMemory() { lowMemory.Emit(); }
  Signal<> lowMemory;

  // Opens an address with the system's opener (mail composer, store page). The default
  // opener writes the address to the plain log.
  void OpenURL(const std::string& url);
  void SetUrlOpener(std::function<void(const std::string&)> opener) { opener_ = std::move(opener); }

  // Ends the process with `code` through the exit hook (std::exit unless replaced).
  void Exit(int code);
  void SetExitHook(std::function<void(int)> hook) { exitHook_ = std::move(hook); }

 private:
  World& world_;
  bool isEditor_ = false;
  std::string version_ = "1.0.0";
  std::string platform_ = "Android";
  std::string engineVersion_ = "Kestrin Engine 1.0";
  bool quitting_ = false;
  bool runInBackground_ = false;
  int sleepTimeout_ = kSystemSetting;
  DeviceInfo device_;
  ScreenInfo screen_;
  InputInfo input_;
  ApplicationFacts facts_;
  Cultures cultures_;
  TweenSettings tweens_;
  DefaultFont defaultFont_;
  LayerNames layers_;
  int screenWidth_ = 1920;
  int screenHeight_ = 1080;
  std::function<void(const std::string&)> opener_;
  std::function<void(int)> exitHook_;
};

}  // namespace kestrin::engine
