#include "runtime/presentation/extensions/engine_object_extensions.h"

#include "engine/lua/lua.h"
#include "runtime/presentation/extensions/kestrin_engine_extensions.h"
#include "runtime/presentation/touch/touch_target.h"
#include "runtime/presentation/visibility/renderer_group.h"

namespace kestrin::runtime {

void EngineObjectExtensions::SetPosition(engine::Transform* transform, float x, float y, float z) {
  if (transform) transform->SetPosition({x, y, z});
}

void EngineObjectExtensions::SetLocalPosition(engine::Transform* transform, float x, float y, float z) {
  if (transform) transform->SetLocalPosition({x, y, z});
}

TouchTarget* EngineObjectExtensions::GetOrAddTouchTarget(engine::GameObject* go, int type, const std::string& sid,
                                                         int tid, bool draggable, engine::lua::Value ext) {
  auto* target = KestrinEngineExtensions::GetOrAddComponent<TouchTarget>(go);
  if (!target) return nullptr;
  target->TargetType = type;
  target->Sid = sid;
  target->Tid = tid;
  target->Ext = std::move(ext);
  target->draggable = draggable;
  return target;
}

engine::RectTransform* EngineObjectExtensions::rectTransform(engine::Transform* transform) {
  return dynamic_cast<engine::RectTransform*>(transform);
}

RendererGroup* EngineObjectExtensions::AddRenderGroup(engine::GameObject* go, bool collectRenderers) {
  return RendererGroup::AddRenderGroup(go, collectRenderers);
}
RendererGroup* EngineObjectExtensions::AddRenderGroup(engine::GameObject* go, const engine::TypeInfo& type) {
  return RendererGroup::AddRenderGroup(go, type);
}
RendererGroup* EngineObjectExtensions::AddRenderGroup(engine::GameObject* go, const std::string& typeName) {
  return RendererGroup::AddRenderGroup(go, typeName);
}

std::string EngineObjectExtensions::GetPathInHierarchy(const engine::GameObject* go) {
  return go ? GetTransformPathInHierarchy(go->transform()) : "";
}

std::string EngineObjectExtensions::GetTransformPathInHierarchy(const engine::Transform* transform) {
  if (!transform) return "";
  std::string path;
  for (const engine::GameObject* at = transform->gameObject(); at; at = at->parent()) path = "/" + at->name() + path;
  return path;
}

namespace {
// True for nil and for an engine object that is gone.
bool IsNullAt(lua_State* L, int index) {
  if (lua_isnoneornil(L, index)) return true;
  engine::lua::Box* box = engine::lua::ToBox(L, index);
  return box && (!box->token || !box->token->object);
}

int LuaIsNull(lua_State* L) {
  lua_pushboolean(L, IsNullAt(L, 1));
  return 1;
}

// The list is a sequence table: nil holes and destroyed objects both count as null.
int LuaRemoveAllNull(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  lua_Integer n = 0;  // the largest index, past any holes
  lua_pushnil(L);
  while (lua_next(L, 1) != 0) {
    if (lua_isinteger(L, -2) && lua_tointeger(L, -2) > n) n = lua_tointeger(L, -2);
    lua_pop(L, 1);
  }
  lua_Integer free = 1;
  for (lua_Integer i = 1; i <= n; ++i) {
    lua_rawgeti(L, 1, i);
    if (IsNullAt(L, -1)) {
      lua_pop(L, 1);
      continue;
    }
    lua_rawseti(L, 1, free++);
  }
  for (lua_Integer i = free; i <= n; ++i) {
    lua_pushnil(L);
    lua_rawseti(L, 1, i);
  }
  lua_pushinteger(L, n - free + 1);
  return 1;
}
}  // namespace

void EngineObjectExtensions::BindLua(engine::lua::State& lua) {
  using E = EngineObjectExtensions;
  engine::lua::Class<E>(lua, "Kestrin.Runtime.EngineObjectExtensions")
      .RawStaticMethod("IsNull", &LuaIsNull, "(any object) -> boolean")
      .RawStaticMethod("RemoveAllNull", &LuaRemoveAllNull, "(table list) -> integer")
      .StaticMethod("SetPosition", &E::SetPosition)
      .Params({"transform", "x", "y", "z"})
      .StaticMethod("SetLocalPosition", &E::SetLocalPosition)
      .Params({"transform", "x", "y", "z"})
      .StaticMethod("GetOrAddTouchTarget", &E::GetOrAddTouchTarget)
      .Params({"go", "type", "sid", "tid", "draggable", "ext"})
      .StaticMethod("rectTransform", &E::rectTransform)
      .Params({"transform"})
      .StaticMethod("AddRenderGroup",
                    [](engine::GameObject* go, bool collect) { return E::AddRenderGroup(go, collect); })
      .Params({"go", "collectRenderers"})
      .StaticMethod("AddRenderGroup",
                    [](engine::GameObject* go, const std::string& typeName) { return E::AddRenderGroup(go, typeName); })
      .Params({"go", "typeName"})
      .StaticMethod("GetPathInHierarchy", &E::GetPathInHierarchy)
      .Params({"go"})
      .StaticMethod("GetTransformPathInHierarchy", &E::GetTransformPathInHierarchy)
      .Params({"transform"});
}

}  // namespace kestrin::runtime
