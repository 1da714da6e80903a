#pragma once
// Helpers over the engine's scene objects: get-or-add of components, Lua behaviours by
// script name, scene membership, layers, ground-plane vector conversions, per-axis
// position and scale setters and a 2D look-at. Scripts reach them through the binding.

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/lua/fwd.h"

namespace kestrin::runtime {

class LuaBehaviour;

class KestrinEngineExtensions {
 public:
  // The object's component of the type, added when missing; null for a null object.
  template <class T>
  static T* GetOrAddComponent(engine::GameObject* object) {
    return static_cast<T*>(GetOrAddComponent(object, T::StaticType()));
  }
  template <class T>
  static T* GetOrAddComponent(engine::Component* component) {
    return component ? GetOrAddComponent<T>(component->gameObject()) : nullptr;
  }
  static engine::Component* GetOrAddComponent(engine::GameObject* object, const engine::TypeInfo& type);
  static engine::Component* GetOrAddComponent(engine::Component* component, const engine::TypeInfo& type) {
    return component ? GetOrAddComponent(component->gameObject(), type) : nullptr;
  }

  // The object's first LuaBehaviour when it runs `luaOnComponentName`; a second one on the
  // same object is not examined.
  static LuaBehaviour* GetLuaComponent(engine::GameObject* object, const std::string& luaOnComponentName);
  static LuaBehaviour* GetLuaComponentInParent(engine::GameObject* object, const std::string& luaOnComponentName);
  static LuaBehaviour* GetLuaComponentInChildren(engine::GameObject* object, const std::string& luaOnComponentName);
  // Every live LuaBehaviour of the object and its active descendants running the script.
  static std::vector<LuaBehaviour*> GetLuaComponentsInChildren(engine::GameObject* object,
                                                               const std::string& luaOnComponentName);
  // Whether the object belongs to a loaded scene (templates do not).
  static bool InScene(engine::GameObject* object);
  // The object's layer and that of every descendant, inactive ones included.
  static void SetLayerRecursively(engine::GameObject* object, int layer);

  static engine::Vec2 ToVector2(engine::Vec3 p) { return {p.x, p.z}; }
  static engine::Vec3 ToVector3(engine::Vec2 q) { return {q.x, 0, q.y}; }
  static engine::Vec3 ToVector3(engine::Vec2 q, float height) { return {q.x, height, q.y}; }

  // Turns the transform to look along the ground-plane direction to the point, world up
  // as up; a zero direction leaves it.
  static void LookAt2D(engine::Transform* transform, engine::Vec2 lookAtPoint2D);

  static void BindLua(engine::lua::State& lua);

 private:
  static std::vector<engine::Transform*> s_LayerWalk;
};

}  // namespace kestrin::runtime
