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

  // Names in the stored settings.
  struct Persist {
    // The preference-store group of the framework's own settings, and its items.
    struct Common {
      static constexpr const char* ClassifyName = "CommonInfos";
      static constexpr const char* Version = "Version";
      static constexpr const char* Language = "Language";
      static constexpr const char* IsMusicOff = "IsMusicOff";
      static constexpr const char* IsSoundOff = "IsSoundOff";
      static constexpr const char* ServerTimeStamp = "ServerTimeStamp";
      static constexpr const char* LastUpdateRealTime = "LastUpdateRealTime";
      static constexpr const char* UID = "UID";
      static constexpr const char* ArchiveVersion = "ArchiveVersion";
      static constexpr const char* AssistGmClientOffsetTime = "AssistGmClientOffsetTime";
    };
  };

  // Kestrin.Runtime.Constants, with Persist.Common as nested tables.
  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::runtime
