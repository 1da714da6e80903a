/*
 * Owns one Lua state through a shared Core and gives C++ handles to its globals, new tables and
 * compiled chunks. Methods that hand out a Lua value push it, copy it into a handle and pop it, so
 * the stack ends as it began. Source text is compiled by Load, and DoString calls the function it
 * returns. SetSearchers rebuilds the list that `require` walks, with RunSearcher as the bridge to
 * the C++ callbacks.
 */
#include "engine/lua/state.h"

#include "engine/lua/stack.h"

namespace kestrin::engine::lua {
namespace {

// Only the address counts, as a registry key that no string or integer key can collide with.
const char kStateKey = 0;

// package.searchers entry for one C++ searcher (upvalue: the searcher).
int RunSearcher(lua_State* L) {
  auto* searcher = static_cast<State::Searcher*>(lua_touserdata(L, lua_upvalueindex(1)));
  std::string module = Stack<std::string>::Get(L, 1);
  std::optional<State::Chunk> chunk = (*searcher)(module);
  // A string result makes `require` go on to the next searcher; it joins these strings into its
  // error when none finds the module.
  if (!chunk) {
    std::string reason = "\n\tno module '" + module + "' in the script bundles";
    lua_pushlstring(L, reason.data(), reason.size());
    return 1;
  }
  // The "@" marks the chunk name as a file name, so "@a/b.lua" appears in messages as a/b.lua.
  int status = luaL_loadbuffer(L, chunk->bytes.data(), chunk->bytes.size(), ("@" + chunk->name).c_str());
  if (status != LUA_OK) {
    std::string message = lua_tostring(L, -1) ? lua_tostring(L, -1) : "unknown error";
    lua_pop(L, 1);
    throw LuaError("error loading module '" + module + "' from " + chunk->name + ":\n\t" + message);
  }
  // The compiled chunk lies below this string: `require` takes the two as the loader and its extra
  // argument.
  lua_pushlstring(L, chunk->name.data(), chunk->name.size());
  return 2;
}

}  // namespace

State::State() : core_(std::make_shared<Core>()) {
  lua_State* L = luaL_newstate();
  if (!L) throw std::bad_alloc();
  core_->L = L;
  *static_cast<Core**>(lua_getextraspace(L)) = core_.get();
  luaL_openlibs(L);
  // From reads this pointer back. Copying is deleted, so the address holds for the life of the
  // State.
  lua_pushlightuserdata(L, this);
  lua_rawsetp(L, LUA_REGISTRYINDEX, &kStateKey);
}

State::~State() {
  lua_State* L = core_->L;
  // Cleared before lua_close, so that code reached from finalizers during the close already sees
  // the state as gone.
  core_->L = nullptr;
  core_->current = nullptr;
  lua_close(L);
  // Handles may keep the Core alive, but references into the closed registry mean nothing any
  // more.
  for (auto& [type, info] : core_->classes) info->metatable = LUA_NOREF;
}

State* State::From(lua_State* L) {
  lua_rawgetp(L, LUA_REGISTRYINDEX, &kStateKey);
  auto* state = static_cast<State*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  return state;
}

Table State::Globals() const {
  lua_State* L = core_->L;
  lua_pushglobaltable(L);
  Table table(Value::FromStack(L, -1));
  lua_pop(L, 1);
  return table;
}

Table State::NewTable() const {
  lua_State* L = core_->L;
  lua_newtable(L);
  Table table(Value::FromStack(L, -1));
  lua_pop(L, 1);
  return table;
}

Table State::Namespace(std::string_view path) const {
  Table current = Globals();
  // "A.B" takes segment "A" and leaves "B"; the next pass finds no dot, takes "B" whole and
  // empties the path.
  while (!path.empty()) {
    size_t dot = path.find('.');
    std::string segment(path.substr(0, dot));
    Value next = current.RawGet(segment);
    // Any value that is not a table, not just nil, is replaced by a new table.
    if (!next.IsTable()) {
      Table created = NewTable();
      current.RawSet(segment, created);
      next = created;
    }
    current = Table(next);
    path = dot == std::string_view::npos ? std::string_view{} : path.substr(dot + 1);
  }
  return current;
}

Function State::Load(std::string_view code, const std::string& chunkName) const {
  lua_State* L = core_->L;
  if (luaL_loadbuffer(L, code.data(), code.size(), chunkName.c_str()) != LUA_OK) {
    std::string message = lua_tostring(L, -1) ? lua_tostring(L, -1) : "unknown error";
    lua_pop(L, 1);
    throw LuaError(message);
  }
  Function function(Value::FromStack(L, -1));
  lua_pop(L, 1);
  return function;
}

std::vector<Value> State::DoString(std::string_view code, const std::string& chunkName) const {
  return Load(code, chunkName).CallMulti();
}

void State::SetSearchers(std::vector<Searcher> searchers) {
  lua_State* L = core_->L;
  int top = lua_gettop(L);
  // The package table as `require` itself finds it, read and written raw: a script may
  // have replaced the global or given the tables metamethods, and nothing here may raise
  // outside a protected call. The registry has no metatable.
  lua_getfield(L, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
  lua_pushliteral(L, LUA_LOADLIBNAME);
  if (!lua_istable(L, -2) || lua_rawget(L, -2) != LUA_TTABLE) {
    lua_settop(L, top);
    throw LuaError("the package library is not loaded");
  }
  int package = lua_gettop(L);
  searchers_.clear();
  lua_newtable(L);
  int list = lua_gettop(L);
  lua_pushliteral(L, "searchers");
  if (lua_rawget(L, package) == LUA_TTABLE) {
    lua_rawgeti(L, -1, 1);  // keep preload
    lua_rawseti(L, list, 1);
  }
  lua_pop(L, 1);
  // The length is 1 when preload was kept, so the first searcher goes to 2; otherwise it goes to
  // 1.
  lua_Integer index = static_cast<lua_Integer>(lua_rawlen(L, list)) + 1;
  for (auto& searcher : searchers) {
    // Allocated one by one, for the closure holds a raw pointer that must survive the vector's
    // growth.
    searchers_.push_back(std::make_unique<Searcher>(std::move(searcher)));
    lua_pushlightuserdata(L, searchers_.back().get());
    lua_pushcclosure(L, &Guarded<&RunSearcher>, 1);
    lua_rawseti(L, list, index++);
  }
  lua_pushliteral(L, "searchers");
  lua_pushvalue(L, list);
  lua_rawset(L, package);
  // Lua's own path lookups would still name the working directory in messages; empty them.
  for (const char* key : {"path", "cpath"}) {
    lua_pushstring(L, key);
    lua_pushliteral(L, "");
    lua_rawset(L, package);
  }
  lua_settop(L, top);
}

void State::CollectGarbage() const { lua_gc(core_->L, LUA_GCCOLLECT); }

void State::Tick() {
  lua_gc(core_->L, LUA_GCSTEP, 0);
  ++ticks_;
}

size_t State::MemoryBytes() const {
  // Lua reports whole KiB and the remaining bytes apart: 3 and 512 give 3 * 1024 + 512 = 3584.
  return static_cast<size_t>(lua_gc(core_->L, LUA_GCCOUNT)) * 1024 +
         static_cast<size_t>(lua_gc(core_->L, LUA_GCCOUNTB));
}

}  // namespace kestrin::engine::lua
