/*
 * Gives scripts and mini runtime code helpers for components, Lua behaviours, layers, particle
 * order, texture painting, rectangle edges, rotations and hierarchy paths. A script call enters
 * through a lambda registered in BindLua, which turns its arguments into a scene object (ObjectOf)
 * and, where needed, a type (TypeNamed), then hands over to the static helper of the same name.
 * Two static buffers are the state shared between calls: a helper that fills one must empty it
 * before it returns, or the next call would work on stale pointers. The edge setters share one
 * pair of offset functions, and the per-axis vector setters are generated from one template.
 */
#include "mini_runtime/extensions/mini_kestrin_engine_extensions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.h"
#include "engine/lua/lua.h"
#include "engine/lua/math_stack.h"
#include "engine/render/render_components.h"
#include "mini_runtime/lua/mini_lua_behaviour.h"

namespace kestrin::mini {
namespace {

using engine::Component;
using engine::GameObject;
using engine::RectTransform;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;

// Shared between calls, so that the frequent lookups allocate no lists of their own.
std::vector<Component*>& ComponentBuffer() {
  // Created on first use and kept until the program ends. clear() leaves the capacity in place, so
  // later lookups reuse the same storage. The pointers are borrowed and mean nothing after the
  // call that put them there.
  static std::vector<Component*> buffer;
  return buffer;
}
std::vector<GameObject*>& TransformBuffer() {
  // Holds scene objects, not transforms. It is separate from ComponentBuffer, so a component
  // lookup made while a tree is being walked does not disturb the list.
  static std::vector<GameObject*> buffer;
  return buffer;
}

// Accepts null and answers false, which lets the callers pass the result of a component lookup
// straight in. The name must match a whole entry exactly, case included.
bool HoldsScript(const MiniLuaBehaviour* behaviour, const std::string& name) {
  if (!behaviour) return false;
  const auto& names = behaviour->LuaScriptNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Appends parents before their children, starting with the object itself, and does not clear `out`
// first. For a root with children A and B, where A has a child C, the order is root, A, C, B. The
// recursion goes as deep as the hierarchy.
void CollectTree(GameObject& object, std::vector<GameObject*>& out) {
  out.push_back(&object);
  for (size_t i = 0; i < object.childCount(); ++i) CollectTree(*object.GetChild(i), out);
}

// Scripts pass a scene object or any of its components.
GameObject& ObjectOf(engine::Object* target) {
  // A dynamic_cast of a null pointer gives null, so a nil target passes both tests and ends in the
  // exception below, as does a component that is attached to no object.
  if (auto* object = dynamic_cast<GameObject*>(target)) return *object;
  if (auto* component = dynamic_cast<Component*>(target); component && component->gameObject())
    return *component->gameObject();
  throw std::invalid_argument("a scene object or one of its components is needed");
}

// Turns an unknown type name into an exception, so the component helpers can take a reference and
// need no null check of their own.
const engine::TypeInfo& TypeNamed(const std::string& name) {
  const engine::TypeInfo* type = engine::TypeRegistry::Global().Resolve(name);
  if (!type) throw std::invalid_argument("no type named " + name);
  return *type;
}

}  // namespace

// Adds only when the lookup finds nothing, so calling it again for the same type does not pile up
// components.
Component* MiniKestrinEngineExtensions::_GetOrAddComponent(GameObject& object, const engine::TypeInfo& type) {
  if (Component* existing = object.GetComponent(type)) return existing;
  return object.AddComponent(type);
}

// Searches downwards before upwards: a match in a deep child wins over one on the direct parent.
// When both searches fail, the new component goes on the object itself, not on an ancestor.
Component* MiniKestrinEngineExtensions::_GetComponentAroundOrAdd(GameObject& object, const engine::TypeInfo& type) {
  auto below = object.GetComponentsInChildren(type, true);
  if (!below.empty()) return below.front();
  // Starts at the object and climbs, so the nearest ancestor with a match wins.
  for (GameObject* up = &object; up; up = up->parent())
    if (Component* found = up->GetComponent(type)) return found;
  return object.AddComponent(type);
}

// Collects the matches in the shared buffer, which has to be empty on entry because the front
// entry is taken as the answer. The result is a borrowed pointer; the object keeps the component.
Component* MiniKestrinEngineExtensions::_GetComponentNoAlloc(GameObject& object, const engine::TypeInfo& type) {
  std::vector<Component*>& buffer = ComponentBuffer();
  for (const auto& component : object.components())
    if (component->Type().Is(type)) buffer.push_back(component.get());
  // The front pointer is copied out before the buffer is cleared, and an empty buffer is tested
  // first because front() on an empty vector is undefined.
  Component* first = buffer.empty() ? nullptr : buffer.front();
  buffer.clear();
  return first;
}

MiniLuaBehaviour* MiniKestrinEngineExtensions::_GetLua(GameObject& object, const std::string& name) {
  auto* behaviour = object.GetComponent<MiniLuaBehaviour>();
  return HoldsScript(behaviour, name) ? behaviour : nullptr;
}

// The climb ends at the nearest behaviour, whether or not it holds the name. If the parent's
// behaviour holds "Shop" and the grandparent's holds "Bag", asking for "Bag" from a child without
// a behaviour gives null.
MiniLuaBehaviour* MiniKestrinEngineExtensions::_GetLuaInParent(GameObject& object, const std::string& name) {
  for (GameObject* up = &object; up; up = up->parent())
    if (auto* behaviour = up->GetComponent<MiniLuaBehaviour>())
      return HoldsScript(behaviour, name) ? behaviour : nullptr;
  return nullptr;
}

// Tests just the first behaviour found. One further down that holds the name is not reached;
// _GetLuasInChildren tests them one by one.
MiniLuaBehaviour* MiniKestrinEngineExtensions::_GetLuaInChildren(GameObject& object, const std::string& name) {
  auto* behaviour = object.GetComponentInChildren<MiniLuaBehaviour>(false);
  return HoldsScript(behaviour, name) ? behaviour : nullptr;
}

std::vector<MiniLuaBehaviour*> MiniKestrinEngineExtensions::_GetLuasInChildren(GameObject& object,
                                                                               const std::string& name) {
  std::vector<MiniLuaBehaviour*> out;
  for (MiniLuaBehaviour* behaviour : object.GetComponentsInChildren<MiniLuaBehaviour>(false))
    if (HoldsScript(behaviour, name)) out.push_back(behaviour);
  return out;
}

// Does no name filtering: behaviours are listed whatever scripts they hold, and the flag decides
// whether inactive objects count.
std::vector<MiniLuaBehaviour*> MiniKestrinEngineExtensions::_GetLuasInChildren(GameObject& object,
                                                                               bool includeInactive) {
  return object.GetComponentsInChildren<MiniLuaBehaviour>(includeInactive);
}

// Null when the object has a plain Transform, so callers have to check the result.
RectTransform* MiniKestrinEngineExtensions::_rectTransform(GameObject& object) {
  return dynamic_cast<RectTransform*>(object.transform());
}

// The scene pointer is tested before its name is read, since an object may have no scene.
bool MiniKestrinEngineExtensions::_InScene(const GameObject& object) {
  return object.scene() && !object.scene()->name().empty();
}

// Lists the whole tree first and then sets the layers. The buffer must be empty on entry, because
// CollectTree appends and leftover objects would be given this layer too.
void MiniKestrinEngineExtensions::_SetLayerRecursively(GameObject& object, int layer) {
  std::vector<GameObject*>& buffer = TransformBuffer();
  CollectTree(object, buffer);
  for (GameObject* each : buffer) each->SetLayer(layer);
  buffer.clear();
}

// A null object is accepted and ignored. With isSortParticle, prior orders 5, 2, 5, 9 and
// sortOrder 10 are sorted to 2, 5, 5, 9 and become 10, 11, 11, 12: equal orders stay equal and
// gaps close up.
void MiniKestrinEngineExtensions::_SetParticleSortOrder(GameObject* object, int sortOrder, bool isSortParticle) {
  if (!object) return;
  auto renderers = object->GetComponentsInChildren<engine::ParticleSystemRenderer>(false);
  if (!isSortParticle) {
    for (auto* renderer : renderers) renderer->sortingOrder = sortOrder;
    return;
  }
  std::stable_sort(renderers.begin(), renderers.end(),
                   [](const auto* a, const auto* b) { return a->sortingOrder < b->sortingOrder; });
  // The old orders are copied because the loop below overwrites sortingOrder, while it still has
  // to compare an entry with the old value of the one before it.
  std::vector<int> prior;
  for (const auto* renderer : renderers) prior.push_back(renderer->sortingOrder);
  int value = sortOrder;
  for (size_t i = 0; i < renderers.size(); ++i) {
    // Moves up one step when the old order changes. The first entry has no predecessor and takes
    // sortOrder itself.
    if (i > 0 && prior[i] != prior[i - 1]) ++value;
    renderers[i]->sortingOrder = value;
  }
}

void MiniKestrinEngineExtensions::_ChangePixelColorByCircle(engine::Texture2D& texture, int x, int y, int radius,
                                                            engine::Color col) {
  // The end column and row are exclusive, and clipping keeps the block inside the texture. With x
  // = 10 and radius 3 in a wide texture, columns 7 to 12 are covered and the block is 6 wide.
  int firstColumn = std::max(0, x - radius), endColumn = std::min(texture.width(), x + radius);
  int firstRow = std::max(0, y - radius), endRow = std::min(texture.height(), y + radius);
  int blockWidth = endColumn - firstColumn, blockHeight = endRow - firstRow;
  // The square around the centre is read first so that its pixels outside the radius go back with
  // the colours they had.
  std::vector<engine::Color> block = texture.GetPixels(firstColumn, firstRow, blockWidth, blockHeight);
  for (int py = firstRow; py < endRow; ++py)
    for (int px = firstColumn; px < endColumn; ++px)
      if (std::hypot(static_cast<float>(px - x), static_cast<float>(py - y)) <= static_cast<float>(radius))
        block[static_cast<size_t>(py - firstRow) * blockWidth + (px - firstColumn)] = col;
  texture.SetPixels(firstColumn, firstRow, blockWidth, blockHeight, block);
  texture.Apply();
}

namespace {
// The pivot is the fraction of the size that lies below the anchored position. On one axis,
// position 50, size 100 and pivot 0.5 give a lower offset of 0, and OffsetMax gives 100.
Vec2 OffsetMin(const RectTransform& r) {
  return {r.anchoredPosition.x - r.sizeDelta.x * r.pivot.x, r.anchoredPosition.y - r.sizeDelta.y * r.pivot.y};
}
Vec2 OffsetMax(const RectTransform& r) {
  return {r.anchoredPosition.x + r.sizeDelta.x * (1 - r.pivot.x),
          r.anchoredPosition.y + r.sizeDelta.y * (1 - r.pivot.y)};
}
// Moving one edge keeps the other: the size and the position take the change together.
void SetOffsetMin(RectTransform& r, Vec2 value) {
  // The change is worked out before either field is written, since OffsetMin depends on both. From
  // position 50, size 100 and pivot 0.5, a new lower offset of 20 gives size 80 and position 60;
  // the upper offset is 60 + 40 = 100, as before.
  Vec2 change = value - OffsetMin(r);
  r.sizeDelta = r.sizeDelta - change;
  r.anchoredPosition = r.anchoredPosition + Vec2{change.x * (1 - r.pivot.x), change.y * (1 - r.pivot.y)};
}
// The mirror case: growth is added to the size, and the position moves by the pivot's share. From
// position 50, size 100 and pivot 0.5, a new upper offset of 120 gives size 120 and position 60,
// and the lower offset stays 0.
void SetOffsetMax(RectTransform& r, Vec2 value) {
  Vec2 change = value - OffsetMax(r);
  r.sizeDelta = r.sizeDelta + change;
  r.anchoredPosition = r.anchoredPosition + Vec2{change.x * r.pivot.x, change.y * r.pivot.y};
}
}  // namespace

// Passes the current y back in, so the change on that axis is zero and only the left edge moves.
// The other three edge setters work the same way.
void MiniKestrinEngineExtensions::_SetLeft(RectTransform& rect, float left) {
  SetOffsetMin(rect, {left, OffsetMin(rect).y});
}
void MiniKestrinEngineExtensions::_SetBottom(RectTransform& rect, float bottom) {
  SetOffsetMin(rect, {OffsetMin(rect).x, bottom});
}
// The upper-right offset grows outwards, while `right` counts inwards, hence the minus sign: 10
// puts the edge 10 units left of its anchor. _SetTop does the same downwards.
void MiniKestrinEngineExtensions::_SetRight(RectTransform& rect, float right) {
  SetOffsetMax(rect, {-right, OffsetMax(rect).y});
}
void MiniKestrinEngineExtensions::_SetTop(RectTransform& rect, float top) {
  SetOffsetMax(rect, {OffsetMax(rect).x, -top});
}

// The height difference is ignored, and the whole world rotation is replaced, so an earlier tilt
// about x or z is lost.
void MiniKestrinEngineExtensions::_LookAt2D(Transform& transform, Vec2 point) {
  Vec3 position = transform.position();
  float dx = point.x - position.x, dz = point.y - position.z;
  // With no horizontal distance there is no direction to face, so the rotation stays as it was.
  if (std::hypot(dx, dz) <= 0) return;
  // Along a level direction with world up the look rotation is a turn about y.
  float half = std::atan2(dx, dz) / 2;
  // A turn by an angle about y is the quaternion (0, sin(half), 0, cos(half)). A point straight
  // along +x gives an angle of 90 degrees, so y and w are both about 0.707.
  transform.SetRotation(engine::Quat{0, std::sin(half), 0, std::cos(half)});
}

// Climbs from the transform and puts names in front, so the top ancestor ends up first: C under B
// under A with "/" gives "A/B/C". A root gives its bare name without a splitter.
std::string MiniKestrinEngineExtensions::_GetRoute(const Transform& transform, const std::string& splitter) {
  std::string route = transform.gameObject()->name();
  for (const Transform* up = transform.parent(); up; up = up->parent())
    route = up->gameObject()->name() + splitter + route;
  return route;
}

// A root counts 0, and C in "A/B/C" counts 2, which is also the number of splitters _GetRoute
// inserts.
int MiniKestrinEngineExtensions::_GetRouteNum(const Transform& transform) {
  int count = 0;
  for (const Transform* up = transform.parent(); up; up = up->parent()) ++count;
  return count;
}

namespace {
// Binds "_Set<vector><axis><suffix>" and "_Add<vector><axis><suffix>" for each axis: read
// the vector, replace or add to one component, write it back.
template <class T, class Get, class Set>
void BindVectorAxes(engine::lua::Class<MiniKestrinEngineExtensions>& c, const std::string& vector,
                    const std::string& suffix, Get get, Set set, int axes) {
  static const char* kNames[] = {"X", "Y", "Z"};
  // Two methods are registered per axis. "AnchoredPosition" with suffix "3D" gives names such as
  // _SetAnchoredPositionX3D and _AddAnchoredPositionX3D.
  for (int i = 0; i < axes; ++i) {
    for (bool add : {false, true}) {
      // The captures are copies, because the registered function runs long after this loop and its
      // variables are gone.
      c.StaticMethod(std::string(add ? "_Add" : "_Set") + vector + kNames[i] + suffix, [get, set, i, add](
                                                                                           engine::Object* target,
                                                                                           float value) {
         // The reference cast throws std::bad_cast when the target is of another type. Unlike
         // ObjectOf, it does not go from a scene object to its transform.
         T& t = dynamic_cast<T&>(*target);
         auto v = get(t);
         float* parts[3] = {&v.x, &v.y, nullptr};
         // A Vec2 has no z, so its third pointer stays null; `axes` must therefore be no more than
         // 2 for such a vector.
         if constexpr (requires { v.z; }) parts[2] = &v.z;
         *parts[i] = add ? *parts[i] + value : value;
         set(t, v);
       }).Params({"transform", add ? "deltaValue" : "newValue"});
    }
  }
}
}  // namespace

void MiniKestrinEngineExtensions::BindLua(engine::lua::State& lua) {
  using X = MiniKestrinEngineExtensions;
  using engine::Object;
  engine::lua::Class<X> c(lua, "Kestrin.MiniRuntime.MiniKestrinEngineExtensions");
  // ObjectOf and TypeNamed run before the helper, so a bad target or type name throws before a
  // component is added.
  c.StaticMethod("_GetOrAddComponent",
                 [](Object* o, const std::string& type) { return _GetOrAddComponent(ObjectOf(o), TypeNamed(type)); })
      .Params({"target", "typeName"})
      .StaticMethod(
          "_GetComponentAroundOrAdd",
          [](Object* o, const std::string& type) { return _GetComponentAroundOrAdd(ObjectOf(o), TypeNamed(type)); })
      .Params({"gameObject", "typeName"})
      .StaticMethod(
          "_GetComponentNoAlloc",
          [](Object* o, const std::string& type) { return _GetComponentNoAlloc(ObjectOf(o), TypeNamed(type)); })
      .Params({"gameObject", "typeName"})
      .StaticMethod("_GetLua", [](Object* o, const std::string& name) { return _GetLua(ObjectOf(o), name); })
      .Params({"target", "luaOnComponentName"})
      .StaticMethod("_GetLuaInParent",
                    [](Object* o, const std::string& name) { return _GetLuaInParent(ObjectOf(o), name); })
      .Params({"target", "luaOnComponentName"})
      .StaticMethod("_GetLuaInChildren",
                    [](Object* o, const std::string& name) { return _GetLuaInChildren(ObjectOf(o), name); })
      .Params({"target", "luaOnComponentName"})
      .StaticMethod("_GetLuasInChildren",
                    [](Object* o, engine::lua::Value which) {
                      // Two C++ overloads share one Lua name, and the argument's type picks
                      // between them: a boolean lists behaviours by activity, anything else is
                      // read as a script name.
                      if (which.IsBoolean()) return _GetLuasInChildren(ObjectOf(o), *which.AsBool());
                      return _GetLuasInChildren(ObjectOf(o), which.AsString().value_or(""));
                    })
      .Params({"target", "luaOnComponentNameOrIncludeInactive"})
      .StaticMethod("_rectTransform", [](Object* o) { return _rectTransform(ObjectOf(o)); })
      .Params({"target"})
      .StaticMethod("_InScene", [](Object* o) { return _InScene(ObjectOf(o)); })
      .Params({"gameObject"})
      .StaticMethod("_SetLayerRecursively", [](Object* o, int layer) { _SetLayerRecursively(ObjectOf(o), layer); })
      .Params({"gameObject", "layer"})
      .StaticMethod("_SetParticleSortOrder",
                    [](Object* o, int sortOrder, bool isSortParticle) {
                      // Nil is passed on as null here instead of going through ObjectOf, which
                      // would throw; the helper then does nothing.
                      _SetParticleSortOrder(o ? &ObjectOf(o) : nullptr, sortOrder, isSortParticle);
                    })
      .Params({"gameObject", "sortOrder", "isSortParticle"})
      .StaticMethod("_ChangePixelColorByCircle",
                    [](engine::Texture2D* t, int x, int y, int radius, engine::Color col) {
                      _ChangePixelColorByCircle(*t, x, y, radius, col);
                    })
      .Params({"texture", "x", "y", "radius", "col"})
      .StaticMethod("_SetLeft", [](RectTransform* r, float v) { _SetLeft(*r, v); })
      .Params({"rectTransform", "left"})
      .StaticMethod("_SetRight", [](RectTransform* r, float v) { _SetRight(*r, v); })
      .Params({"rectTransform", "right"})
      .StaticMethod("_SetTop", [](RectTransform* r, float v) { _SetTop(*r, v); })
      .Params({"rectTransform", "top"})
      .StaticMethod("_SetBottom", [](RectTransform* r, float v) { _SetBottom(*r, v); })
      .Params({"rectTransform", "bottom"})
      .StaticMethod("_LookAt2D", [](Transform* t, Vec2 point) { _LookAt2D(*t, point); })
      .Params({"transform", "lookAtPoint2D"})
      .StaticMethod("_GetRoute", [](Transform* t, const std::string& splitter) { return _GetRoute(*t, splitter); })
      .Params({"transform", "splitter"})
      .StaticMethod("_GetRouteNum", [](Transform* t) { return _GetRouteNum(*t); })
      .Params({"transform"})
      .StaticMethod("_ToVector3", [](Vec2 v, std::optional<float> y) { return _ToVector3(v, y.value_or(0)); })
      .Params({"vector2", "y"});
  // The helpers implemented in other source files add themselves to the same class object, so
  // scripts find them under the same class name.
  BindAnimatorHelpers(c);
  BindPickingHelpers(c);
  BindVectorAxes<RectTransform>(
      c, "AnchoredPosition", "", [](RectTransform& r) { return r.anchoredPosition; },
      [](RectTransform& r, Vec2 v) { r.anchoredPosition = v; }, 2);
  // The 3D anchored position: the 2D one with the local depth.
  BindVectorAxes<RectTransform>(
      c, "AnchoredPosition", "3D",
      [](RectTransform& r) {
        return Vec3{r.anchoredPosition.x, r.anchoredPosition.y, r.localPosition().z};
      },
      [](RectTransform& r, Vec3 v) {
        r.anchoredPosition = {v.x, v.y};
        // The local position is read after the anchored one is written, so the x and y handed back
        // are the current ones and only the depth is altered.
        Vec3 local = r.localPosition();
        r.SetLocalPosition({local.x, local.y, v.z});
      },
      3);
  // These methods work in world space, and the next group works relative to the parent.
  BindVectorAxes<Transform>(
      c, "Position", "", [](Transform& t) { return t.position(); }, [](Transform& t, Vec3 v) { t.SetPosition(v); }, 3);
  BindVectorAxes<Transform>(
      c, "LocalPosition", "", [](Transform& t) { return t.localPosition(); },
      [](Transform& t, Vec3 v) { t.SetLocalPosition(v); }, 3);
  BindVectorAxes<Transform>(
      c, "LocalScale", "", [](Transform& t) { return t.localScale(); },
      [](Transform& t, Vec3 v) { t.SetLocalScale(v); }, 3);
}

}  // namespace kestrin::mini
