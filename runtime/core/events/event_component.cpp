/*
 * Puts the event bus on a component by forwarding each call to the one EventManager it creates in
 * its constructor. Fire also wraps the command and its objects in a new EventParams, which waits
 * in the queue until Update dispatches it, while FireNow takes a finished event and skips the
 * queue. The Lua binding goes through the same methods, turning script functions into handlers and
 * tables into payload objects.
 */
#include "runtime/core/events/event_component.h"

#include "engine/lua/lua.h"

namespace kestrin::runtime {

const engine::TypeInfo& EventComponent::StaticType() {
  // A function-local static is built on the first call, even when several threads race to it, and
  // every later call returns the same object.
  static const engine::TypeInfo type = engine::TypeInfo::Make<EventComponent>("Kestrin.Runtime.EventComponent");
  return type;
}

EventComponent::EventComponent() : eventManager_(std::make_shared<EventManager>()) {}

void EventComponent::Subscribe(EventCmd cmd, const engine::lua::Value& userData, const Handler& handler) {
  eventManager_->Subscribe(cmd, userData, handler);
}

// Removal needs both parts to match: the same user data with a different handler leaves the
// subscription in place, without an error.
void EventComponent::Unsubscribe(EventCmd cmd, const engine::lua::Value& userData, const Handler& handler) {
  eventManager_->Unsubscribe(cmd, userData, handler);
}

bool EventComponent::Check(EventCmd cmd, const engine::lua::Value& userData, const Handler& handler) const {
  return eventManager_->Check(cmd, userData, handler);
}

// The event is built on the calling thread before the queue's lock is taken, so its memory comes
// from that thread's block pool. A command without handlers is still queued, and is dropped only
// at dispatch.
void EventComponent::Fire(engine::lua::Value sender, EventCmd cmd, std::optional<EventObjects> objects) {
  eventManager_->Fire(std::move(sender), EventParams::Make(cmd, std::move(objects)));
}

// Handlers run before this returns, ahead of events already queued, and an exception from one
// reaches the caller.
void EventComponent::FireNow(const engine::lua::Value& sender, const std::shared_ptr<EventParams>& e) {
  eventManager_->FireNow(sender, e);
}

size_t EventComponent::SubscribedEventTypeCount() const { return eventManager_->SubscribedEventTypeCount(); }

size_t EventComponent::SubscribedEventCount(EventCmd cmd) const { return eventManager_->SubscribedEventCount(cmd); }

size_t EventComponent::EventsForFireCount() const { return eventManager_->EventsForFireCount(); }

void EventComponent::Update() { eventManager_->Update(); }

// Each Lua call wraps its function in a new Handler, so Unsubscribe and Check find a subscription
// through Handler's equality, not through the identity of the wrapper.
void EventComponent::BindLua(engine::lua::State& lua) {
  using engine::lua::Function;
  using engine::lua::Table;
  using engine::lua::Value;
  // A Lua handler is called as handler(sender, userData, e) and unsubscribed with the
  // same function and user data.
  engine::lua::Class<EventComponent>(lua, "Kestrin.Runtime.EventComponent")
      .Base<KestrinComponent>()
      .Property("EventManager", [](EventComponent& c) { return c.GetEventManager(); })
      .Method("Subscribe", [](EventComponent& c, EventCmd cmd, Value userData,
                              Function handler) { c.Subscribe(cmd, userData, Handler(std::move(handler))); })
      .Params({"cmd", "userData", "handler"})
      .Method("Unsubscribe", [](EventComponent& c, EventCmd cmd, Value userData,
                                Function handler) { c.Unsubscribe(cmd, userData, Handler(std::move(handler))); })
      .Params({"cmd", "userData", "handler"})
      .Method("Check", [](EventComponent& c, EventCmd cmd, Value userData,
                          Function handler) { return c.Check(cmd, userData, Handler(std::move(handler))); })
      .Params({"cmd", "userData", "handler"})
      .Method("Fire", [](EventComponent& c, Value sender, EventCmd cmd,
                         Table objects) { c.Fire(std::move(sender), cmd, EventObjectsFromLua(objects)); })
      .Params({"sender", "cmd", "objects"})
      .Method("FireNow", [](EventComponent& c, Value sender, std::shared_ptr<EventParams> e) { c.FireNow(sender, e); })
      .Params({"sender", "e"})
      .Property("SubscribedEventTypeCount", &EventComponent::SubscribedEventTypeCount)
      .Method("SubscribedEventCount", &EventComponent::SubscribedEventCount)
      .Params({"cmd"})
      .Property("EventsForFireCount", &EventComponent::EventsForFireCount);
}

}  // namespace kestrin::runtime
