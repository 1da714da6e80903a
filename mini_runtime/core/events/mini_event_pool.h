#pragma once
// The mini event pool: subscriptions by command, a queue of events fired from any thread,
// and their dispatch on the main thread.
//
// Each subscription is one node of the command's run in a MiniKestrinMultiDictionary, in
// the order they were made; the node holds one user data and its handler. A dispatch
// walks the run in place and keeps a cursor on the node it calls next; Unsubscribe moves
// the cursors that sit on the node it removes, so handlers may subscribe and unsubscribe
// (themselves included) while a dispatch runs. Cursors belong to the running dispatch, so
// a record dispatched again inside its own dispatch leaves the outer one intact. Handler
// calls are not isolated: an exception ends that event's dispatch and reaches the caller.
//
// Threads: Fire and Clear may be called from any thread; everything else is main-thread
// only. The drain holds the queue's lock for each event from taking it off the queue to
// the end of its dispatch; the lock is re-entrant, so a handler may fire.

#include <algorithm>
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/lua/value.h"
#include "mini_runtime/core/events/mini_event_cmd.h"
#include "mini_runtime/core/events/mini_event_handler.h"
#include "mini_runtime/core/mini_kestrin_exception.h"
#include "mini_runtime/core/mini_kestrin_multi_dictionary.h"
#include "mini_runtime/core/mini_txt.h"

namespace kestrin::mini {

// T has `MiniEventCmd Cmd() const`.
template <class T>
class MiniEventPool {
 public:
  using Handler = MiniKestrinEventHandler<T>;
  using Value = engine::lua::Value;

  struct EventNode {
    Value Sender;
    std::shared_ptr<T> EventParams;
    static EventNode Create(Value sender, std::shared_ptr<T> e) { return EventNode{std::move(sender), std::move(e)}; }
  };

  MiniEventPool() = default;
  MiniEventPool(const MiniEventPool&) = delete;
  MiniEventPool& operator=(const MiniEventPool&) = delete;

  // Adds the pair after the command's other subscriptions. MiniKestrinException
  // "事件处理函数无效。" for a null handler, "不允许事件 '<cmd>' 有重复处理函数。" when Check
  // finds the pair; std::invalid_argument for nil user data.
  void Subscribe(MiniEventCmd cmd, const Value& userData, const Handler& handler) {
    if (Check(cmd, userData, handler))
      throw MiniKestrinException(MiniTxt::FormatWith("不允许事件 '{0}' 有重复处理函数。", MiniEventCmdName(cmd)));
    RequireUserData(userData);
    subscriptions_.Add(cmd, std::make_shared<Subscription>(Subscription{userData, handler}));
  }

  // Removes the earliest subscription of the pair; an absent pair or command: nothing.
  void Unsubscribe(MiniEventCmd cmd, const Value& userData, const Handler& handler) {
    if (!handler) throw MiniKestrinException("事件处理函数无效。");
    auto range = subscriptions_[cmd];
    if (!range.IsValid()) return;
    RequireUserData(userData);
    for (Node* node = range.First(); node != range.Terminal(); node = node->Next()) {
      if (!node->Value()->Holds(userData, handler)) continue;
      // Only the dispatches about to call this very node move on; another node holding an
      // equal pair stays subscribed and is still due.
      for (Cursor* cursor : cursors_)
        if (cursor->next == node) cursor->next = NodeAfter(node);
      subscriptions_.Remove(cmd, node->Value());
      return;
    }
  }

  // Whether the command's earliest subscription of `userData` has `handler`.
  bool Check(MiniEventCmd cmd, const Value& userData, const Handler& handler) const {
    if (!handler) throw MiniKestrinException("事件处理函数无效。");
    auto range = subscriptions_[cmd];
    if (!range.IsValid()) return false;
    RequireUserData(userData);
    for (const auto& subscription : range)
      if (subscription->userData == userData) return subscription->handler == handler;
    return false;
  }

