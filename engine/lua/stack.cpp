#include "engine/lua/stack.h"

namespace kestrin::engine::lua {
namespace {

// Registry key of the table from object address to its userdata (weak values).
const char kObjectCache = 0;

void PushCache(lua_State* L) {
  if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kObjectCache) != LUA_TTABLE) {
    lua_pop(L, 1);
    lua_newtable(L);
    lua_createtable(L, 0, 1);
    lua_pushliteral(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_pushvalue(L, -1);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kObjectCache);
  }
}

}  // namespace

TypeMismatch TypeMismatch::Expected(lua_State* L, int index, const std::string& expected) {
  std::string got = luaL_typename(L, index);
  if (Box* box = ToBox(L, index)) got = box->cls ? box->cls->luaName : "userdata";
  return TypeMismatch(expected + " expected, got " + got);
}

void* CastBox(const Box* box, const ClassInfo* target) {
  if (!box || !target) return nullptr;
  void* pointer = box->ptr;
  for (const ClassInfo* cls = box->cls; cls; cls = cls->base) {
    if (cls == target) return pointer;
    if (!cls->toBase) return nullptr;
    pointer = cls->toBase(pointer);
  }
  return nullptr;
}

void PushObject(lua_State* L, Object* object) {
  if (!object || object->IsDestroyed()) {
    lua_pushnil(L);
    return;
  }
  Core& core = Core::Of(L);
  const ClassInfo* cls = nullptr;
  for (const TypeInfo* type = &object->Type(); type && !cls; type = type->Base()) {
    auto it = core.byEngineType.find(type);
    if (it != core.byEngineType.end()) cls = it->second;
  }
  if (!cls) throw std::logic_error("no Lua class is bound for " + object->Type().FullName());
  PushCache(L);
  if (lua_rawgetp(L, -1, object) == LUA_TUSERDATA) {
    Box* box = ToBox(L, -1);
    if (box && box->token == object->Token()) {
      lua_remove(L, -2);
      return;
    }
  }
  lua_pop(L, 1);
  void* memory = lua_newuserdatauv(L, sizeof(Box), 0);
  auto* box = new (memory) Box();
  box->ptr = cls->fromObject(object);
  box->cls = cls;
  box->token = object->Token();
  lua_rawgeti(L, LUA_REGISTRYINDEX, cls->metatable);
  lua_setmetatable(L, -2);
  lua_pushvalue(L, -1);
  lua_rawsetp(L, -3, object);
  lua_remove(L, -2);
}

void PushOwnedObject(lua_State* L, std::shared_ptr<Object> object) {
  PushObject(L, object.get());
  if (Box* box = ToBox(L, -1)) box->owner = std::move(object);
}

bool PushKnownShared(lua_State* L, const void* owner, void* pointer, const ClassInfo* cls) {
  PushCache(L);
  if (lua_rawgetp(L, -1, pointer) == LUA_TUSERDATA) {
    Box* box = ToBox(L, -1);
    if (box && box->owner && box->owner.get() == owner && box->cls == cls) {
      lua_replace(L, -2);
      return true;
    }
  }
  lua_pop(L, 2);
  return false;
}

void PushShared(lua_State* L, std::shared_ptr<void> owner, void* pointer, const ClassInfo* cls) {
  if (PushKnownShared(L, owner.get(), pointer, cls)) return;
  PushCache(L);
  void* memory = lua_newuserdatauv(L, sizeof(Box), 0);
  auto* box = new (memory) Box();
  box->ptr = pointer;
  box->cls = cls;
  box->owner = std::move(owner);
  lua_rawgeti(L, LUA_REGISTRYINDEX, cls->metatable);
  lua_setmetatable(L, -2);
  lua_pushvalue(L, -1);
  lua_rawsetp(L, -3, pointer);
  lua_remove(L, -2);
}

Object* GetObject(lua_State* L, int index, const char* expected) {
  if (lua_isnoneornil(L, index)) return nullptr;
  Box* box = ToBox(L, index);
  if (!box || !box->token) throw TypeMismatch::Expected(L, index, expected);
  if (!box->token->object) throw TypeMismatch(std::string("the ") + box->cls->luaName + " has been destroyed");
  return box->token->object;
}

namespace detail {

int GetTableField(lua_State* L) {
  lua_gettable(L, 1);
  return 1;
}

int SetTableField(lua_State* L) {
  lua_settable(L, 1);
  return 0;
}

}  // namespace detail

}  // namespace kestrin::engine::lua
