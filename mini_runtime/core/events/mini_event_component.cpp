/*
 * Puts the mini event pool behind a component: Start makes the manager, the per-frame Update
 * drains its queue, and subscriptions, firing and counts go through Manager(). Fire and FireNow
 * wrap a command and its values in a new record; Fire leaves it for the drain, while FireNow runs
 * the handlers before it returns. BindLua registers the command enum, the record, the manager and
 * the component, turning script functions into handlers and script tables into value maps.
 */
#include "mini_runtime/core/events/mini_event_component.h"

#include "engine/lua/lua.h"

namespace kestrin::mini {

const engine::TypeInfo& MiniEventComponent::StaticType() {
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<MiniEventComponent>("Kestrin.MiniRuntime.MiniEventComponent");
  return type;
}

// A second run would put a new, empty manager in place; the subscriptions and queued events of the
// old one would then be out of this component's reach.
void MiniEventComponent::Start() { manager_ = std::make_shared<MiniEventManager>(); }

// Does nothing without a manager, unlike the calls that go through Manager(): a frame that comes
// before Start is no error.
void MiniEventComponent::Update() {
  if (manager_) manager_->Update();
}

MiniEventManager& MiniEventComponent::Manager() const {
  if (!manager_) throw MiniKestrinException("EventManager 无效。");
  return *manager_;
}

// A missing manager is reported ahead of a null handler or nil user data, since the pool makes
// those checks.
void MiniEventComponent::Subscribe(MiniEventCmd cmd, const Value& userData, const Handler& handler) {
  Manager().Subscribe(cmd, userData, handler);
}

void MiniEventComponent::Unsubscribe(MiniEventCmd cmd, const Value& userData, const Handler& handler) {
  Manager().Unsubscribe(cmd, userData, handler);
}

// Before Start this raises instead of answering false.
bool MiniEventComponent::Check(MiniEventCmd cmd, const Value& userData, const Handler& handler) const {
  return Manager().Check(cmd, userData, handler);
}

// The record is built here and so is never null; the pool's null-record error can only come from a
// call made on the manager itself.
void MiniEventComponent::Fire(Value sender, MiniEventCmd cmd, std::shared_ptr<MiniEventObjects> objects) {
  Manager().Fire(std::move(sender), std::make_shared<MiniEventParams>(cmd, std::move(objects)));
}

// Overtakes the queue: with two events already waiting, this one is handled first and those two
// stay queued. A handler's exception reaches the caller.
void MiniEventComponent::FireNow(const Value& sender, MiniEventCmd cmd, std::shared_ptr<MiniEventObjects> objects) {
  Manager().FireNow(sender, std::make_shared<MiniEventParams>(cmd, std::move(objects)));
}

int32_t MiniEventComponent::SubscribedEventTypeCount() const { return Manager().SubscribedEventTypeCount(); }

int32_t MiniEventComponent::SubscribedEventCount(MiniEventCmd cmd) const { return Manager().SubscribedEventCount(cmd); }

// An event leaves the queue before its handlers run: with three queued, the first one's handlers
// see 2, as long as nothing more is fired.
int32_t MiniEventComponent::EventsForFireCount() const { return Manager().EventsForFireCount(); }

// A Lua handler is called as handler(sender, userData, e) and unsubscribed with the same
// function and user data.
void MiniEventManager::BindLua(engine::lua::State& lua) {
  using engine::lua::Function;
  using M = MiniEventManager;
  // Each call wraps the script function in a new Handler. Unsubscribe and Check still find the one
  // Subscribe stored, because handlers compare by the function and not by the wrapper.
  engine::lua::Class<M>(lua, "Kestrin.MiniRuntime.MiniEventManager")
      .Method("Subscribe", [](M& m, MiniEventCmd cmd, Value userData,
                              Function handler) { m.Subscribe(cmd, userData, Handler(std::move(handler))); })
      .Params({"cmd", "userData", "handler"})
      .Method("Unsubscribe", [](M& m, MiniEventCmd cmd, Value userData,
                                Function handler) { m.Unsubscribe(cmd, userData, Handler(std::move(handler))); })
      .Params({"cmd", "userData", "handler"})
      .Method("Check", [](M& m, MiniEventCmd cmd, Value userData,
                          Function handler) { return m.Check(cmd, userData, Handler(std::move(handler))); })
      .Params({"cmd", "userData", "handler"})
      .Method("Fire", [](M& m, Value sender, std::shared_ptr<MiniEventParams> e) { m.Fire(std::move(sender), e); })
      .Params({"sender", "e"})
      .Method("FireNow", [](M& m, Value sender, std::shared_ptr<MiniEventParams> e) { m.FireNow(sender, e); })
      .Params({"sender", "e"})
      .Property("SubscribedEventTypeCount", &M::SubscribedEventTypeCount)
      .Method("SubscribedEventCount", &M::SubscribedEventCount)
      .Params({"cmd"})
      .Property("EventsForFireCount", &M::EventsForFireCount)
      .Method("Update", &M::Update)
      .Method("Shutdown", &M::Shutdown);
}

void MiniEventComponent::BindLua(engine::lua::State& lua) {
  using engine::lua::Function;
  using engine::lua::Table;
  using C = MiniEventComponent;
  BindMiniEventCmd(lua);
  MiniEventParams::BindLua(lua);
  MiniEventManager::BindLua(lua);
  // EventManager hands out the shared pointer, so a script that keeps it also keeps the manager
  // alive after the component is gone. Fire and FireNow copy the script's table into a new map, so
  // later changes to the table do not reach the handlers.
  engine::lua::Class<C>(lua, "Kestrin.MiniRuntime.MiniEventComponent")
      .Base<MiniKestrinComponent>()
      .Property("EventManager", [](C& c) { return c.manager_; })
      .Method("Subscribe", [](C& c, MiniEventCmd cmd, Value userData,
                              Function handler) { c.Subscribe(cmd, userData, Handler(std::move(handler))); })
      .Params({"cmd", "userData", "handler"})
      .Method("Unsubscribe", [](C& c, MiniEventCmd cmd, Value userData,
                                Function handler) { c.Unsubscribe(cmd, userData, Handler(std::move(handler))); })
      .Params({"cmd", "userData", "handler"})
      .Method("Check", [](C& c, MiniEventCmd cmd, Value userData,
                          Function handler) { return c.Check(cmd, userData, Handler(std::move(handler))); })
      .Params({"cmd", "userData", "handler"})
      .Method("Fire", [](C& c, Value sender, MiniEventCmd cmd,
                         Table objects) { c.Fire(std::move(sender), cmd, MiniEventObjectsFromLua(objects)); })
      .Params({"sender", "cmd", "objects"})
      .Method("FireNow", [](C& c, Value sender, MiniEventCmd cmd,
                            Table objects) { c.FireNow(sender, cmd, MiniEventObjectsFromLua(objects)); })
      .Params({"sender", "cmd", "objects"})
      .Property("SubscribedEventTypeCount", &C::SubscribedEventTypeCount)
      .Method("SubscribedEventCount", &C::SubscribedEventCount)
      .Params({"cmd"})
      .Property("EventsForFireCount", &C::EventsForFireCount);
}

}  // namespace kestrin::mini
