#include "engine/core/object.h"

#include <atomic>

namespace kestrin::engine {
namespace {
std::atomic<int> g_nextInstanceId{1};
}

Object::Object()
    : instanceId_(g_nextInstanceId.fetch_add(1, std::memory_order_relaxed)),
      token_(std::make_shared<LifeToken>(LifeToken{this})) {}

Object::~Object() { token_->object = nullptr; }

const TypeInfo& Object::StaticType() {
  static const TypeInfo type(TypeInfo::Definition{.fullName = "Engine.Object"});
  return type;
}

}  // namespace kestrin::engine
