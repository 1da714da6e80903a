#pragma once
// What the template loader asks of the Lua behaviour on an instance's root object: take
// the caller's Lua parameter table, then bind the behaviour (build its Lua instance table,
// create its Lua class, call its Lua "Awake"; a second call does nothing). The Lua
// behaviour implements it; the loader finds it among the root object's components.

#include "engine/lua/value.h"

namespace kestrin::runtime {

class PrefabLuaBehaviour {
 public:
  virtual ~PrefabLuaBehaviour() = default;
  virtual void SetLuaParams(const engine::lua::Table& luaParams) = 0;
  virtual void AwakeAppended(bool isSubLua) = 0;
};

}  // namespace kestrin::runtime
