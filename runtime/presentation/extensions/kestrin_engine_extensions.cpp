#include "runtime/presentation/extensions/kestrin_engine_extensions.h"

#include <cmath>

#include "engine/core/scene.h"
#include "engine/lua/lua.h"
#include "engine/lua/math_stack.h"
#include "runtime/lua/lua_behaviour.h"

namespace kestrin::runtime {

std::vector<engine::Transform*> KestrinEngineExtensions::s_LayerWalk;

namespace {
bool Runs(const LuaBehaviour* behaviour, const std::string& name) {
  return behaviour && behaviour->LuaScriptName() == name;
}

// Depth first, the object first; inactive descendants only when asked.
void CollectBehaviours(engine::GameObject* object, bool includeInactive, std::vector<LuaBehaviour*>& out) {
  if (!includeInactive && !object->activeInHierarchy()) return;
  for (LuaBehaviour* behaviour : object->GetComponents<LuaBehaviour>()) out.push_back(behaviour);
  for (size_t i = 0; i < object->childCount(); ++i) CollectBehaviours(object->GetChild(i), includeInactive, out);
}
}  // namespace

engine::Component* KestrinEngineExtensions::GetOrAddComponent(engine::GameObject* object,
                                                              const engine::TypeInfo& type) {
  if (!object) return nullptr;
  if (engine::Component* found = object->GetComponent(type)) return found;
  return object->AddComponent(type);
}

LuaBehaviour* KestrinEngineExtensions::GetLuaComponent(engine::GameObject* object,
                                                       const std::string& luaOnComponentName) {
  if (!object) return nullptr;
  auto* first = object->GetComponent<LuaBehaviour>();
  return Runs(first, luaOnComponentName) ? first : nullptr;
}

LuaBehaviour* KestrinEngineExtensions::GetLuaComponentInParent(engine::GameObject* object,
                                                               const std::string& luaOnComponentName) {
  for (engine::GameObject* at = object; at; at = at->parent())
    if (auto* first = at->GetComponent<LuaBehaviour>()) return Runs(first, luaOnComponentName) ? first : nullptr;
  return nullptr;
}

LuaBehaviour* KestrinEngineExtensions::GetLuaComponentInChildren(engine::GameObject* object,
                                                                 const std::string& luaOnComponentName) {
  if (!object) return nullptr;
  std::vector<LuaBehaviour*> all;
  CollectBehaviours(object, false, all);
  return !all.empty() && Runs(all.front(), luaOnComponentName) ? all.front() : nullptr;
}

std::vector<LuaBehaviour*> KestrinEngineExtensions::GetLuaComponentsInChildren(engine::GameObject* object,
                                                                               const std::string& luaOnComponentName) {
  std::vector<LuaBehaviour*> all, matching;
  if (!object) return matching;
  CollectBehaviours(object, false, all);
  for (LuaBehaviour* behaviour : all)
    if (!behaviour->IsDestroyed() && Runs(behaviour, luaOnComponentName)) matching.push_back(behaviour);
  return matching;
}

bool KestrinEngineExtensions::InScene(engine::GameObject* object) {
  return object && object->scene() && !object->scene()->name().empty();
}

void KestrinEngineExtensions::SetLayerRecursively(engine::GameObject* object, int layer) {
  if (!object) return;
  for (engine::Component* t : object->GetComponentsInChildren(engine::Transform::StaticType(), true))
    s_LayerWalk.push_back(static_cast<engine::Transform*>(t));
  for (engine::Transform* t : s_LayerWalk) t->gameObject()->SetLayer(layer);
  s_LayerWalk.clear();
}

void KestrinEngineExtensions::LookAt2D(engine::Transform* transform, engine::Vec2 lookAtPoint2D) {
  if (!transform) return;
  engine::Vec3 at = transform->position();
  float dx = lookAtPoint2D.x - at.x, dz = lookAtPoint2D.y - at.z;
  if (std::hypot(dx, dz) <= 0) return;
  // Looking along a ground direction with world up as up is a turn about y alone.
  constexpr float kDegrees = 180.f / 3.14159265358979f;
  transform->SetRotation(engine::Quat::Euler({0, std::atan2(dx, dz) * kDegrees, 0}));
}

void KestrinEngineExtensions::BindLua(engine::lua::State& lua) {
  using E = KestrinEngineExtensions;
  using engine::Transform;
  using engine::Vec3;
  engine::lua::Class<E> cls(lua, "Kestrin.Runtime.KestrinEngineExtensions");
  cls.StaticMethod("GetOrAddComponent",
                   [](engine::GameObject* object, const std::string& typeName) -> engine::Component* {
                     const engine::TypeInfo* type = engine::TypeRegistry::Global().Resolve(typeName);
                     return type ? E::GetOrAddComponent(object, *type) : nullptr;
                   })
      .Params({"go", "typeName"})
      .StaticMethod("GetLuaComponent", &E::GetLuaComponent)
      .Params({"go", "luaOnComponentName"})
      .StaticMethod("GetLuaComponentInParent", &E::GetLuaComponentInParent)
      .Params({"go", "luaOnComponentName"})
      .StaticMethod("GetLuaComponentInChildren", &E::GetLuaComponentInChildren)
      .Params({"go", "luaOnComponentName"})
      .StaticMethod("GetLuaComponentsInChildren", &E::GetLuaComponentsInChildren)
      .Params({"go", "luaOnComponentName"})
      .StaticMethod("InScene", &E::InScene)
      .Params({"go"})
      .StaticMethod("SetLayerRecursively", &E::SetLayerRecursively)
      .Params({"go", "layer"})
      .StaticMethod("ToVector2", &E::ToVector2)
      .Params({"p"})
      .StaticMethod("ToVector3", [](engine::Vec2 q) { return E::ToVector3(q); })
      .Params({"q"})
      .StaticMethod("ToVector3", [](engine::Vec2 q, float h) { return E::ToVector3(q, h); })
      .Params({"q", "h"})
      .StaticMethod("LookAt2D", &E::LookAt2D)
      .Params({"transform", "lookAtPoint2D"});
  // Per-axis setters: replace or add to one coordinate and write the whole vector back.
  struct Target {
    const char* name;
    Vec3 (*get)(Transform*);
    void (*set)(Transform*, Vec3);
  };
  static const Target kTargets[] = {
      {"Position", [](Transform* t) { return t->position(); }, [](Transform* t, Vec3 v) { t->SetPosition(v); }},
      {"LocalPosition", [](Transform* t) { return t->localPosition(); },
       [](Transform* t, Vec3 v) { t->SetLocalPosition(v); }},
      {"LocalScale", [](Transform* t) { return t->localScale(); }, [](Transform* t, Vec3 v) { t->SetLocalScale(v); }},
  };
  static const char* kAxes[] = {"X", "Y", "Z"};
  for (const Target& target : kTargets)
    for (int i = 0; i < 3; ++i) {
      auto change = [&target, i](Transform* t, float value, bool add) {
        if (!t) return;
        Vec3 v = target.get(t);
        float* component = i == 0 ? &v.x : i == 1 ? &v.y : &v.z;
        *component = add ? *component + value : value;
        target.set(t, v);
      };
      cls.StaticMethod(std::string("Set") + target.name + kAxes[i],
                       [change](Transform* t, float value) { change(t, value, false); })
          .Params({"transform", "newValue"})
          .StaticMethod(std::string("Add") + target.name + kAxes[i],
                        [change](Transform* t, float value) { change(t, value, true); })
          .Params({"transform", "deltaValue"});
    }
  for (int i = 0; i < 2; ++i) {
    auto change = [i](engine::RectTransform* t, float value, bool add) {
      if (!t) return;
      float& component = i == 0 ? t->anchoredPosition.x : t->anchoredPosition.y;
      component = add ? component + value : value;
    };
    cls.StaticMethod(std::string("SetAnchoredPosition") + kAxes[i],
                     [change](engine::RectTransform* t, float value) { change(t, value, false); })
        .Params({"rectTransform", "newValue"})
        .StaticMethod(std::string("AddAnchoredPosition") + kAxes[i],
                      [change](engine::RectTransform* t, float value) { change(t, value, true); })
        .Params({"rectTransform", "deltaValue"});
  }
}

}  // namespace kestrin::runtime
