#pragma once
// Engine value types in Lua: tables with named numeric members ({x=, y=, z=}).

#include "engine/core/math.h"
#include "engine/lua/stack.h"

namespace kestrin::engine::lua {

namespace detail {
float ReadNumberField(lua_State* L, int index, const char* key, const char* typeName);
void SetNumberField(lua_State* L, const char* key, float value);
}  // namespace detail

template <>
struct Stack<Vec2> {
  static void Push(lua_State* L, Vec2 v) {
    lua_createtable(L, 0, 2);
    detail::SetNumberField(L, "x", v.x);
    detail::SetNumberField(L, "y", v.y);
  }
  static Vec2 Get(lua_State* L, int index) {
    if (!lua_istable(L, index)) throw TypeMismatch::Expected(L, index, Name());
    return {detail::ReadNumberField(L, index, "x", "Vector2"), detail::ReadNumberField(L, index, "y", "Vector2")};
  }
  static bool Is(lua_State* L, int index) { return lua_istable(L, index); }
  static std::string Name() { return "Vector2"; }
};

template <>
struct Stack<Vec3> {
  static void Push(lua_State* L, Vec3 v) {
    lua_createtable(L, 0, 3);
    detail::SetNumberField(L, "x", v.x);
    detail::SetNumberField(L, "y", v.y);
    detail::SetNumberField(L, "z", v.z);
  }
  static Vec3 Get(lua_State* L, int index) {
    if (!lua_istable(L, index)) throw TypeMismatch::Expected(L, index, Name());
    return {detail::ReadNumberField(L, index, "x", "Vector3"), detail::ReadNumberField(L, index, "y", "Vector3"),
            detail::ReadNumberField(L, index, "z", "Vector3")};
  }
  static bool Is(lua_State* L, int index) { return lua_istable(L, index); }
  static std::string Name() { return "Vector3"; }
};

template <>
struct Stack<Rect> {
  static void Push(lua_State* L, Rect r) {
    lua_createtable(L, 0, 4);
    detail::SetNumberField(L, "x", r.x);
    detail::SetNumberField(L, "y", r.y);
    detail::SetNumberField(L, "width", r.width);
    detail::SetNumberField(L, "height", r.height);
  }
  static Rect Get(lua_State* L, int index) {
    if (!lua_istable(L, index)) throw TypeMismatch::Expected(L, index, Name());
    return {detail::ReadNumberField(L, index, "x", "Rect"), detail::ReadNumberField(L, index, "y", "Rect"),
            detail::ReadNumberField(L, index, "width", "Rect"), detail::ReadNumberField(L, index, "height", "Rect")};
  }
  static bool Is(lua_State* L, int index) { return lua_istable(L, index); }
  static std::string Name() { return "Rect"; }
};

template <>
struct Stack<Color> {
  static void Push(lua_State* L, Color c) {
    lua_createtable(L, 0, 4);
    detail::SetNumberField(L, "r", c.r);
    detail::SetNumberField(L, "g", c.g);
    detail::SetNumberField(L, "b", c.b);
    detail::SetNumberField(L, "a", c.a);
  }
  static Color Get(lua_State* L, int index) {
    if (!lua_istable(L, index)) throw TypeMismatch::Expected(L, index, Name());
    return {detail::ReadNumberField(L, index, "r", "Color"), detail::ReadNumberField(L, index, "g", "Color"),
            detail::ReadNumberField(L, index, "b", "Color"), detail::ReadNumberField(L, index, "a", "Color")};
  }
  static bool Is(lua_State* L, int index) { return lua_istable(L, index); }
  static std::string Name() { return "Color"; }
};

}  // namespace kestrin::engine::lua
