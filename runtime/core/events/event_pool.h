#pragma once
// The event pool: handlers by command and user data, a queue of events fired from any
// thread, and their dispatch on the main thread.
//
// Handler table: each command has one entry in a KestrinMultiDictionary; the entry is a
// table from user data (compared by Lua raw equality; nil is a key like any other) to
// its handler, one handler per user data, in insertion order.
//
// Dispatch walks a command's entries. Before it calls the handlers of an entry it
// records the entry after it (the dispatch cursor); Unsubscribe moves the cursor of every
// running dispatch past an entry that holds the pair being removed. Within an entry the
// walk goes over a snapshot of the pairs: a pair removed during the walk is skipped, a
// pair added during the walk waits for the next event. Handler calls are not isolated:
// an exception leaves the dispatch at once and reaches its caller.
//
// Threads: Fire (and Clear) may be called from any thread; everything else is main-thread
// only and takes no lock. Update holds the queue's lock while it dispatches the queued
// events, so a thread that fires meanwhile waits until they are dispatched; the lock is
// re-entrant, so a handler may fire on the main thread.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/lua/value.h"
#include "runtime/core/containers/kestrin_multi_dictionary.h"
#include "runtime/core/events/event_cmd.h"
#include "runtime/core/events/kestrin_event_handler.h"
#include "runtime/core/kestrin_exception.h"
#include "runtime/core/log/txt.h"

namespace kestrin::runtime {

// T has `EventCmd Cmd() const`.
template <class T>
class EventPool {
 public:
  using Handler = KestrinEventHandler<T>;
  using Value = engine::lua::Value;

  // One queued event; the queue's slots are reused.
  struct PendingEvent {
    Value Sender;
    std::shared_ptr<T> EventParams;
    void Create(Value sender, std::shared_ptr<T> e) {
      Sender = std::move(sender);
      EventParams = std::move(e);
    }
  };

  EventPool() = default;
  EventPool(const EventPool&) = delete;
  EventPool& operator=(const EventPool&) = delete;

  // Adds `handler` for (cmd, userData). A null handler: KestrinException "事件处理函数无效。";
  // the same pair again: KestrinException "不允许事件 '<command name>' 有重复处理函数。"; user
  // data that already has another handler for the command: std::invalid_argument (one
  // handler per command and user data); NaN user data, which equals nothing and so
  // could never be unsubscribed: std::invalid_argument.
  void Subscribe(EventCmd cmd, const Value& userData, const Handler& handler) {
    if (!handler) throw KestrinException("事件处理函数无效。");
    if (Check(cmd, userData, handler))
      throw KestrinException(Txt::Format("不允许事件 '{0}' 有重复处理函数。", EventCmdName(cmd)));
    auto range = handlers_[cmd];
    if (range.IsValid()) {
      range.First()->Value()->Add(userData, handler);
      return;
    }
    auto table = std::make_shared<HandlerTable>();
    table->Add(userData, handler);
    handlers_.Add(cmd, std::move(table));
  }

  // Removes the pair (userData, handler) of the command; the command's last pair takes
  // the command with it. An absent pair: nothing. A null handler: KestrinException
  // "事件处理函数无效。".
  void Unsubscribe(EventCmd cmd, const Value& userData, const Handler& handler) {
    if (!handler) throw KestrinException("事件处理函数无效。");
    for (Cursor& cursor : cursors_)
      if (cursor.next && cursor.next->Value()->Holds(userData, handler)) cursor.next = EntryAfter(cursor.next);
    auto range = handlers_[cmd];
    if (!range.IsValid()) return;
    for (Entry* entry = range.First(); entry != range.Terminal(); entry = entry->Next()) {
      std::shared_ptr<HandlerTable> table = entry->Value();  // the entry may go below
      if (!table->Holds(userData, handler)) continue;
      table->Remove(userData, dispatchDepth_ > 0 ? &graveyard_ : nullptr);
      if (table->Empty()) handlers_.Remove(cmd, table);
      return;
    }
  }

  // Whether the command's first entry that knows `userData` maps it to `handler`. A null
  // handler: KestrinException "事件处理函数无效。".
  bool Check(EventCmd cmd, const Value& userData, const Handler& handler) const {
    if (!handler) throw KestrinException("事件处理函数无效。");
    auto range = handlers_[cmd];
    if (!range.IsValid()) return false;
    for (const auto& table : range)
      if (const auto* pair = table->Find(userData)) return pair->handler == handler;
    return false;
  }

