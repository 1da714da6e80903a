#pragma once
// Framework-wide constant values.

#include "engine/lua/fwd.h"

namespace kestrin::runtime {

struct Constants {
  static constexpr const char* KestrinVersion = "1.0.0";
  static constexpr const char* MinGameVersion = "0.0.1";
  // Sorting orders of the framework's own screens, above every game screen.
  static constexpr int SplashUIZOrder = 32761;
  static constexpr int HotfixUIZOrder = 32762;
  static constexpr int AppDownloadUIZOrder = 32763;
  static constexpr int PreloadUIZOrder = 32764;
  static constexpr int FloatWordsUIZOrder = 32765;
  static constexpr int WaitingUIZOrder = 32766;
  static constexpr int ProcedureTransitionUIZOrder = 32767;

  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::runtime
