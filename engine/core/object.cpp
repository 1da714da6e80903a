#include "engine/core/object.h"

#include <atomic>
#include <map>
#include <mutex>

#include "engine/core/main_thread.h"

namespace kestrin::engine {
namespace {
std::atomic<int> g_nextInstanceId{1};

struct LiveObjects {
  std::mutex mutex;
  std::map<int, Object*> byId;  // instance ids grow: creation order
};
LiveObjects& Live() {
  static LiveObjects* live = new LiveObjects;  // outlives every static object
  return *live;
}
}  // namespace

Object::Object()
    : instanceId_(g_nextInstanceId.fetch_add(1, std::memory_order_relaxed)),
      token_(std::make_shared<LifeToken>(LifeToken{this})) {
  // Only the main thread's objects: one half-built on another thread has no type to ask.
  if (!IsMainThread()) return;
  LiveObjects& live = Live();
  std::lock_guard lock(live.mutex);
  live.byId.emplace(instanceId_, this);
}

Object::~Object() {
  token_->object = nullptr;
  LiveObjects& live = Live();
  std::lock_guard lock(live.mutex);
  live.byId.erase(instanceId_);
}

std::vector<Object*> FindObjectsOfTypeAll(const TypeInfo& type) {
  std::vector<Object*> out;
  LiveObjects& live = Live();
  std::lock_guard lock(live.mutex);
  for (auto& [id, object] : live.byId)
    if (!object->IsDestroyed() && object->Type().Is(type)) out.push_back(object);
  return out;
}

const TypeInfo& Object::StaticType() {
  static const TypeInfo type(TypeInfo::Definition{.fullName = "Engine.Object"});
  return type;
}

}  // namespace kestrin::engine
