#include "runtime/sdk/attribution/af_replay.h"

#include "runtime/sdk/attribution/af_helper.h"

namespace kestrin::runtime {
namespace {

// Clears a flag when the scope ends, however it ends.
struct ClearOnExit {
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

}  // namespace kestrin::runtime
