#pragma once
// An event of a bridge that scripts listen to. A script adds a handler with
// `helper:eventName("+", fn)` and removes it with `helper:eventName("-", fn)`; the bridge
// raises it with the event's arguments. Main thread only.

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/lua/value.h"

namespace kestrin::runtime {

template <class... Args>
class LuaEvent {
 public:
  // "+" adds `handler` (a nil handler is ignored); "-" removes its latest subscription.
  // Any other operation raises std::invalid_argument.
  void Change(const std::string& operation, const engine::lua::Function& handler) {
    if (operation == "+") {
      if (handler.IsValid()) handlers_.push_back(handler);
    } else if (operation == "-") {
      auto it = std::find(handlers_.rbegin(), handlers_.rend(), handler);
      if (it != handlers_.rend()) handlers_.erase(std::next(it).base());
    } else {
      throw std::invalid_argument("event operation must be \"+\" or \"-\", got \"" + operation + "\"");
    }
  }
  // Calls every handler in subscription order; one added or removed meanwhile takes
  // effect for the next raise. A Lua error ends the raise and reaches the caller.
  void Raise(const Args&... args) const {
    auto handlers = handlers_;
    for (const auto& handler : handlers) handler.Call(args...);
  }
  size_t Count() const { return handlers_.size(); }

 private:
  std::vector<engine::lua::Function> handlers_;
};

}  // namespace kestrin::runtime
