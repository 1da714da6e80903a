#include "runtime/core/time/time_helper.h"

namespace kestrin::runtime {

void TimeHelper::OnApplicationPause(bool) {}

void TimeHelper::OnApplicationQuit() {}

}  // namespace kestrin::runtime
