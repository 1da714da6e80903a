/*
 * Forwards events to one process-wide sink, which is not owned here.
 */
#include "runtime/core/analytics/framework_events.h"

namespace kestrin::runtime {
namespace {

FrameworkEventSink* s_sink = nullptr;

}  // namespace

void SetFrameworkEventSink(FrameworkEventSink* sink) { s_sink = sink; }

void TrackFrameworkEvent(const std::string& eventName) {
  if (s_sink) s_sink->Track(eventName, nullptr);
}

// The pointer handed on refers to this call's parameter, so it dies when the call ends.
void TrackFrameworkEvent(const std::string& eventName, TgaProperties properties) {
  if (s_sink) s_sink->Track(eventName, &properties);
}

std::string FrameworkAnalyticsDeviceId() { return s_sink ? s_sink->DeviceId() : std::string(); }

}  // namespace kestrin::runtime