  // Queues the event for the next drain. Any thread. MiniKestrinException "事件参数无效。"
  // for a null record.
  void Fire(Value sender, std::shared_ptr<T> e) {
    if (!e) throw MiniKestrinException("事件参数无效。");
    std::lock_guard lock(mutex_);
    pending_.push_back(EventNode::Create(std::move(sender), std::move(e)));
    pendingCount_.store(pending_.size(), std::memory_order_release);
  }

  // Dispatches the event at once on the calling thread.
  void FireNow(const Value& sender, const std::shared_ptr<T>& e) {
    if (!e) throw MiniKestrinException("事件参数无效。");
    HandleEvent(sender, e);
  }

  // The per-frame drain: every queued event, oldest first, each under the lock, including
  // those handlers queue meanwhile. A handler's exception leaves the drain; the events
  // still queued wait for the next one.
  void Update() {
    while (pendingCount_.load(std::memory_order_acquire) > 0) {
      std::lock_guard lock(mutex_);
      if (pending_.empty()) return;
      EventNode node = std::move(pending_.front());
      pending_.pop_front();
      pendingCount_.store(pending_.size(), std::memory_order_release);
      HandleEvent(node.Sender, node.EventParams);
    }
  }

  // Drops the queued events. Any thread.
  void Clear() {
    std::lock_guard lock(mutex_);
    pending_.clear();
    pendingCount_.store(0, std::memory_order_release);
  }

  // Drops the queued events and every subscription; running dispatches end after the
  // handler they are in.
  void Shutdown() {
    Clear();
    subscriptions_.Clear();
    for (Cursor* cursor : cursors_) cursor->ended = true;
    cursors_.clear();
  }

  int32_t SubscribedEventTypeCount() const { return static_cast<int32_t>(subscriptions_.Count()); }
  int32_t SubscribedEventCount(MiniEventCmd cmd) const { return static_cast<int32_t>(subscriptions_[cmd].Count()); }
  // Read without the lock. Any thread.
  int32_t EventsForFireCount() const { return static_cast<int32_t>(pendingCount_.load(std::memory_order_acquire)); }

 private:
  struct Subscription {
    Value userData;
    Handler handler;
    bool Holds(const Value& data, const Handler& h) const { return userData == data && handler == h; }
  };
  using SubscriptionPtr = std::shared_ptr<Subscription>;
  using Node = MiniKestrinLinkedListNode<SubscriptionPtr>;
  // The node a running dispatch calls next; null for none.
  struct Cursor {
    Node* next = nullptr;
    bool ended = false;
  };

  // Keys of the subscription map cannot be nil, as in a dictionary keyed by object.
  static void RequireUserData(const Value& userData) {
    if (userData.IsNil()) throw std::invalid_argument("Value cannot be null. (Parameter 'key')");
  }
  // The node after `node` in its command's run; null at the run's empty terminal.
  static Node* NodeAfter(Node* node) {
    Node* after = node->Next();
    return after && after->Value() ? after : nullptr;
  }

  void HandleEvent(const Value& sender, const std::shared_ptr<T>& e) {
    auto range = subscriptions_[e->Cmd()];
    if (!range.IsValid()) return;
    Cursor cursor;
    cursors_.push_back(&cursor);
    struct Pop {
      std::vector<Cursor*>& cursors;
      Cursor* cursor;
      ~Pop() {
        auto it = std::find(cursors.begin(), cursors.end(), cursor);
        if (it != cursors.end()) cursors.erase(it);
      }
    } pop{cursors_, &cursor};
    for (Node* node = range.First(); node && node != range.Terminal(); node = cursor.next) {
      cursor.next = NodeAfter(node);
      SubscriptionPtr subscription = node->Value();  // the node may be released during the call
      subscription->handler(sender, subscription->userData, e);
      if (cursor.ended) return;
    }
  }

  MiniKestrinMultiDictionary<MiniEventCmd, SubscriptionPtr> subscriptions_;
  std::vector<Cursor*> cursors_;  // one per running dispatch, innermost last

  std::recursive_mutex mutex_;
  std::deque<EventNode> pending_;
  std::atomic<size_t> pendingCount_{0};
};

}  // namespace kestrin::mini
