#include "engine/core/task.h"

#include <mutex>
#include <vector>

#include "engine/core/log.h"

namespace kestrin::engine {
namespace detail {
namespace {

std::mutex g_framesMutex;
std::vector<void*>& Frames() {
  static std::vector<void*> frames;
  return frames;
}

}  // namespace

void RegisterTaskFrame(std::coroutine_handle<> frame) {
  std::lock_guard lock(g_framesMutex);
  Frames().push_back(frame.address());
}

void UnregisterTaskFrame(std::coroutine_handle<> frame) {
  std::lock_guard lock(g_framesMutex);
  std::erase(Frames(), frame.address());
}

void DestroyTaskFrames() {
  std::vector<void*> frames;
  {
    std::lock_guard lock(g_framesMutex);
    frames.swap(Frames());
  }
  // Newest first: a task is usually awaited by an older one.
  for (auto it = frames.rbegin(); it != frames.rend(); ++it) std::coroutine_handle<>::from_address(*it).destroy();
}

}  // namespace detail

void LogDetachedTaskFailure(std::exception_ptr error) { EngineLog::Exception(error); }

}  // namespace kestrin::engine
