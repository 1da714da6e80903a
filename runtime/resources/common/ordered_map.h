#pragma once
// A map that iterates in insertion order, as the resource tables are visited: a key keeps
// its place when its value is replaced and loses it when erased. Lookup, insertion and
// erasure take constant time; references stay valid until their entry is erased.

#include <functional>
#include <list>
#include <unordered_map>
#include <utility>

namespace kestrin::runtime {

template <class K, class V, class Hash = std::hash<K>>
class OrderedMap {
 public:
  using value_type = std::pair<const K, V>;
  using iterator = typename std::list<value_type>::iterator;
  using const_iterator = typename std::list<value_type>::const_iterator;

  OrderedMap() = default;
  OrderedMap(const OrderedMap& other) {
    for (const auto& [key, value] : other) Set(key, value);
  }
  OrderedMap& operator=(const OrderedMap& other) {
    if (this != &other) {
      clear();
      for (const auto& [key, value] : other) Set(key, value);
    }
    return *this;
  }
  OrderedMap(OrderedMap&&) noexcept = default;
  OrderedMap& operator=(OrderedMap&&) noexcept = default;

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() {
    index_.clear();
    entries_.clear();
  }

  // Null when the key is missing.
  V* Find(const K& key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &it->second->second;
  }
  const V* Find(const K& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &it->second->second;
  }
  bool Contains(const K& key) const { return index_.count(key) > 0; }

  // Replaces the value in place when the key is present; appends the entry otherwise.
  V& Set(const K& key, V value) {
    if (V* existing = Find(key)) return *existing = std::move(value);
    entries_.emplace_back(key, std::move(value));
    index_.emplace(key, std::prev(entries_.end()));
    return entries_.back().second;
  }
  // The value of the key, appended default-constructed when missing.
  V& operator[](const K& key) {
    if (V* existing = Find(key)) return *existing;
    return Set(key, V{});
  }
  bool Erase(const K& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return false;
    entries_.erase(it->second);
    index_.erase(it);
    return true;
  }

  friend bool operator==(const OrderedMap& a, const OrderedMap& b) { return a.entries_ == b.entries_; }

 private:
  std::list<value_type> entries_;
  std::unordered_map<K, iterator, Hash> index_;
};

}  // namespace kestrin::runtime
