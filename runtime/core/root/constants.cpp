/*
 * Publishes the framework's version strings and screen sorting orders to Lua as constants of one
 * class.
 */
#include "runtime/core/root/constants.h"

#include <string>

#include "engine/lua/lua.h"

namespace kestrin::runtime {

void Constants::BindLua(engine::lua::State& lua) {
  // The versions are `const char*` in the header, so each is wrapped in a std::string first; the
  // sorting orders go in as ints.
  engine::lua::Class<Constants>(lua, "Kestrin.Runtime.Constants")
      .Constant("KestrinVersion", std::string(KestrinVersion))
      .Constant("MinGameVersion", std::string(MinGameVersion))
      .Constant("SplashUIZOrder", SplashUIZOrder)
      .Constant("HotfixUIZOrder", HotfixUIZOrder)
      .Constant("AppDownloadUIZOrder", AppDownloadUIZOrder)
      .Constant("PreloadUIZOrder", PreloadUIZOrder)
      .Constant("FloatWordsUIZOrder", FloatWordsUIZOrder)
      .Constant("WaitingUIZOrder", WaitingUIZOrder)
      .Constant("ProcedureTransitionUIZOrder", ProcedureTransitionUIZOrder);
}

}  // namespace kestrin::runtime
