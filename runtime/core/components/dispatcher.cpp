/*
 * Moves work between threads: any thread appends to a static queue guarded by a mutex, and the
 * component's Update takes the whole queue and runs it. Because the queue does not belong to the
 * component, actions posted before Initialize simply wait for the first Update. RunAsync goes the
 * other way, to the thread pool, and never touches the queue.
 */
#include "runtime/core/components/dispatcher.h"

#include "engine/core/engine.h"
#include "engine/core/isolated.h"
#include "engine/core/log.h"
#include "engine/lua/lua.h"

namespace kestrin::runtime {

const engine::TypeInfo& Dispatcher::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<Dispatcher>("Kestrin.Runtime.Dispatcher");
  return type;
}

// Built on first use, so posting works even while other static objects are still being set up.
std::mutex& Dispatcher::PendingLock() {
  static std::mutex lock;
  return lock;
}

std::vector<Dispatcher::Action>& Dispatcher::PendingActions() {
  static std::vector<Action> pending;
  return pending;
}

void Dispatcher::Initialize() {
  if (s_instance) return;
  engine::World& world = engine::Engine::Current().world();
  engine::GameObject* object = world.CreateObject("Dispatcher");
  s_instance = object->AddComponent<Dispatcher>();
  world.DontDestroyOnLoad(*object);
}

void Dispatcher::RunOnMainThread(Action action) {
  std::lock_guard lock(PendingLock());
  PendingActions().push_back(std::move(action));
}

size_t Dispatcher::PendingCount() {
  std::lock_guard lock(PendingLock());
  return PendingActions().size();
}

void Dispatcher::ClearPending() {
  std::lock_guard lock(PendingLock());
  PendingActions().clear();
}

void Dispatcher::Update() {
  // Without this, a frame with nothing pending would run the previous frame's actions again, since
  // the swap is then skipped.
  runningActions_.clear();
  {
    std::lock_guard lock(PendingLock());
    // Swapping keeps the lock short however many actions wait, and gives the emptied vector's
    // storage back to the queue.
    if (!PendingActions().empty()) runningActions_.swap(PendingActions());
  }
  // Outside the lock, so that an action may post further actions.
  for (size_t i = 0; i < runningActions_.size(); ++i) {
    // One isolated run for each action, with the null check inside it, so an empty action is
    // reported like one that throws.
    engine::RunIsolated([&] {
      if (!runningActions_[i]) throw std::invalid_argument("Dispatcher: the action is null.");
      runningActions_[i]();
    });
  }
}

void Dispatcher::RunAsync(Action action) { engine::Engine::Current().threadPool().Submit(std::move(action)); }

void Dispatcher::RunAsync(std::function<void(void*)> action, void* state) {
  // Only the pointer is captured: what it points to must live until the action has run.
  engine::Engine::Current().threadPool().Submit([action = std::move(action), state] { action(state); });
}

void Dispatcher::BindLua(engine::lua::State& lua) {
  // RunAsync is not offered: a Lua function would run on a pool thread inside the one Lua state.
  engine::lua::Class<Dispatcher>(lua, "Kestrin.Runtime.Dispatcher")
      .Base<engine::Behaviour>()
      .StaticProperty("Instance", &Dispatcher::Instance)
      .StaticMethod("Initialize", &Dispatcher::Initialize)
      .StaticMethod("RunOnMainThread",
                    [](engine::lua::Function action) {
                      // An invalid Lua function is posted as an empty action, so the error appears
                      // at dispatch and not in the calling script.
                      RunOnMainThread(action.IsValid() ? Action([action] { action.Call(); }) : Action());
                    })
      .Params({"action"});
}

}  // namespace kestrin::runtime
