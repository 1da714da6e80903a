#pragma once
// Helpers on scene objects for the mini runtime and the mini game's scripts: finding or
// adding components, finding Lua behaviours by script name, layers, particle draw order,
// painted textures, rectangle edges and positions, hierarchy paths. Scripts call them as
// Kestrin.MiniRuntime.MiniKestrinEngineExtensions._Name(object, ...), where a component
// stands for its scene object. Main thread only.

#include <string>
#include <vector>

#include "engine/assets/bundle_assets.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/lua/fwd.h"

namespace kestrin::mini {

class MiniLuaBehaviour;

class MiniKestrinEngineExtensions {
 public:
  // The object's component of that type, else a new one.
  static engine::Component* _GetOrAddComponent(engine::GameObject& object, const engine::TypeInfo& type);
  template <class T>
  static T* _GetOrAddComponent(engine::GameObject& object) {
    return static_cast<T*>(_GetOrAddComponent(object, T::StaticType()));
  }
  // The first in the object or its children (inactive ones too), else in the object or
  // its parents, else a new one.
  static engine::Component* _GetComponentAroundOrAdd(engine::GameObject& object, const engine::TypeInfo& type);
  // The object's first component of that type through the shared buffer, or null.
  static engine::Component* _GetComponentNoAlloc(engine::GameObject& object, const engine::TypeInfo& type);

  // The object's behaviour when its script names hold `name`, else null.
  static MiniLuaBehaviour* _GetLua(engine::GameObject& object, const std::string& name);
  // The first behaviour in the object or its parents, when its names hold `name`.
  static MiniLuaBehaviour* _GetLuaInParent(engine::GameObject& object, const std::string& name);
  // The first active behaviour in the object or its children, when its names hold `name`.
  static MiniLuaBehaviour* _GetLuaInChildren(engine::GameObject& object, const std::string& name);
  // Every active behaviour below (object included) whose names hold `name`, in hierarchy order.
  static std::vector<MiniLuaBehaviour*> _GetLuasInChildren(engine::GameObject& object, const std::string& name);
  static std::vector<MiniLuaBehaviour*> _GetLuasInChildren(engine::GameObject& object, bool includeInactive);
  static engine::RectTransform* _rectTransform(engine::GameObject& object);

  // Whether the object belongs to a loaded scene (one with a name).
  static bool _InScene(const engine::GameObject& object);
  // The object and every descendant, inactive ones too.
  static void _SetLayerRecursively(engine::GameObject& object, int layer);
  // The particle renderers of the object and its active descendants: all at sortOrder, or
  // (isSortParticle) their distinct prior orders made consecutive from sortOrder upwards,
  // their relative order kept.
  static void _SetParticleSortOrder(engine::GameObject* object, int sortOrder, bool isSortParticle);
  // Paints the disc of `radius` around (x, y), clipped to the texture, and applies it.
  // std::out_of_range (the texture's error) when the clipped block is empty.
  static void _ChangePixelColorByCircle(engine::Texture2D& texture, int x, int y, int radius, engine::Color col);

  // Rectangle edges: the lower-left and upper-right offsets from the anchors.
  static void _SetLeft(engine::RectTransform& rect, float left);
  static void _SetRight(engine::RectTransform& rect, float right);
  static void _SetTop(engine::RectTransform& rect, float top);
  static void _SetBottom(engine::RectTransform& rect, float bottom);

  // The direction to the point on the ground plane (its y is world z); nothing at zero length.
  static void _LookAt2D(engine::Transform& transform, engine::Vec2 lookAtPoint2D);
  // The names from the top ancestor down, joined by `splitter`.
  static std::string _GetRoute(const engine::Transform& transform, const std::string& splitter);
  // The number of ancestors.
  static int _GetRouteNum(const engine::Transform& transform);
  static engine::Vec3 _ToVector3(engine::Vec2 v, float y = 0) { return {v.x, y, v.y}; }

  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::mini
