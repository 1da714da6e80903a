#pragma once
// The attribution replay of the Lua binding step: right after it binds each attribution
// callback, data that arrived before the callback existed are delivered, once.

#include "runtime/lua/lua_component.h"

namespace kestrin::runtime {

class AFHelper;

// When conversion data wait: DoOnGetConversionDatas(), then the waiting flag is cleared,
// also when the callback raises (the error goes on to the caller).
void ReplayConversionDatasOnLuaBinding(AFHelper& af);
// When deep-link data wait: DoOnGetDeepLinkDatas(IsDeferredDeepLinkDatas), then the
// waiting flag is cleared, as above.
void ReplayDeepLinkDatasOnLuaBinding(AFHelper& af);

// The Lua host's hook: the replay for `bound` on the registered SDK component's
// attribution bridge; nothing without one.
void ReplayAttributionOnLuaBinding(LuaComponent::AttributionCallback bound);

}  // namespace kestrin::runtime
