#pragma once
// An event handler: called with (sender, user data, event argument), returns nothing.
// It is either a Lua function or a C++ callable, and equality is what unsubscribing
// needs:
//   - a Lua handler equals every handler of the same Lua function (raw equality), so a
//     script unsubscribes with the function it subscribed with;
//   - a C++ handler equals only its own copies, so C++ code keeps the handler it
//     subscribed with to unsubscribe;
//   - null handlers equal each other and nothing else.

#include <functional>
#include <memory>
#include <utility>

#include "engine/lua/lua.h"

namespace kestrin::runtime {

template <class T>
class KestrinEventHandler {
 public:
  using Callback = std::function<void(const engine::lua::Value& sender, const engine::lua::Value& userData,
                                      const std::shared_ptr<T>& e)>;

  // Null.
  KestrinEventHandler() = default;
  KestrinEventHandler(std::nullptr_t) {}
  // A C++ handler; an empty callback gives a null handler.
  explicit KestrinEventHandler(Callback callback) {
    if (callback) callback_ = std::make_shared<const Callback>(std::move(callback));
  }
  // A Lua function, called as function(sender, userData, e); nil gives a null handler.
  explicit KestrinEventHandler(engine::lua::Function function) {
    if (function.IsValid()) function_ = std::move(function);
  }

  bool IsNull() const { return !callback_ && !function_.IsValid(); }
  explicit operator bool() const { return !IsNull(); }

  // REQUIRES: not null. A Lua error becomes engine::lua::LuaError.
  void operator()(const engine::lua::Value& sender, const engine::lua::Value& userData,
                  const std::shared_ptr<T>& e) const {
    if (callback_)
      (*callback_)(sender, userData, e);
    else
      function_.Call(sender, userData, e);
  }

  friend bool operator==(const KestrinEventHandler& a, const KestrinEventHandler& b) {
    if (a.callback_ || b.callback_) return a.callback_ == b.callback_;
    return a.function_ == b.function_;
  }

 private:
  std::shared_ptr<const Callback> callback_;  // shared by copies: their identity
  engine::lua::Function function_;
};

}  // namespace kestrin::runtime
