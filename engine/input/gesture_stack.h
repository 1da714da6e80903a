#pragma once
// A gesture in Lua: a table of its fields, made at each call (scripts only read it).

#include "engine/input/gesture_driver.h"
#include "engine/lua/math_stack.h"

namespace kestrin::engine::lua {

template <>
struct Stack<Gesture> {
  static void Push(lua_State* L, const Gesture& g) {
    lua_createtable(L, 0, 9);
    lua_pushinteger(L, g.fingerIndex);
    lua_setfield(L, -2, "fingerIndex");
    lua_pushinteger(L, g.touchCount);
    lua_setfield(L, -2, "touchCount");
    Stack<Vec2>::Push(L, g.position);
    lua_setfield(L, -2, "position");
    Stack<Vec2>::Push(L, g.startPosition);
    lua_setfield(L, -2, "startPosition");
    Stack<Vec2>::Push(L, g.deltaPosition);
    lua_setfield(L, -2, "deltaPosition");
    lua_pushnumber(L, g.actionTime);
    lua_setfield(L, -2, "actionTime");
    lua_pushnumber(L, g.deltaPinch);
    lua_setfield(L, -2, "deltaPinch");
    lua_pushboolean(L, g.isOverUI);
    lua_setfield(L, -2, "isOverUI");
    PushObject(L, g.pickedObject.Get());
    lua_setfield(L, -2, "pickedObject");
  }
  static bool Is(lua_State* L, int index) { return lua_istable(L, index); }
  static std::string Name() { return "Gesture"; }
};

}  // namespace kestrin::engine::lua
