#pragma once
// A half-open run of nodes of one KestrinLinkedList: from First up to, not including,
// Terminal. A range does not own its nodes and does not notice when they are removed;
// whoever keeps one keeps it up to date (as KestrinMultiDictionary does).

#include <cstddef>
#include <iterator>

#include "runtime/core/containers/kestrin_linked_list.h"
#include "runtime/core/kestrin_exception.h"

namespace kestrin::runtime {

template <class T>
class KestrinLinkedListRange {
 public:
  using Node = KestrinLinkedListNode<T>;

  // Walks the run's values; stops at a null position or at Terminal.
  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;

    Iterator() = default;
    Iterator(Node* position, Node* terminal) : position_(position), terminal_(terminal) {}
    const T& operator*() const { return position_->Value(); }
    Iterator& operator++() {
      position_ = position_->Next();
      return *this;
    }
    void operator++(int) { ++*this; }
    friend bool operator==(const Iterator& it, std::default_sentinel_t) {
      return !it.position_ || it.position_ == it.terminal_;
    }

   private:
    Node* position_ = nullptr;
    Node* terminal_ = nullptr;
  };

  // Not valid: what a lookup answers for a missing key.
  KestrinLinkedListRange() = default;
  // KestrinException "范围无效。" when either end is null or they are the same node.
  KestrinLinkedListRange(Node* first, Node* terminal) : first_(first), terminal_(terminal) {
    if (!IsValid()) throw KestrinException("范围无效。");
  }

  bool IsValid() const { return first_ && terminal_ && first_ != terminal_; }
  Node* First() const { return first_; }
  Node* Terminal() const { return terminal_; }
  // Nodes from First up to, not including, Terminal; 0 when not valid.
  size_t Count() const {
    if (!IsValid()) return 0;
    size_t count = 0;
    for (Node* node = first_; node && node != terminal_; node = node->Next()) ++count;
    return count;
  }
  bool Contains(const T& value) const {
    if (!IsValid()) return false;
    for (Node* node = first_; node && node != terminal_; node = node->Next())
      if (node->Value() == value) return true;
    return false;
  }

  // KestrinException "范围无效。" when the range is not valid.
  Iterator begin() const {
    if (!IsValid()) throw KestrinException("范围无效。");
    return Iterator(first_, terminal_);
  }
  std::default_sentinel_t end() const { return std::default_sentinel; }

  friend bool operator==(const KestrinLinkedListRange&, const KestrinLinkedListRange&) = default;

 private:
  Node* first_ = nullptr;
  Node* terminal_ = nullptr;
};

}  // namespace kestrin::runtime
