#include "mini_runtime/lua/mini_lua_holder.h"

#include <algorithm>
#include <vector>

namespace kestrin::mini {
namespace {

std::vector<std::weak_ptr<engine::lua::State>>& Made() {
  static std::vector<std::weak_ptr<engine::lua::State>> made;
  std::erase_if(made, [](const auto& state) { return state.expired(); });
  return made;
}

}  // namespace

std::shared_ptr<engine::lua::State> CreateMiniLuaState() {
  auto state = std::make_shared<engine::lua::State>();
  Made().push_back(state);
  return state;
}

std::shared_ptr<engine::lua::State> HolderOf(const engine::lua::Value& value) {
  if (!value.core()) return nullptr;
  for (const auto& weak : Made())
    if (auto state = weak.lock(); state && state->core() == value.core()) return state;
  return nullptr;
}

}  // namespace kestrin::mini