  // Queues the event for the next Update. Any thread. A null event: KestrinException
  // "事件参数无效。".
  void Fire(Value sender, std::shared_ptr<T> e) {
    if (!e) throw KestrinException("事件参数无效。");
    std::lock_guard lock(mutex_);
    Enqueue(std::move(sender), std::move(e));
  }

  // Dispatches the event at once on the calling thread, without the lock. A null event:
  // KestrinException "事件参数无效。".
  void FireNow(const Value& sender, const std::shared_ptr<T>& e) {
    if (!e) throw KestrinException("事件参数无效。");
    HandleEvent(sender, e);
  }

  // Dispatches the queued events, oldest first, each under the lock, including events
  // that handlers queue meanwhile. When a handler throws, the exception leaves Update and
  // the events still queued wait for the next Update.
  void Update() {
    if (pendingCount_.load(std::memory_order_acquire) == 0) return;
    // One lock for the whole drain: taking it per event cost as much as a dispatch.
    std::lock_guard lock(mutex_);
    while (pendingCount_.load(std::memory_order_relaxed) != 0) {
      Prefetch();
      PendingEvent event = Dequeue();
      HandleEvent(event.Sender, event.EventParams);
    }
  }

  // Drops the queued events. Any thread.
  void Clear() {
    std::lock_guard lock(mutex_);
    while (pendingCount_.load(std::memory_order_relaxed) != 0) Dequeue();
  }

  // Drops the queued events and every handler; running dispatches end with the entry
  // they are in, whose remaining handlers are skipped.
  void Shutdown() {
    Clear();
    for (const auto& [cmd, range] : handlers_)
      for (const auto& table : range) table->RemoveAll(dispatchDepth_ > 0 ? &graveyard_ : nullptr);
    handlers_.Clear();
    for (Cursor& cursor : cursors_) cursor.next = nullptr;
  }

  // Commands with an entry.
  size_t SubscribedEventTypeCount() const { return handlers_.Count(); }
  // Entries of the command: 1 while it has handlers, else 0.
  size_t SubscribedEventCount(EventCmd cmd) const { return handlers_[cmd].Count(); }
  // Events queued and not yet dispatched. Any thread.
  size_t EventsForFireCount() const { return pendingCount_.load(std::memory_order_acquire); }

 private:
  // One command entry: user data to handler, in insertion order.
  class HandlerTable {
   public:
    // Pairs live on the heap so that a dispatch's snapshot may point at them; the fields
    // a dispatch reads come first.
    struct Pair {
      bool removed = false;  // taken out while a dispatch may still hold it
      Handler handler;
      Value userData;
    };
    using Pairs = std::vector<std::unique_ptr<Pair>>;

    const Pairs& pairs() const { return pairs_; }
    bool Empty() const { return pairs_.empty(); }
    const Pair* Find(const Value& userData) const {
      auto it = index_.find(userData);
      return it == index_.end() ? nullptr : it->second;
    }
    bool Holds(const Value& userData, const Handler& handler) const {
      const Pair* pair = Find(userData);
      return pair && pair->handler == handler;
    }
    void Add(const Value& userData, const Handler& handler) {
      if (userData.IsNumber() && !userData.IsInteger() && std::isnan(*userData.AsNumber()))
        throw std::invalid_argument("user data NaN cannot key an event handler");
      if (index_.contains(userData))
        throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                    userData.ToDisplayString());
      pairs_.push_back(std::make_unique<Pair>(Pair{false, handler, userData}));
      index_.emplace(userData, pairs_.back().get());
    }
    // With a graveyard (a dispatch is running), the pair moves there, marked removed, so
    // that the dispatch's snapshot stays valid; otherwise it is destroyed.
    void Remove(const Value& userData, Pairs* graveyard) {
      auto it = index_.find(userData);
      if (it == index_.end()) return;
      Pair* pair = it->second;
      index_.erase(it);
      auto position = std::find_if(pairs_.begin(), pairs_.end(), [pair](const auto& p) { return p.get() == pair; });
      Retire(std::move(*position), graveyard);
      pairs_.erase(position);
    }
    void RemoveAll(Pairs* graveyard) {
      index_.clear();
      for (auto& pair : pairs_) Retire(std::move(pair), graveyard);
      pairs_.clear();
    }

   private:
    static void Retire(std::unique_ptr<Pair> pair, Pairs* graveyard) {
      pair->removed = true;
      if (graveyard) graveyard->push_back(std::move(pair));
    }

    Pairs pairs_;  // in insertion order
    std::unordered_map<Value, Pair*> index_;
  };
  using Entry = KestrinLinkedListNode<std::shared_ptr<HandlerTable>>;
  using Pair = typename HandlerTable::Pair;

