#include "engine/core/routine.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace kestrin::engine {

bool RoutineHandle::IsDone() const { return !state_ || state_->done; }

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

RoutineState::~RoutineState() {
  if (handle) handle.destroy();
}

RoutineScheduler::~RoutineScheduler() {
  // Frames are destroyed here, with their locals, before the objects they may name.
  for (auto& state : running_) {
    if (state->handle) {
      state->handle.destroy();
      state->handle = {};
    }
    state->done = true;
    state->wait = Wait{};
    state->waiters.clear();
  }
}

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine) {
  auto state = std::make_shared<RoutineState>();
  state->handle = routine.Release();
  state->owner = owner;
  state->ownerToken = owner->Token();
  running_.push_back(state);
  Resume(state);
  return RoutineHandle(state);
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  const auto& state = handle.State();
  if (!state || state->done) return;
  if (state->running) {
    state->stopRequested = true;  // it is on the stack; end it once it suspends
    return;
  }
  Finish(state);
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
  for (size_t i = 0; i < running_.size(); ++i) {
    auto state = running_[i];
    if (state->owner == owner && !state->done) Stop(RoutineHandle(state));
  }
}

bool RoutineScheduler::OwnerCanRun(const RoutineState& state) const {
  if (!state.ownerToken || !state.ownerToken->object) return false;
  GameObject* object = state.owner->gameObject();
  return object && object->activeInHierarchy();
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state) {
  if (state->done) return;
  if (!OwnerCanRun(*state)) {
    Finish(state);
    return;
  }
  state->running = true;
  state->handle.resume();
  state->running = false;
  auto& promise = state->handle.promise();
  if (state->handle.done() || state->stopRequested) {
    if (promise.error) EngineLog::Exception(promise.error);
    Finish(state);
    return;
  }
  state->wait = std::move(promise.pending);
  promise.pending = Wait{};
  state->waitFrame = time_.frameCount();
  switch (state->wait.kind) {
    case Wait::Kind::Seconds:
      state->deadline = time_.time() + state->wait.seconds;
      break;
    case Wait::Kind::SecondsRealtime:
      state->deadline = time_.realtimeSinceStartup() + state->wait.seconds;
      break;
    case Wait::Kind::Routine:
      if (!state->wait.routine || state->wait.routine->done) {
        // Waiting on nothing, or on a routine that already ended: go on next frame.
        state->wait = Wait{};
      } else {
        state->wait.routine->waiters.push_back(state);
      }
      break;
    default:
      break;
  }
}

void RoutineScheduler::Finish(const std::shared_ptr<RoutineState>& state) {
  if (state->done) return;
  state->done = true;
  if (state->handle) {
    state->handle.destroy();
    state->handle = {};
  }
  // What it waited for is let go: two routines waiting on each other would otherwise
  // keep each other alive for good.
  Wait released = std::exchange(state->wait, Wait{});
  // Routines waiting for this one go on at once, in the order they started waiting.
  auto waiters = std::move(state->waiters);
  state->waiters.clear();
  for (auto& waiter : waiters)
    if (!waiter->done && waiter->wait.kind == Wait::Kind::Routine && waiter->wait.routine == state) Resume(waiter);
}

void RoutineScheduler::ResumeFrameWaits() {
  int64_t frame = time_.frameCount();
  size_t count = running_.size();  // routines started during the pass wait for the next
  for (size_t i = 0; i < count; ++i) {
    auto state = running_[i];
    if (state->done) continue;
    // No wait ends in the frame it began, not even one of zero seconds.
    bool due = false;
    switch (state->wait.kind) {
      case Wait::Kind::NextFrame:
        due = state->waitFrame < frame;
        break;
      case Wait::Kind::Seconds:
        due = state->waitFrame < frame && time_.time() >= state->deadline;
        break;
      case Wait::Kind::SecondsRealtime:
        due = state->waitFrame < frame && time_.realtimeSinceStartup() >= state->deadline;
        break;
      default:
        break;
    }
    if (due) Resume(state);
    else if (!OwnerCanRun(*state)) Finish(state);
  }
  Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
  size_t count = running_.size();
  for (size_t i = 0; i < count; ++i) {
    auto state = running_[i];
    if (!state->done && state->wait.kind == Wait::Kind::EndOfFrame) Resume(state);
  }
  Compact();
}

void RoutineScheduler::Compact() {
  std::erase_if(running_, [](const auto& state) { return state->done; });
}

size_t RoutineScheduler::RunningCount() const {
  return static_cast<size_t>(std::count_if(running_.begin(), running_.end(), [](const auto& s) { return !s->done; }));
}

}  // namespace kestrin::engine
