/*
 * Keeps suspended coroutine frames in one map keyed by engine, guarded by one mutex. A frame
 * enters when its coroutine starts and leaves when it finishes; whatever remains is destroyed
 * through DestroyTaskFrames.
 */
#include "engine/core/task.h"

#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace kestrin::engine {
namespace detail {
namespace {

std::mutex g_framesMutex;
std::unordered_map<const Engine*, std::vector<void*>>& Frames() {
  static std::unordered_map<const Engine*, std::vector<void*>> frames;
  return frames;
}

}  // namespace

const Engine* RegisterTaskFrame(std::coroutine_handle<> frame) {
  const Engine* engine = Engine::TryCurrent();
  std::lock_guard lock(g_framesMutex);
  Frames()[engine].push_back(frame.address());
  // The caller keeps this key for UnregisterTaskFrame, because another engine may be current when
  // the frame ends.
  return engine;
}

void UnregisterTaskFrame(const Engine* engine, std::coroutine_handle<> frame) {
  std::lock_guard lock(g_framesMutex);
  auto it = Frames().find(engine);
  if (it == Frames().end()) return;
  std::erase(it->second, frame.address());
  if (it->second.empty()) Frames().erase(it);
}

void DestroyTaskFrames(const Engine* engine) {
  std::vector<void*> frames;
  {
    // Frames are destroyed after this lock is released: destructors of their locals may start a
    // task, which locks the same non-recursive mutex.
    std::lock_guard lock(g_framesMutex);
    auto it = Frames().find(engine);
    if (it == Frames().end()) return;
    frames.swap(it->second);
    Frames().erase(it);
  }
  // Newest first: a task is usually awaited by an older one.
  for (auto it = frames.rbegin(); it != frames.rend(); ++it) std::coroutine_handle<>::from_address(*it).destroy();
}

}  // namespace detail

void LogDetachedTaskFailure(std::exception_ptr error) { EngineLog::Exception(error); }

}  // namespace kestrin::engine