  // The entry a running dispatch visits next; null for none.
  struct Cursor {
    Entry* next = nullptr;
  };

  // A running dispatch: its cursor and its part of the snapshot buffer. Retired pairs
  // are destroyed when the outermost dispatch ends.
  class DispatchScope {
   public:
    explicit DispatchScope(EventPool& pool)
        : pool_(pool), cursor_(pool.cursors_.size()), snapshotBase_(pool.snapshot_.size()) {
      pool_.cursors_.emplace_back();
      ++pool_.dispatchDepth_;
    }
    ~DispatchScope() {
      pool_.snapshot_.resize(snapshotBase_);
      pool_.cursors_.pop_back();
      if (--pool_.dispatchDepth_ == 0) pool_.graveyard_.clear();
    }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;
    Entry*& next() { return pool_.cursors_[cursor_].next; }

   private:
    EventPool& pool_;
    size_t cursor_;
    size_t snapshotBase_;
  };

  // The entry after `entry` in its command's range; null at the range's sentinel.
  static Entry* EntryAfter(Entry* entry) {
    Entry* after = entry->Next();
    return after && after->Value() ? after : nullptr;
  }

  void HandleEvent(const Value& sender, const std::shared_ptr<T>& e) {
    auto range = handlers_[e->Cmd()];
    if (!range.IsValid()) return;  // nobody listens: dropped silently
    DispatchScope scope(*this);
    for (Entry* entry = range.First(); entry; entry = scope.next()) {
      scope.next() = EntryAfter(entry);
      size_t begin = snapshot_.size();
      for (const auto& pair : entry->Value()->pairs()) snapshot_.push_back(pair.get());
      size_t end = snapshot_.size();
      for (size_t i = begin; i < end; ++i) {
        const Pair* pair = snapshot_[i];
        if (!pair->removed) pair->handler(sender, pair->userData, e);
      }
      snapshot_.resize(begin);
    }
  }

  // A ring of reused slots; its capacity is a power of two. Callers hold mutex_.
  void Enqueue(Value sender, std::shared_ptr<T> e) {
    size_t count = pendingCount_.load(std::memory_order_relaxed);
    if (count == ring_.size()) {
      std::vector<PendingEvent> grown(ring_.empty() ? 64 : ring_.size() * 2);
      for (size_t i = 0; i < count; ++i) grown[i] = std::move(ring_[(head_ + i) & (ring_.size() - 1)]);
      ring_ = std::move(grown);
      head_ = 0;
    }
    ring_[(head_ + count) & (ring_.size() - 1)].Create(std::move(sender), std::move(e));
    pendingCount_.store(count + 1, std::memory_order_release);
  }
  // Queued events were mostly written by other cores: start fetching the slots a few
  // events ahead, and the event objects of nearer ones, whose slots have arrived by then,
  // while this one is dispatched. Prefetches are hints: a stale slot does no harm.
  void Prefetch() const {
    constexpr size_t kSlotsAhead = 4, kEventsAhead = 2;
    const size_t mask = ring_.size() - 1;
    const auto* slot = reinterpret_cast<const char*>(&ring_[(head_ + kSlotsAhead) & mask]);
    __builtin_prefetch(slot);
    __builtin_prefetch(slot + sizeof(PendingEvent) - 1);
    const auto* e = reinterpret_cast<const char*>(ring_[(head_ + kEventsAhead) & mask].EventParams.get());
    if (e) {
      __builtin_prefetch(e - 2 * sizeof(void*));  // the reference counts, just before it
      __builtin_prefetch(e + sizeof(T) - 1);
    }
  }
  // The slot is left moved from: it keeps nothing alive.
  PendingEvent Dequeue() {
    PendingEvent& slot = ring_[head_];
    PendingEvent event{std::move(slot.Sender), std::move(slot.EventParams)};
    head_ = (head_ + 1) & (ring_.size() - 1);
    // Every change of the count happens under mutex_: no read-modify-write is needed.
    pendingCount_.store(pendingCount_.load(std::memory_order_relaxed) - 1, std::memory_order_release);
    return event;
  }

  KestrinMultiDictionary<EventCmd, std::shared_ptr<HandlerTable>> handlers_;
  std::vector<Cursor> cursors_;        // one per running dispatch, innermost last
  std::vector<const Pair*> snapshot_;  // pairs of the entries being walked
  typename HandlerTable::Pairs graveyard_;
  int dispatchDepth_ = 0;

  std::recursive_mutex mutex_;
  std::vector<PendingEvent> ring_;
  size_t head_ = 0;
  std::atomic<size_t> pendingCount_{0};
};

}  // namespace kestrin::runtime
