/*
 * Fixes the pool's record type to MiniEventParams and gives C++ and Lua callers one object to
 * hold. Fired records wait in the pool until Update, while FireNow runs the handlers before it
 * returns. Nothing here schedules Update, so the owner has to keep calling it or fired events stay
 * queued.
 */
#pragma once
// The owner of the mini runtime's one event pool; every operation is the pool's.

#include <memory>

#include "engine/lua/fwd.h"
#include "mini_runtime/core/events/mini_event_params.h"
#include "mini_runtime/core/events/mini_event_pool.h"

namespace kestrin::mini {

class MiniEventManager {
 public:
  using Pool = MiniEventPool<MiniEventParams>;
  using Handler = Pool::Handler;
  using Value = engine::lua::Value;

  void Subscribe(MiniEventCmd cmd, const Value& userData, const Handler& handler) {
    pool_.Subscribe(cmd, userData, handler);
  }
  void Unsubscribe(MiniEventCmd cmd, const Value& userData, const Handler& handler) {
    pool_.Unsubscribe(cmd, userData, handler);
  }
  bool Check(MiniEventCmd cmd, const Value& userData, const Handler& handler) const {
    return pool_.Check(cmd, userData, handler);
  }
  // Any thread.
  void Fire(Value sender, std::shared_ptr<MiniEventParams> e) { pool_.Fire(std::move(sender), std::move(e)); }
  // The record is taken by reference because it is not queued; Fire takes its own share, which the
  // queue keeps.
  void FireNow(const Value& sender, const std::shared_ptr<MiniEventParams>& e) { pool_.FireNow(sender, e); }
  int32_t SubscribedEventTypeCount() const { return pool_.SubscribedEventTypeCount(); }
  int32_t SubscribedEventCount(MiniEventCmd cmd) const { return pool_.SubscribedEventCount(cmd); }
  int32_t EventsForFireCount() const { return pool_.EventsForFireCount(); }
  void Update() { pool_.Update(); }
  void Shutdown() { pool_.Shutdown(); }

  static void BindLua(engine::lua::State& lua);

 private:
  // The pool cannot be copied, so neither can the manager; it is shared by pointer.
  Pool pool_;
};

}  // namespace kestrin::mini
