#pragma once
// A dictionary of several values per key. All values live in one KestrinLinkedList: the
// values of a key are consecutive nodes in insertion order, followed by a sentinel node
// holding TValue(); the key table maps the key to the range (first value, sentinel). A
// key with no values is not in the table. Keys iterate in the order they were first
// added (a key removed and added again goes last). Not thread-safe.

#include <cstddef>
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>

#include "runtime/core/containers/kestrin_linked_list.h"
#include "runtime/core/containers/kestrin_linked_list_range.h"

namespace kestrin::runtime {

template <class TKey, class TValue, class Hash = std::hash<TKey>>
class KestrinMultiDictionary {
 public:
  using Range = KestrinLinkedListRange<TValue>;
  using Entry = std::pair<const TKey, Range>;

  KestrinMultiDictionary() = default;
  KestrinMultiDictionary(const KestrinMultiDictionary&) = delete;
  KestrinMultiDictionary& operator=(const KestrinMultiDictionary&) = delete;

  // Number of keys.
  size_t Count() const { return index_.size(); }
  // The key's range; a range that is not valid when the key has no values.
  Range operator[](const TKey& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? Range() : it->second->second;
  }
  bool Contains(const TKey& key) const { return index_.contains(key); }
  bool Contains(const TKey& key, const TValue& value) const { return (*this)[key].Contains(value); }
  bool TryGetValue(const TKey& key, Range& range) const {
    range = (*this)[key];
    return range.IsValid();
  }

  // Appends `value` to the key's values.
  void Add(const TKey& key, TValue value) {
    auto it = index_.find(key);
    if (it != index_.end()) {
      values_.AddBefore(it->second->second.Terminal(), std::move(value));
      return;
    }
    auto* first = values_.AddLast(std::move(value));
    auto* sentinel = values_.AddLast(TValue());
    keys_.emplace_back(key, Range(first, sentinel));
    index_.emplace(key, std::prev(keys_.end()));
  }

  // Removes the key's first value equal to `value`, and the key with its last value.
  // False when the key has no such value.
  bool Remove(const TKey& key, const TValue& value) {
    auto it = index_.find(key);
    if (it == index_.end()) return false;
    Range& range = it->second->second;
    for (auto* node = range.First(); node && node != range.Terminal(); node = node->Next()) {
      if (!(node->Value() == value)) continue;
      if (node == range.First()) {
        auto* next = node->Next();
        if (next == range.Terminal()) {
          values_.Remove(range.Terminal());
          keys_.erase(it->second);
          index_.erase(it);
        } else {
          range = Range(next, range.Terminal());
        }
      }
      values_.Remove(node);
      return true;
    }
    return false;
  }

  // Removes the key and all its values; false when it had none.
  bool RemoveAll(const TKey& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return false;
    Range range = it->second->second;
    keys_.erase(it->second);
    index_.erase(it);
    auto* node = range.First();
    while (node != range.Terminal()) {
      auto* next = node->Next();
      values_.Remove(node);
      node = next;
    }
    values_.Remove(range.Terminal());
    return true;
  }

  // Every node of the value list goes to its free-node queue.
  void Clear() {
    index_.clear();
    keys_.clear();
    values_.Clear();
  }

  // (key, range) pairs in key order.
  auto begin() const { return keys_.cbegin(); }
  auto end() const { return keys_.cend(); }

 private:
  KestrinLinkedList<TValue> values_;
  std::list<Entry> keys_;
  std::unordered_map<TKey, typename std::list<Entry>::iterator, Hash> index_;
};

}  // namespace kestrin::runtime
