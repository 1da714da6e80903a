#pragma once
// Helpers over engine objects for the framework and the scripts: null tests, positions,
// touch targets, render groups, hierarchy paths and list compaction.

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/lua/fwd.h"
#include "engine/lua/value.h"

namespace kestrin::runtime {

class RendererGroup;
class TouchTarget;

class EngineObjectExtensions {
 public:
  // True for a null or destroyed object.
  static bool IsNull(const engine::Object* object) { return !object || object->IsDestroyed(); }
  static void SetPosition(engine::Transform* transform, float x, float y, float z);
  static void SetLocalPosition(engine::Transform* transform, float x, float y, float z);
  // The object's TouchTarget, added when missing, with these values.
  static TouchTarget* GetOrAddTouchTarget(engine::GameObject* go, int type, const std::string& sid, int tid,
                                          bool draggable, engine::lua::Value ext);
  // The transform when it is a rectangle transform, else null.
  static engine::RectTransform* rectTransform(engine::Transform* transform);
  static RendererGroup* AddRenderGroup(engine::GameObject* go, bool collectRenderers);
  static RendererGroup* AddRenderGroup(engine::GameObject* go, const engine::TypeInfo& type);
  static RendererGroup* AddRenderGroup(engine::GameObject* go, const std::string& typeName);
  // "" for null; else the path of its transform.
  static std::string GetPathInHierarchy(const engine::GameObject* go);
  // Each name from the root down, preceded by "/": "/A/B".
  static std::string GetTransformPathInHierarchy(const engine::Transform* transform);
  // Removes null and destroyed entries in one stable pass; returns how many went.
  template <class T>
  static int RemoveAllNull(std::vector<engine::Ref<T>>& list) {
    auto first = list.begin();
    while (first != list.end() && !first->IsNull()) ++first;
    if (first == list.end()) return 0;
    auto free = first;
    for (auto it = first + 1; it != list.end(); ++it)
      if (!it->IsNull()) *free++ = std::move(*it);
    int removed = static_cast<int>(list.end() - free);
    list.erase(free, list.end());
    return removed;
  }

  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::runtime
