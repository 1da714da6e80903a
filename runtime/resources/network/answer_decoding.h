#pragma once
// Decoding an answer off the main thread: the response body codec runs on the engine's
// thread pool, so that deciphering and inflating a large body never holds up a frame,
// and the finished HttpData reaches the main thread.

#include <functional>
#include <memory>

#include "engine/net/http_types.h"
#include "runtime/resources/network/http_data.h"

namespace kestrin::runtime {

// Runs the codec over `answer` (its headers and body, unchanged, shared with the
// request that keeps answering them) into `data` on the pool, then `deliver(data)` on
// the main thread. `deliver` is destroyed on the main thread only. Nothing is delivered
// once the engine shuts down. Main thread only.
void DecodeOnPool(std::shared_ptr<const engine::net::HttpResponse> answer, std::shared_ptr<HttpData> data,
                  std::function<void(std::shared_ptr<HttpData>)> deliver);

// Drops `answer` on the pool when it holds the last reference: freeing a large body is
// no work for a frame. Inline when no engine runs or the pool has stopped.
void ReleaseOnPool(std::shared_ptr<const engine::net::HttpResponse> answer);

}  // namespace kestrin::runtime
