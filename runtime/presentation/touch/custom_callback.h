#pragma once
// A framework event that C++ and Lua subscribe to: handlers run in subscription order;
// a Lua function added twice runs twice and is removed once per Remove. Exceptions of
// handlers are not caught. Main thread only.

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/signal.h"
#include "engine/lua/value.h"

namespace kestrin::runtime {

template <class... Args>
class CustomCallback {
 public:
  int Add(std::function<void(Args...)> handler) { return handlers_.Connect(std::move(handler)); }
  void Remove(int id) { handlers_.Disconnect(id); }
  void AddLua(const engine::lua::Function& function) {
    if (!function.IsValid()) return;
    int id = handlers_.Connect([function](Args... args) { function.Call(args...); });
    lua_.emplace_back(function, id);
  }
  void RemoveLua(const engine::lua::Function& function) {
    for (auto it = lua_.begin(); it != lua_.end(); ++it) {
      if (!(it->first == function)) continue;
      handlers_.Disconnect(it->second);
      lua_.erase(it);
      return;
    }
  }
  void Clear() {
    handlers_ = engine::Signal<Args...>();
    lua_.clear();
  }
  // Nothing happens without subscribers.
  void Raise(Args... args) const {
    if (handlers_.Count() > 0) handlers_.Emit(args...);
  }
  size_t Count() const { return handlers_.Count(); }

 private:
  engine::Signal<Args...> handlers_;
  std::vector<std::pair<engine::lua::Function, int>> lua_;
};

}  // namespace kestrin::runtime
