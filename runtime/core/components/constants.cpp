/*
 * Publishes the framework's constants to Lua as two classes, one for versions and screen orders,
 * one for the names of stored settings, so scripts and C++ read the same values.
 */
#include "runtime/core/components/constants.h"

#include "engine/lua/lua.h"

namespace kestrin::runtime {

void Constants::BindLua(engine::lua::State& lua) {
  using C = Constants;
  // The list is kept by hand: a constant added to the struct stays unknown to scripts until it
  // gets an entry here.
  engine::lua::Class<C>(lua, "Kestrin.Runtime.Constants")
      .Constant("KestrinVersion", C::KestrinVersion)
      .Constant("MinGameVersion", C::MinGameVersion)
      .Constant("SplashUIZOrder", C::SplashUIZOrder)
      .Constant("HotfixUIZOrder", C::HotfixUIZOrder)
      .Constant("AppDownloadUIZOrder", C::AppDownloadUIZOrder)
      .Constant("PreloadUIZOrder", C::PreloadUIZOrder)
      .Constant("FloatWordsUIZOrder", C::FloatWordsUIZOrder)
      .Constant("WaitingUIZOrder", C::WaitingUIZOrder)
      .Constant("ProcedureTransitionUIZOrder", C::ProcedureTransitionUIZOrder);
  using Common = C::Persist::Common;
  // A separate registration, since the group is a struct of its own; the dotted name places it
  // below the constants table.
  engine::lua::Class<Common>(lua, "Kestrin.Runtime.Constants.Persist.Common")
      .Constant("ClassifyName", Common::ClassifyName)
      .Constant("Version", Common::Version)
      .Constant("Language", Common::Language)
      .Constant("IsMusicOff", Common::IsMusicOff)
      .Constant("IsSoundOff", Common::IsSoundOff)
      .Constant("ServerTimeStamp", Common::ServerTimeStamp)
      .Constant("LastUpdateRealTime", Common::LastUpdateRealTime)
      .Constant("UID", Common::UID)
      .Constant("ArchiveVersion", Common::ArchiveVersion)
      .Constant("AssistGmClientOffsetTime", Common::AssistGmClientOffsetTime);
}

}  // namespace kestrin::runtime
