#pragma once
// The mini event bus (MiniRoot.Event). Its manager is made when the component starts;
// before that every operation raises MiniKestrinException "EventManager 无效。". Each frame
// it drains the queued events.

#include <memory>

#include "mini_runtime/core/events/mini_event_manager.h"
#include "mini_runtime/core/mini_kestrin_component.h"

namespace kestrin::mini {

class MiniEventComponent : public MiniKestrinComponent {
  KESTRIN_OBJECT(MiniEventComponent, MiniKestrinComponent)

 public:
  using Handler = MiniEventManager::Handler;
  using Value = engine::lua::Value;

  // Null until the component starts.
  MiniEventManager* EventManager() const { return manager_.get(); }

  void Subscribe(MiniEventCmd cmd, const Value& userData, const Handler& handler);
  void Unsubscribe(MiniEventCmd cmd, const Value& userData, const Handler& handler);
  bool Check(MiniEventCmd cmd, const Value& userData, const Handler& handler) const;
  // A new record (cmd, objects) each call; Fire queues it (any thread), FireNow
  // dispatches it at once.
  void Fire(Value sender, MiniEventCmd cmd, std::shared_ptr<MiniEventObjects> objects);
  void FireNow(const Value& sender, MiniEventCmd cmd, std::shared_ptr<MiniEventObjects> objects);
  int32_t SubscribedEventTypeCount() const;
  int32_t SubscribedEventCount(MiniEventCmd cmd) const;
  int32_t EventsForFireCount() const;

  static void BindLua(engine::lua::State& lua);

 protected:
  void Start() override;
  void Update() override;

 private:
  MiniEventManager& Manager() const;

  std::shared_ptr<MiniEventManager> manager_;
};

}  // namespace kestrin::mini
