#pragma once
// Which HTTP implementation a request uses.

#include <cstdint>

namespace kestrin::runtime {

enum class NetworkPlugin : int32_t {
  None = 0,              // the network component's setting
  ClientHttp = 1,        // the HTTP client library
  EngineWebRequest = 2,  // no implementation of its own: served by the client library
  SystemHttp = 3,        // the platform's own HTTP stack
};

}  // namespace kestrin::runtime
