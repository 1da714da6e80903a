#include "runtime/resources/network/answer_decoding.h"

#include "engine/core/engine.h"
#include "runtime/resources/network/network_helper.h"

namespace kestrin::runtime {

void DecodeOnPool(std::shared_ptr<const engine::net::HttpResponse> answer, std::shared_ptr<HttpData> data,
                  std::function<void(std::shared_ptr<HttpData>)> deliver) {
  engine::Engine& engine = engine::Engine::Current();
  // The pool is stopped before the engine's queue goes, so the engine outlives the work;
  // work the pool drops is destroyed by the thread that stops it, the main one.
  engine.threadPool().Submit(
      [answer = std::move(answer), data = std::move(data), deliver = std::move(deliver), &engine]() mutable {
        NetworkHelper::DecodeResponse(answer->headers, answer->body, *data);
        // The raw body goes here, off the main thread, unless the request still holds it.
        answer.reset();
        engine.Post([deliver = std::move(deliver), data = std::move(data)] { deliver(data); });
      });
}

void ReleaseOnPool(std::shared_ptr<const engine::net::HttpResponse> answer) {
  engine::Engine* engine = engine::Engine::TryCurrent();
  if (!answer || !engine) return;
  // A pool item is destroyed on the worker that ran it.
  engine->threadPool().Submit([answer = std::move(answer)] {});
}

}  // namespace kestrin::runtime
