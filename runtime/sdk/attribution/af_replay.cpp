/*
 * Delivers attribution data that waited for a Lua callback. ReplayAttributionOnLuaBinding finds
 * the hub's attribution bridge and picks one of two replays by the callback just bound. Each
 * replay returns at once when its waiting flag is down; otherwise it calls the bridge, and
 * ClearOnExit lowers the flag afterwards.
 */
#include "runtime/sdk/attribution/af_replay.h"

#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/sdk/attribution/af_helper.h"
#include "runtime/sdk/hub/sdk_component.h"

namespace kestrin::runtime {
namespace {

// Clears a flag when the scope ends, however it ends.
struct ClearOnExit {
  // A reference, so the destructor lowers the bridge's own flag and not a copy.
  bool& flag;
  ~ClearOnExit() { flag = false; }
};

}  // namespace

void ReplayConversionDatasOnLuaBinding(AFHelper& af) {
  if (!af.IsConversionDatasNeedCallbackToLuaOnLuaBinding) return;
  ClearOnExit clear{af.IsConversionDatasNeedCallbackToLuaOnLuaBinding};
  af.DoOnGetConversionDatas();
}

void ReplayDeepLinkDatasOnLuaBinding(AFHelper& af) {
  if (!af.IsDeepLinkDatasNeedCallbackToLuaOnLuaBinding) return;
  ClearOnExit clear{af.IsDeepLinkDatasNeedCallbackToLuaOnLuaBinding};
  af.DoOnGetDeepLinkDatas(af.IsDeferredDeepLinkDatas);
}

void ReplayAttributionOnLuaBinding(LuaComponent::AttributionCallback bound) {
  auto* sdk = KestrinComponentsGroup::Find<SDKComponent>();
  AFHelper* af = sdk ? sdk->GetAFHelper() : nullptr;
  if (!af) return;
  if (bound == LuaComponent::AttributionCallback::ConversionDatas)
    ReplayConversionDatasOnLuaBinding(*af);
  else
    ReplayDeepLinkDatasOnLuaBinding(*af);
}

}  // namespace kestrin::runtime
