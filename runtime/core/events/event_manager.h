#pragma once
// The event bus behind EventComponent: one EventPool of EventParams. Every operation
// forwards to the pool, with its contract (event_pool.h).

#include <memory>

#include "engine/lua/value.h"
#include "runtime/core/events/event_params.h"
#include "runtime/core/events/event_pool.h"

namespace kestrin::runtime {

class EventManager {
 public:
  using Handler = KestrinEventHandler<EventParams>;

  EventManager() = default;
  EventManager(const EventManager&) = delete;
  EventManager& operator=(const EventManager&) = delete;

  void Subscribe(EventCmd cmd, const engine::lua::Value& userData, const Handler& handler);
  void Unsubscribe(EventCmd cmd, const engine::lua::Value& userData, const Handler& handler);
  bool Check(EventCmd cmd, const engine::lua::Value& userData, const Handler& handler) const;
  // Queues `e`. Any thread.
  void Fire(engine::lua::Value sender, std::shared_ptr<EventParams> e);
  // Dispatches `e` at once on the calling thread.
  void FireNow(const engine::lua::Value& sender, const std::shared_ptr<EventParams>& e);
  // Once per frame, on the main thread.
  void Update();
  // Drops the queued events and every handler. No framework code calls it.
  void Shutdown();

  size_t SubscribedEventTypeCount() const;
  size_t SubscribedEventCount(EventCmd cmd) const;
  size_t EventsForFireCount() const;  // any thread

  static void BindLua(engine::lua::State& lua);

 private:
  EventPool<EventParams> pool_;
};

}  // namespace kestrin::runtime
