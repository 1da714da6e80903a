#pragma once
// The framework's analytics events go to the analytics bridge of the registered SDK
// component, looked up at every send, so that a bridge created, replaced or destroyed
// later is followed.

namespace kestrin::runtime {

// Installs the sink into the framework's event facade. Idempotent.
void InstallFrameworkEventSink();

}  // namespace kestrin::runtime
