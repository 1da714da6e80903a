#pragma once
// The handlers of a client's requests in flight, by id. The table is shared with the
// completions posted to the main thread, which find nothing once a request was aborted
// or the client is gone. Entries are shared, so that a handler that aborts its own
// request from inside itself lives until it returns; they are dropped on the main thread,
// for a handler may hold Lua handles.

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace kestrin::engine::net {

template <class Entry>
class HandlerTable {
 public:
  using Map = std::unordered_map<uint64_t, std::shared_ptr<Entry>>;

  void Add(uint64_t id, std::shared_ptr<Entry> entry) {
    std::lock_guard lock(mutex_);
    entries_.emplace(id, std::move(entry));
  }
  // The entry, still in the table; null when there is none.
  std::shared_ptr<Entry> Find(uint64_t id) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : it->second;
  }
  // The entry, out of the table; null when there is none.
  std::shared_ptr<Entry> Take(uint64_t id) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(id);
    if (it == entries_.end()) return nullptr;
    std::shared_ptr<Entry> entry = std::move(it->second);
    entries_.erase(it);
    return entry;
  }
  // Every entry, out of the table; the caller drops them outside the lock.
  Map TakeAll() {
    Map left;
    std::lock_guard lock(mutex_);
    left.swap(entries_);
    return left;
  }

 private:
  std::mutex mutex_;
  Map entries_;
};

}  // namespace kestrin::engine::net
