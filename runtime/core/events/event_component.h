#pragma once
// The event bus component (Root.Event). Events are identified by an EventCmd; handlers
// are registered per command with a user-data value; events fired from any thread are
// queued and dispatched on the main thread in this component's update, or dispatched at
// once with FireNow. The contracts are the pool's (event_pool.h).

#include <memory>
#include <optional>

#include "engine/lua/value.h"
#include "runtime/core/components/kestrin_component.h"
#include "runtime/core/events/event_manager.h"

namespace kestrin::runtime {

class EventComponent : public KestrinComponent {
  KESTRIN_OBJECT(EventComponent, KestrinComponent)

 public:
  using Handler = KestrinEventHandler<EventParams>;

  // The manager exists from construction on, so that a thread may fire at any time.
  EventComponent();

  const std::shared_ptr<EventManager>& GetEventManager() const { return eventManager_; }

  void Subscribe(EventCmd cmd, const engine::lua::Value& userData, const Handler& handler);
  void Unsubscribe(EventCmd cmd, const engine::lua::Value& userData, const Handler& handler);
  bool Check(EventCmd cmd, const engine::lua::Value& userData, const Handler& handler) const;
  // Queues a new EventParams(cmd, objects) for the next update. Any thread.
  void Fire(engine::lua::Value sender, EventCmd cmd, std::optional<EventObjects> objects);
  // Dispatches `e` at once on the calling thread.
  void FireNow(const engine::lua::Value& sender, const std::shared_ptr<EventParams>& e);

  // Commands that have handlers.
  size_t SubscribedEventTypeCount() const;
  // 1 while the command has handlers, else 0.
  size_t SubscribedEventCount(EventCmd cmd) const;
  // Events queued and not yet dispatched. Any thread.
  size_t EventsForFireCount() const;

  static void BindLua(engine::lua::State& lua);

 protected:
  // Dispatches the queued events.
  void Update() override;

 private:
  std::shared_ptr<EventManager> eventManager_;
};

}  // namespace kestrin::runtime
