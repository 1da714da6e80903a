#include "engine/lua/state.h"

#include "engine/lua/stack.h"

namespace kestrin::engine::lua {
namespace {

const char kStateKey = 0;

// package.searchers entry for one C++ searcher (upvalue: the searcher).
int RunSearcher(lua_State* L) {
  auto* searcher = static_cast<State::Searcher*>(lua_touserdata(L, lua_upvalueindex(1)));
  std::string module = Stack<std::string>::Get(L, 1);
  std::optional<State::Chunk> chunk = (*searcher)(module);
  if (!chunk) {
    std::string reason = "\n\tno module '" + module + "' in the script bundles";
    lua_pushlstring(L, reason.data(), reason.size());
    return 1;
  }
  int status = luaL_loadbuffer(L, chunk->bytes.data(), chunk->bytes.size(), ("@" + chunk->name).c_str());
  if (status != LUA_OK) {
    std::string message = lua_tostring(L, -1) ? lua_tostring(L, -1) : "unknown error";
    lua_pop(L, 1);
    throw LuaError("error loading module '" + module + "' from " + chunk->name + ":\n\t" + message);
  }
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
  lua_pushlightuserdata(L, this);
  lua_rawsetp(L, LUA_REGISTRYINDEX, &kStateKey);
}

State::~State() {
  lua_State* L = core_->L;
  core_->L = nullptr;
  core_->current = nullptr;
  lua_close(L);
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
  while (!path.empty()) {
    size_t dot = path.find('.');
    std::string segment(path.substr(0, dot));
    Value next = current.RawGet(segment);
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
  searchers_.clear();
  lua_getglobal(L, "package");
  lua_getfield(L, -1, "searchers");
  lua_rawgeti(L, -1, 1);  // keep preload
  lua_newtable(L);
  lua_insert(L, -2);
  lua_rawseti(L, -2, 1);
  int index = 2;
  for (auto& searcher : searchers) {
    searchers_.push_back(std::make_unique<Searcher>(std::move(searcher)));
    lua_pushlightuserdata(L, searchers_.back().get());
    lua_pushcclosure(L, &Guarded<&RunSearcher>, 1);
    lua_rawseti(L, -2, index++);
  }
  lua_setfield(L, -3, "searchers");
  lua_pop(L, 2);
  // Lua's own path lookups would still name the working directory in messages; empty them.
  lua_getglobal(L, "package");
  lua_pushliteral(L, "");
  lua_setfield(L, -2, "path");
  lua_pushliteral(L, "");
  lua_setfield(L, -2, "cpath");
  lua_pop(L, 1);
}

void State::CollectGarbage() const { lua_gc(core_->L, LUA_GCCOLLECT); }

void State::Tick() {
  lua_gc(core_->L, LUA_GCSTEP, 0);
  ++ticks_;
}

size_t State::MemoryBytes() const {
  return static_cast<size_t>(lua_gc(core_->L, LUA_GCCOUNT)) * 1024 + static_cast<size_t>(lua_gc(core_->L, LUA_GCCOUNTB));
}

}  // namespace kestrin::engine::lua
