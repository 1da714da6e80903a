/*
 * Forwards the event bus operations to a single EventPool, which holds the handlers and the queue,
 * and exposes them to Lua. An event given to Fire stays in the pool until Update dispatches it,
 * whereas FireNow dispatches within the call.
 */
#include "runtime/core/events/event_manager.h"

#include "engine/lua/lua.h"

namespace kestrin::runtime {

// User data acts as the key within a command: a second, different handler under the same user data
// throws, so two listeners to one command need different user data.
void EventManager::Subscribe(EventCmd cmd, const engine::lua::Value& userData, const Handler& handler) {
  pool_.Subscribe(cmd, userData, handler);
}

void EventManager::Unsubscribe(EventCmd cmd, const engine::lua::Value& userData, const Handler& handler) {
  pool_.Unsubscribe(cmd, userData, handler);
}

bool EventManager::Check(EventCmd cmd, const engine::lua::Value& userData, const Handler& handler) const {
  return pool_.Check(cmd, userData, handler);
}

// The queue shares the event object rather than copying it. The command is read at dispatch, so a
// SetCmd made after Fire but before Update changes which handlers run.
void EventManager::Fire(engine::lua::Value sender, std::shared_ptr<EventParams> e) {
  pool_.Fire(std::move(sender), std::move(e));
}

void EventManager::FireNow(const engine::lua::Value& sender, const std::shared_ptr<EventParams>& e) {
  pool_.FireNow(sender, e);
}

// A handler may call this again: its event has already left the queue, so the nested call drains
// the rest before the handler returns.
void EventManager::Update() { pool_.Update(); }

// The pool stays usable afterwards, and new subscriptions and events are accepted.
void EventManager::Shutdown() { pool_.Shutdown(); }

size_t EventManager::SubscribedEventTypeCount() const { return pool_.SubscribedEventTypeCount(); }

// Counts table entries, not handlers: three handlers on one command still give 1.
size_t EventManager::SubscribedEventCount(EventCmd cmd) const { return pool_.SubscribedEventCount(cmd); }

// An event leaves the count before its handlers run: with two queued, the first one's handler
// reads 1.
size_t EventManager::EventsForFireCount() const { return pool_.EventsForFireCount(); }

void EventManager::BindLua(engine::lua::State& lua) {
  using engine::lua::Function;
  using engine::lua::Value;
  // Unlike the component's Fire, the one bound here takes a finished EventParams, not a command
  // and a table.
  engine::lua::Class<EventManager>(lua, "Kestrin.Runtime.EventManager")
      .Method("Subscribe", [](EventManager& m, EventCmd cmd, Value userData,
                              Function handler) { m.Subscribe(cmd, userData, Handler(std::move(handler))); })
      .Params({"cmd", "userData", "handler"})
      .Method("Unsubscribe", [](EventManager& m, EventCmd cmd, Value userData,
                                Function handler) { m.Unsubscribe(cmd, userData, Handler(std::move(handler))); })
      .Params({"cmd", "userData", "handler"})
      .Method("Check", [](EventManager& m, EventCmd cmd, Value userData,
                          Function handler) { return m.Check(cmd, userData, Handler(std::move(handler))); })
      .Params({"cmd", "userData", "handler"})
      .Method("Fire", [](EventManager& m, Value sender,
                         std::shared_ptr<EventParams> e) { m.Fire(std::move(sender), std::move(e)); })
      .Params({"sender", "e"})
      .Method("FireNow", [](EventManager& m, Value sender, std::shared_ptr<EventParams> e) { m.FireNow(sender, e); })
      .Params({"sender", "e"})
      .Method("Update", &EventManager::Update)
      .Method("Shutdown", &EventManager::Shutdown)
      .Property("SubscribedEventTypeCount", &EventManager::SubscribedEventTypeCount)
      .Method("SubscribedEventCount", &EventManager::SubscribedEventCount)
      .Params({"cmd"})
      .Property("EventsForFireCount", &EventManager::EventsForFireCount);
}

}  // namespace kestrin::runtime
