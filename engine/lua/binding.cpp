/*
 * Turns C++ function records into Lua closures and registered classes into Lua tables. A call goes
 * from the closure's upvalue to the record, through Invoke, which puts the function's name on
 * errors. FinishClass drains a PendingClass: instance members go into registry tables that the
 * instance metatable's closures search, statics and constants into a class table at the dotted
 * name. A base class must be finished before a class that derives from it, because its member
 * tables are copied, not linked.
 */
#include "engine/lua/binding.h"

#include <atomic>
#include <cstdio>

namespace kestrin::engine::lua::detail {
namespace {

// Userdata upvalue that owns a record.
struct RecordHolder {
  // Raw because Lua frees the userdata block without running C++ destructors; CollectRecord
  // deletes the record.
  FunctionRecord* record;
};

int CollectRecord(lua_State* L) {
  auto* holder = static_cast<RecordHolder*>(lua_touserdata(L, 1));
  std::unique_ptr<FunctionRecord> owned(holder->record);  // deleted here
  holder->record = nullptr;
  return 0;
}

void PushHolder(lua_State* L, std::unique_ptr<FunctionRecord> record) {
  auto* holder = static_cast<RecordHolder*>(lua_newuserdatauv(L, sizeof(RecordHolder), 0));
  holder->record = record.release();
  if (luaL_newmetatable(L, "kestrin.record")) {
    lua_pushcfunction(L, CollectRecord);
    lua_setfield(L, -2, "__gc");
  }
  lua_setmetatable(L, -2);
}

// The message of an exception that escapes `record`, naming the function unless it does
// so already (bad arguments, a bad or destroyed self, no matching form).
std::string NamedMessage(const FunctionRecord& record, const std::string& message) {
  // With the name "Body.Move", "out of range" becomes "Body.Move: out of range", while a text that
  // holds "Body.Move" anywhere stays as it is.
  if (message.starts_with("bad argument") || message.starts_with("bad self") ||
      message.find(record.name) != std::string::npos)
    return message;
  return record.name + ": " + message;
}

// Runs a record so that its errors name it. A script's own error, raised by a Lua function
// the record called, passes as it is: the script named the place itself.
int Invoke(lua_State* L, FunctionRecord& record) {
  try {
    return record.invoke(L, record);
  } catch (const LuaError& e) {
    if (!e.traceback().empty()) throw;
    throw LuaError(NamedMessage(record, e.what()));
  } catch (const std::exception& e) {
    throw LuaError(NamedMessage(record, e.what()));
  } catch (...) {
    throw LuaError(NamedMessage(record, "unknown C++ exception"));
  }
}

int CallOne(lua_State* L) {
  auto* holder = static_cast<RecordHolder*>(lua_touserdata(L, lua_upvalueindex(1)));
  return Invoke(L, *holder->record);
}

// Upvalue 1 is the number of forms and the records follow, so form i sits at i + 2. The first form
// that matches runs, in order of registration: a broad form placed early hides a narrower one
// after it.
int CallOverloads(lua_State* L) {
  int count = static_cast<int>(lua_tointeger(L, lua_upvalueindex(1)));
  for (int i = 0; i < count; ++i) {
    auto* holder = static_cast<RecordHolder*>(lua_touserdata(L, lua_upvalueindex(i + 2)));
    if (holder->record->matches(L, *holder->record)) return Invoke(L, *holder->record);
  }
  auto* first = static_cast<RecordHolder*>(lua_touserdata(L, lua_upvalueindex(2)));
  std::string message = "no form of '" + first->record->name + "' takes these arguments; its forms are:";
  for (int i = 0; i < count; ++i)
    message += " " + static_cast<RecordHolder*>(lua_touserdata(L, lua_upvalueindex(i + 2)))->record->signature;
  throw LuaError(message);
}

// Instance __index (upvalues: methods, getters). Plain C: errors propagate as Lua's own.
int InstanceIndex(lua_State* L) {
  lua_pushvalue(L, 2);
  // Methods are looked up before getters, so a method hides a getter of the same name. The raw
  // lookup keeps metamethods out.
  if (lua_rawget(L, lua_upvalueindex(1)) != LUA_TNIL) return 1;
  lua_pop(L, 1);
  lua_pushvalue(L, 2);
  if (lua_rawget(L, lua_upvalueindex(2)) != LUA_TNIL) {
    lua_pushvalue(L, 1);
    lua_call(L, 1, 1);
    return 1;
  }
  return 0;
}

// Instance __newindex (upvalues: setters, class name).
int InstanceNewIndex(lua_State* L) {
  lua_pushvalue(L, 2);
  if (lua_rawget(L, lua_upvalueindex(1)) != LUA_TNIL) {
    lua_pushvalue(L, 1);
    lua_pushvalue(L, 3);
    lua_call(L, 2, 0);
    return 0;
  }
  // An unknown name reads as nil in InstanceIndex but raises here, and so does a property that has
  // a getter and no setter.
  return luaL_error(L, "cannot set '%s' of %s: no such writable member", luaL_tolstring(L, 2, nullptr),
                    lua_tostring(L, lua_upvalueindex(2)));
}

// Class-table __index (upvalue: static getters).
int StaticIndex(lua_State* L) {
  // Lua comes here only for names the class table itself lacks, so statics and constants stored in
  // it are found first. A static getter takes no arguments.
  lua_pushvalue(L, 2);
  if (lua_rawget(L, lua_upvalueindex(1)) != LUA_TNIL) {
    lua_call(L, 0, 1);
    return 1;
  }
  return 0;
}

// Class-table __newindex (upvalues: static setters, class name).
int StaticNewIndex(lua_State* L) {
  lua_pushvalue(L, 2);
  if (lua_rawget(L, lua_upvalueindex(1)) != LUA_TNIL) {
    lua_pushvalue(L, 3);
    lua_call(L, 1, 0);
    return 0;
  }
  return luaL_error(L, "cannot set '%s' of %s: no such writable static member", luaL_tolstring(L, 2, nullptr),
                    lua_tostring(L, lua_upvalueindex(2)));
}

// The userdata may live on after this: a script can call it (through the debug library)
// or a finalizer of another object can resurrect it. So the box is emptied and unmarked,
// never left destroyed yet readable: ToBox refuses it from now on.
int BoxGc(lua_State* L) {
  if (Box* box = ToBox(L, 1)) {
    box->magic = 0;
    box->ptr = nullptr;
    box->cls = nullptr;
    // Lua runs no C++ destructors on userdata, so what the box holds must be let go by hand.
    box->token.reset();
    box->owner.reset();
  }
  return 0;
}

// Boxes with a token are equal when they share it, so a box with a token never equals one without.
// When neither has one, the owners decide. A userdata that ToBox refuses equals nothing.
int BoxEq(lua_State* L) {
  Box* a = ToBox(L, 1);
  Box* b = ToBox(L, 2);
  if (!a || !b) {
    lua_pushboolean(L, 0);
  } else if (a->token || b->token) {
    lua_pushboolean(L, a->token == b->token);
  } else {
    lua_pushboolean(L, a->owner == b->owner);
  }
  return 1;
}

int BoxToString(lua_State* L) {
  Box* box = ToBox(L, 1);
  if (!box) return 0;
  if (box->token && !box->token->object)
    lua_pushfstring(L, "%s (destroyed)", box->cls->luaName.c_str());
  else
    lua_pushfstring(L, "%s: %p", box->cls->luaName.c_str(), box->ptr);
  return 1;
}

void CopyMissing(lua_State* L, int from, int to) {
  // The pushes below shift relative indexes; FinishClass passes -2 and -1, which would soon name
  // other slots.
  from = lua_absindex(L, from);
  to = lua_absindex(L, to);
  lua_pushnil(L);
  while (lua_next(L, from) != 0) {
    lua_pushvalue(L, -2);
    // A name already in `to` stays, which is how a derived class overrides its base. Only `to` is
    // written, so the walk over `from` stays valid.
    if (lua_rawget(L, to) == LUA_TNIL) {
      lua_pop(L, 1);
      lua_pushvalue(L, -2);
      lua_pushvalue(L, -2);
      lua_rawset(L, to);
    } else {
      lua_pop(L, 1);
    }
    lua_pop(L, 1);
  }
}

int NewRefTable(lua_State* L) {
  lua_newtable(L);
  return luaL_ref(L, LUA_REGISTRYINDEX);
}

}  // namespace

void PushRecords(lua_State* L, std::vector<std::unique_ptr<FunctionRecord>> records) {
  if (records.size() == 1) {
    PushHolder(L, std::move(records.front()));
    lua_pushcclosure(L, &Guarded<&CallOne>, 1);
    return;
  }
  // Moving the records out leaves the vector's size unchanged. Three forms take four upvalues; Lua
  // allows 255 in one closure.
  lua_pushinteger(L, static_cast<lua_Integer>(records.size()));
  for (auto& record : records) PushHolder(L, std::move(record));
  lua_pushcclosure(L, &Guarded<&CallOverloads>, static_cast<int>(records.size()) + 1);
}

void* ReadSelf(lua_State* L, const FunctionRecord& record) {
  Box* box = ToBox(L, 1);
  if (box && box->token && !box->token->object)
    throw LuaError("'" + record.name + "' called on a destroyed " + box->cls->luaName);
  void* pointer = box ? (box->cls == record.self ? box->ptr : CastBox(box, record.self)) : nullptr;
  if (!pointer) {
    // Calling obj.Move() instead of obj:Move() without arguments leaves slot 1 empty, and the
    // message then says "got no value".
    std::string got = box ? box->cls->luaName : luaL_typename(L, 1);
    throw LuaError("bad self to '" + record.name + "' (" + record.self->luaName + " expected, got " + got +
                   "; call it with ':')");
  }
  return pointer;
}

// Gathers the forms of one name in one list entry. The list keeps the order of first use, and the
// order within an entry is the order in which CallOverloads tries them.
void PendingClass::AddTo(std::vector<std::pair<std::string, std::vector<std::unique_ptr<FunctionRecord>>>>& list,
                         std::string name, std::unique_ptr<FunctionRecord> record) {
  for (auto& [existing, records] : list)
    if (existing == name) {
      records.push_back(std::move(record));
      return;
    }
  list.emplace_back(std::move(name), std::vector<std::unique_ptr<FunctionRecord>>{});
  list.back().second.push_back(std::move(record));
}

// Numbers are unique across the process, whichever Core uses them. Uniqueness is all that counts,
// so relaxed order is enough.
size_t NewClassSlot() {
  static std::atomic<size_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

const ClassInfo* FindClassBySlot(Core& core, std::type_index type, size_t slot) {
  auto it = core.classes.find(type);
  // A miss is not stored, so a class registered later is still found.
  if (it == core.classes.end()) return nullptr;
  if (slot >= core.classBySlot.size()) core.classBySlot.resize(slot + 1, nullptr);
  core.classBySlot[slot] = it->second.get();
  return it->second.get();
}

ClassInfo* RegisterClass(lua_State* L, std::type_index type, std::string luaName) {
  Core& core = Core::Of(L);
  auto& slot = core.classes[type];
  // A type registered again keeps its ClassInfo, so pointers to it, such as those in
  // `classBySlot`, stay valid.
  if (!slot) slot = std::make_unique<ClassInfo>();
  slot->luaName = std::move(luaName);
  return slot.get();
}

void FinishClass(lua_State* L, PendingClass& pending) {
  ClassInfo& info = *pending.info;
  int top = lua_gettop(L);
  info.methods = NewRefTable(L);
  info.getters = NewRefTable(L);
  info.setters = NewRefTable(L);
  auto fill = [L](int ref, auto& entries) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    for (auto& [name, records] : entries) {
      if constexpr (std::is_same_v<std::decay_t<decltype(records)>, std::unique_ptr<FunctionRecord>>) {
        std::vector<std::unique_ptr<FunctionRecord>> one;
        one.push_back(std::move(records));
        PushRecords(L, std::move(one));
      } else {
        PushRecords(L, std::move(records));
      }
      lua_setfield(L, -2, name.c_str());
    }
    lua_pop(L, 1);
  };
  fill(info.methods, pending.methods);
  fill(info.getters, pending.getters);
  fill(info.setters, pending.setters);
  if (pending.base) {
    // Runs after the class's own members are in, so CopyMissing lets them win. Statics and
    // constants are not copied from the base.
    for (auto [mine, theirs] :
         {std::pair{info.methods, pending.base->methods}, std::pair{info.getters, pending.base->getters},
          std::pair{info.setters, pending.base->setters}}) {
      lua_rawgeti(L, LUA_REGISTRYINDEX, theirs);
      lua_rawgeti(L, LUA_REGISTRYINDEX, mine);
      CopyMissing(L, -2, -1);
      lua_pop(L, 2);
    }
  }

  // The instance metatable.
  lua_newtable(L);
  lua_pushstring(L, info.luaName.c_str());
  lua_setfield(L, -2, "__name");
  lua_rawgeti(L, LUA_REGISTRYINDEX, info.methods);
  lua_rawgeti(L, LUA_REGISTRYINDEX, info.getters);
  lua_pushcclosure(L, InstanceIndex, 2);
  lua_setfield(L, -2, "__index");
  lua_rawgeti(L, LUA_REGISTRYINDEX, info.setters);
  lua_pushstring(L, info.luaName.c_str());
  lua_pushcclosure(L, InstanceNewIndex, 2);
  lua_setfield(L, -2, "__newindex");
  lua_pushcfunction(L, BoxGc);
  lua_setfield(L, -2, "__gc");
  lua_pushcfunction(L, BoxEq);
  lua_setfield(L, -2, "__eq");
  lua_pushcfunction(L, BoxToString);
  lua_setfield(L, -2, "__tostring");
  lua_pushboolean(L, 0);  // getmetatable(obj) gives false: scripts cannot reach __gc
  lua_setfield(L, -2, "__metatable");
  // Set when the class was finished before; userdata that carry the old metatable keep it alive.
  if (info.metatable != LUA_NOREF) luaL_unref(L, LUA_REGISTRYINDEX, info.metatable);
  info.metatable = luaL_ref(L, LUA_REGISTRYINDEX);

  // The class table at its dotted path.
  State* state = State::From(L);
  // "Game.World.Body" gives the namespace "Game.World" and the short name "Body".
  size_t dot = pending.luaName.rfind('.');
  Table ns = state->Namespace(dot == std::string::npos ? "" : pending.luaName.substr(0, dot));
  std::string shortName = dot == std::string::npos ? pending.luaName : pending.luaName.substr(dot + 1);
  Value existing = ns.RawGet(shortName);
  // A table already at this name is extended rather than replaced, so its entries of other names
  // stay.
  Table classTable = existing.IsTable() ? Table(existing) : state->NewTable();
  classTable.Push(L);
  int classIndex = lua_gettop(L);
  // lua_setfield honours metamethods: on a new table these entries go in before the metatable is
  // set, or StaticNewIndex would refuse them.
  for (auto& [name, records] : pending.statics) {
    PushRecords(L, std::move(records));
    lua_setfield(L, classIndex, name.c_str());
  }
  for (auto& [name, value] : pending.constants) {
    value.Push(L);
    lua_setfield(L, classIndex, name.c_str());
  }
  lua_newtable(L);  // class metatable
  lua_newtable(L);  // static getters
  for (auto& [name, record] : pending.staticGetters) {
    std::vector<std::unique_ptr<FunctionRecord>> one;
    one.push_back(std::move(record));
    PushRecords(L, std::move(one));
    lua_setfield(L, -2, name.c_str());
  }
  lua_pushcclosure(L, StaticIndex, 1);
  lua_setfield(L, -2, "__index");
  lua_newtable(L);  // static setters
  for (auto& [name, record] : pending.staticSetters) {
    std::vector<std::unique_ptr<FunctionRecord>> one;
    one.push_back(std::move(record));
    PushRecords(L, std::move(one));
    lua_setfield(L, -2, name.c_str());
  }
  lua_pushstring(L, pending.luaName.c_str());
  lua_pushcclosure(L, StaticNewIndex, 2);
  lua_setfield(L, -2, "__newindex");
  lua_setmetatable(L, classIndex);
  lua_settop(L, top);
  ns.RawSet(shortName, classTable);

  // Read before AddDoc, so that with 4 docs present the index is 4.
  info.docIndex = state->Docs().size();
  state->AddDoc(std::move(pending.doc));
}

}  // namespace kestrin::engine::lua::detail
