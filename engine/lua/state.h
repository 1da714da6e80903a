#pragma once
// A Lua 5.4 state with the standard libraries, the framework's handles and the binding
// registry. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/lua/core.h"
#include "engine/lua/value.h"

namespace kestrin::engine::lua {

class State {
 public:
  State();
  // Closes the state; handles that outlive it read as nil and release nothing.
  ~State();
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  lua_State* L() const { return core_->L; }
  const std::shared_ptr<Core>& core() const { return core_; }
  static State* From(lua_State* L);

  Table Globals() const;
  Table NewTable() const;
  // The nested table at a dotted path of the globals, created as needed ("Kestrin.Runtime").
  // The empty path is the globals table.
  Table Namespace(std::string_view path) const;

  // Compiles a chunk; LuaError with Lua's message on a syntax error.
  Function Load(std::string_view code, const std::string& chunkName) const;
  // Compiles and runs a chunk and returns its results; LuaError on failure.
  std::vector<Value> DoString(std::string_view code, const std::string& chunkName = "=chunk") const;

  // A module source: the chunk's bytes and its name for messages, or nullopt when the
  // module is not found there.
  struct Chunk {
    std::string bytes;
    std::string name;
  };
  using Searcher = std::function<std::optional<Chunk>(const std::string& module)>;
  // package.searchers becomes exactly: preload, then the given searchers in order.
  // Lua's own file and native-library searchers are gone, so `require` reads nothing
  // from the working directory or from native libraries.
  // Every searcher added before goes with the old list.
  void SetSearchers(std::vector<Searcher> searchers);
  // Appends one searcher behind those already there, so that every earlier one is asked
  // first. The id names it for RemoveSearcher and is never 0.
  int AddSearcher(Searcher searcher);
  // Takes the searcher of that id out of the list; false when it is not there (removed
  // already, or dropped by SetSearchers).
  bool RemoveSearcher(int id);

  // A full garbage collection.
  void CollectGarbage() const;
  // The host's periodic housekeeping: one step of the incremental collector, so that the
  // garbage of a long run is reclaimed a little at a time. Counted, so that the host's
  // pacing of it can be observed.
  void Tick();
  uint64_t TickCount() const { return ticks_; }
  size_t MemoryBytes() const;

  // The reference of every class bound so far, in binding order.
  const std::vector<ClassDoc>& Docs() const { return core_->docs; }
  void AddDoc(ClassDoc doc) { core_->docs.push_back(std::move(doc)); }

 private:
  std::shared_ptr<Core> core_;
  // Pushes package.searchers (raw) and returns its index; LuaError without the library.
  int PushSearcherList() const;
  // Appends a searcher; `reportsMissing` makes it the one that names a module not found.
  int AddSearcherEntry(Searcher searcher, bool reportsMissing);

  struct Entry {
    int id;
    std::unique_ptr<Searcher> searcher;
  };
  std::vector<Entry> searchers_;
  int nextSearcherId_ = 1;
  uint64_t ticks_ = 0;
};

}  // namespace kestrin::engine::lua
