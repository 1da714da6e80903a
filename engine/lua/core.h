#pragma once
// Internals shared by a Lua state and the handles that point into it. Lua is built as C
// here: a Lua error unwinds with longjmp, which skips C++ destructors. So no Lua API
// call that can raise (other than by running out of memory) is made while C++ objects
// are alive; errors cross into C++ only through protected calls, and C++ exceptions
// cross into Lua only at the outermost frame of a bound function.

#include <lua.hpp>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"

namespace kestrin::engine::lua {

// A Lua error seen from C++: a failed protected call, a bad argument, a bad result.
class LuaError : public std::runtime_error {
 public:
  explicit LuaError(const std::string& message, std::string traceback = {})
      : std::runtime_error(message), traceback_(std::move(traceback)) {}
  const std::string& traceback() const { return traceback_; }

 private:
  std::string traceback_;
};

struct ClassInfo;

// One entry of the generated reference of the Lua interface.
struct MemberDoc {
  std::string kind;  // "method", "static method", "property", "static property", "constant", "enum"
  std::string name;
  std::string signature;  // "(string message) -> nil", "number (read, write)"
};
struct ClassDoc {
  std::string luaName;
  std::string base;
  std::vector<MemberDoc> members;
};

struct Core : std::enable_shared_from_this<Core> {
  lua_State* L = nullptr;        // null once the state is closed
  lua_State* current = nullptr;  // the thread running a bound function, if any
  std::unordered_map<std::type_index, std::unique_ptr<ClassInfo>> classes;
  // The same classes by a process-wide number per C++ type (detail::ClassSlot), filled as
  // they are looked up: pushing a bound object happens on every call into Lua, and
  // hashing the type's name each time showed in a frame's profile.
  std::vector<const ClassInfo*> classBySlot;
  std::unordered_map<const TypeInfo*, ClassInfo*> byEngineType;
  std::vector<ClassDoc> docs;

  lua_State* Active() const { return current ? current : L; }
  static Core& Of(lua_State* L) { return **static_cast<Core**>(lua_getextraspace(L)); }
};

// The description of a bound C++ class.
struct ClassInfo {
  std::string luaName;
  const ClassInfo* base = nullptr;
  void* (*toBase)(void*) = nullptr;        // this class's pointer as its base's
  const TypeInfo* engineType = nullptr;    // engine objects only
  void* (*fromObject)(Object*) = nullptr;  // engine objects only
  int metatable = LUA_NOREF;               // registry reference
  int methods = LUA_NOREF, getters = LUA_NOREF, setters = LUA_NOREF;
  size_t docIndex = 0;
};

// The userdata behind every bound C++ object in Lua.
struct Box {
  static constexpr unsigned kMagic = 0x4b455354;  // tells our userdata from others'
  unsigned magic = kMagic;
  void* ptr = nullptr;  // as `cls`'s pointer type
  const ClassInfo* cls = nullptr;
  std::shared_ptr<LifeToken> token;  // engine objects: read as destroyed when cleared
  std::shared_ptr<void> owner;       // shared objects: kept alive while Lua holds them
};

// A registry reference shared by copies of a handle; released on the main state.
struct RefSlot {
  std::shared_ptr<Core> core;
  int ref = LUA_NOREF;
  RefSlot(std::shared_ptr<Core> c, int r) : core(std::move(c)), ref(r) {}
  RefSlot(const RefSlot&) = delete;
  RefSlot& operator=(const RefSlot&) = delete;
  ~RefSlot() {
    if (core->L && ref != LUA_NOREF) luaL_unref(core->L, LUA_REGISTRYINDEX, ref);
  }
};

// The box at `index`, or null when the value is not one of ours.
inline Box* ToBox(lua_State* L, int index) {
  if (lua_type(L, index) != LUA_TUSERDATA || lua_rawlen(L, index) != sizeof(Box)) return nullptr;
  auto* box = static_cast<Box*>(lua_touserdata(L, index));
  return box->magic == Box::kMagic ? box : nullptr;
}

// Runs `body` with the error rule above: an exception becomes a Lua error raised by the
// caller (Raise) after `body` has returned. Returns the result count, or -1.
int RunGuarded(lua_State* L, int (*body)(lua_State*));
// Pushes the message kept by the last failed RunGuarded on this thread.
void PushGuardedError(lua_State* L);

// The lua_CFunction form of a guarded body.
template <int (*Body)(lua_State*)>
int Guarded(lua_State* L) {
  int results = RunGuarded(L, Body);
  if (results < 0) {
    PushGuardedError(L);
    return lua_error(L);
  }
  return results;
}

}  // namespace kestrin::engine::lua
