#pragma once
// The platform's own HTTP stack: a second HTTP/1.1 client, independent of libcurl, over
// Boost.Beast and Boost.Asio. Every exchange runs asynchronously on one thread of the
// client's own, under one deadline for the whole of it (name lookup, connection, TLS
// handshake, request and answer): the request's timeoutSeconds. The parser takes hard
// limits: the request's maxHeaderBytes for every header block together (interim 1xx
// answers included; chunk lines and trailers never hold more than that either), its
// maxBodyBytes and body budget for the body; it refuses malformed and conflicting
// lengths and fields. TLS 1.2 at least, with the certificate chain and the host name
// verified and the server name sent. The method text is sent as it is, with
// "Connection: close"; no redirect is followed and nothing is decompressed. The
// connection goes to the request's `resolve` addresses for its host and port when it
// names any, tried in order, else to the system resolver's.
//
// Completions run on the main thread, in the order the exchanges ended, never inside
// Start. Destroying the client cancels every exchange in flight at once; none of their
// handlers runs afterwards, and each is destroyed on the main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/net/http_types.h"

namespace kestrin::engine {
class Engine;
}

namespace kestrin::engine::net {

class SystemHttpClient {
 public:
  using RequestId = uint64_t;
  using DoneHandler = std::function<void(HttpResponse)>;

  // Completions are posted to `engine`'s main-thread queue.
  explicit SystemHttpClient(Engine& engine);
  ~SystemHttpClient();
  SystemHttpClient(const SystemHttpClient&) = delete;
  SystemHttpClient& operator=(const SystemHttpClient&) = delete;

  // Starts an exchange. `caBundle` is a PEM file of trusted roots; empty: the system's.
  // A time-out that is not a positive number of seconds takes 30 s. A response arrives
  // as Finished whatever its status; a late one as TimedOut (ConnectionTimedOut when no
  // connection was made).
  RequestId Start(HttpRequest request, std::string caBundle, DoneHandler onDone);
  // Stops an exchange; after Abort returns, its handler never runs. Main thread only.
  void Abort(RequestId id);

  // The client's thread and the exchanges it runs.
  struct Impl;

 private:
  Engine& engine_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kestrin::engine::net
