#pragma once

#include "runtime/core/components/dispatcher.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/log/log.h"
#include "runtime/core/time/timer.h"
#include "runtime/resources/paths/path.h"
#include "runtime/root/root.h"

namespace kestrin::testing {

// The framework's statics as a fresh process has them, before and after a demo run in the
// test process: the demo's timers and posted work end with its run.
inline void ResetFrameworkForDemo() {
  runtime::Root::ResetStatics();
  runtime::KestrinComponentsGroup::Clear();
  runtime::Dispatcher::ClearPending();
  runtime::Timer::ResetStatics();
  runtime::Path::ResetCaches();
  runtime::Log::SetLogLevel(runtime::Log::LogLevel::Info);
}

}  // namespace kestrin::testing
