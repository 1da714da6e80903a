#pragma once
// What the SDK stand-ins share: the record of the calls a stand-in received, and answers
// posted to the main thread that are dropped once the stand-in is gone.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/main_thread.h"

namespace kestrin::engine::sdk {

// The calls in the order they came, one line each. Safe on any thread.
class StandInCalls {
 public:
  void Record(std::string call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
  }
  std::vector<std::string> Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
};

// Runs `work` on the main thread in a later frame, unless `owner` is gone by then.
template <class T>
void PostWhileAlive(const std::weak_ptr<T>& owner, std::function<void()> work) {
  PostToMainThread([owner, work = std::move(work)] {
    if (owner.lock()) work();
  });
}

}  // namespace kestrin::engine::sdk
