#pragma once
// A doubly linked list that keeps the nodes it lets go of in a free-node queue and hands
// them out again, oldest first, so that a steady state of inserts and removals allocates
// no nodes. Not thread-safe.
//
// Ownership: the list owns every node linked into it and every node in its free-node
// queue; a node-taking insert hands a detached node over to the list. A queued node
// belongs to no list and holds T().

#include <cstddef>
#include <iterator>
#include <memory>
#include <span>
#include <stdexcept>
#include <utility>

#include "runtime/core/kestrin_exception.h"

namespace kestrin::runtime {

template <class T>
class KestrinLinkedList;

template <class T>
class KestrinLinkedListNode {
 public:
  explicit KestrinLinkedListNode(T value = T()) : value_(std::move(value)) {}
  KestrinLinkedListNode(const KestrinLinkedListNode&) = delete;
  KestrinLinkedListNode& operator=(const KestrinLinkedListNode&) = delete;

  T& Value() { return value_; }
  const T& Value() const { return value_; }
  // The neighbours in the list; null at either end and for a node in no list.
  KestrinLinkedListNode* Next() const { return list_ ? next_ : nullptr; }
  KestrinLinkedListNode* Previous() const { return list_ ? previous_ : nullptr; }
  // The list holding the node; null when detached.
  const KestrinLinkedList<T>* List() const { return list_; }

 private:
  friend class KestrinLinkedList<T>;
  T value_;
  // While the node is queued as free, next_ links the free-node queue.
  KestrinLinkedListNode* next_ = nullptr;
  KestrinLinkedListNode* previous_ = nullptr;
  KestrinLinkedList<T>* list_ = nullptr;
};

template <class T>
class KestrinLinkedList {
 public:
  using Node = KestrinLinkedListNode<T>;

  template <bool Const>
  class BasicIterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = std::conditional_t<Const, const T*, T*>;
    using reference = std::conditional_t<Const, const T&, T&>;

    BasicIterator() = default;
    explicit BasicIterator(Node* node) : node_(node) {}
    reference operator*() const { return node_->Value(); }
    pointer operator->() const { return &node_->Value(); }
    BasicIterator& operator++() {
      node_ = node_->Next();
      return *this;
    }
    BasicIterator operator++(int) {
      BasicIterator before = *this;
      ++*this;
      return before;
    }
    friend bool operator==(const BasicIterator& a, const BasicIterator& b) { return a.node_ == b.node_; }

   private:
    Node* node_ = nullptr;
  };
  using iterator = BasicIterator<false>;
  using const_iterator = BasicIterator<true>;

  KestrinLinkedList() = default;
  ~KestrinLinkedList() {
    DeleteChain(head_);
    DeleteChain(freeHead_);
  }
  // Nodes point back at their list: a list is neither copied nor moved.
  KestrinLinkedList(const KestrinLinkedList&) = delete;
  KestrinLinkedList& operator=(const KestrinLinkedList&) = delete;

  size_t Count() const { return count_; }
  // Length of the free-node queue.
  size_t CachedNodeCount() const { return freeCount_; }
  // Null when the list is empty.
  Node* First() const { return head_; }
  Node* Last() const { return tail_; }
  bool IsReadOnly() const { return false; }
  bool IsSynchronized() const { return false; }
  // The object to lock for synchronised access: the list itself.
  const void* SyncRoot() const { return this; }

  // Value-taking inserts take a node from the free-node queue (or a new one) and return it.
  Node* Add(T value) { return AddLast(std::move(value)); }
  Node* AddFirst(T value) { return Link(nullptr, head_, AcquireNode(std::move(value))); }
  Node* AddLast(T value) { return Link(tail_, nullptr, AcquireNode(std::move(value))); }
  // REQUIRES: `node` is in this list (std::invalid_argument otherwise).
  Node* AddAfter(Node* node, T value) {
    CheckOwned(node);
    return Link(node, node->next_, AcquireNode(std::move(value)));
  }
  Node* AddBefore(Node* node, T value) {
    CheckOwned(node);
    return Link(node->previous_, node, AcquireNode(std::move(value)));
  }
  // Node-taking inserts link a detached node the caller made; they neither take from nor
  // give to the free-node queue. REQUIRES: `newNode` is not null and in no list.
  Node* AddFirst(std::unique_ptr<Node> newNode) { return Link(nullptr, head_, Adopt(std::move(newNode))); }
  Node* AddLast(std::unique_ptr<Node> newNode) { return Link(tail_, nullptr, Adopt(std::move(newNode))); }
  Node* AddAfter(Node* node, std::unique_ptr<Node> newNode) {
    CheckOwned(node);
    return Link(node, node->next_, Adopt(std::move(newNode)));
  }
  Node* AddBefore(Node* node, std::unique_ptr<Node> newNode) {
    CheckOwned(node);
    return Link(node->previous_, node, Adopt(std::move(newNode)));
  }

  // Removes the first node holding a value equal to `value`; false when there is none.
  bool Remove(const T& value) {
    Node* node = Find(value);
    if (!node) return false;
    ReleaseNode(Unlink(node));
    return true;
  }
  // REQUIRES: `node` is in this list. The node goes to the free-node queue: the caller
  // must not use it afterwards.
  void Remove(Node* node) {
    CheckOwned(node);
    ReleaseNode(Unlink(node));
  }
  // KestrinException "开头节点无效。" on an empty list.
  void RemoveFirst() {
    if (!head_) throw KestrinException("开头节点无效。");
    ReleaseNode(Unlink(head_));
  }
  // KestrinException "尾部节点无效。" on an empty list.
  void RemoveLast() {
    if (!tail_) throw KestrinException("尾部节点无效。");
    ReleaseNode(Unlink(tail_));
  }
  // Every node goes to the free-node queue, front to back.
  void Clear() {
    Node* node = head_;
    head_ = tail_ = nullptr;
    count_ = 0;
    while (node) {
      Node* next = node->next_;
      ReleaseNode(node);
      node = next;
    }
  }
  // Frees the nodes of the free-node queue.
  void ClearCachedNodes() {
    DeleteChain(freeHead_);
    freeHead_ = freeTail_ = nullptr;
    freeCount_ = 0;
  }

  bool Contains(const T& value) const { return Find(value) != nullptr; }
  // The first (last) node holding a value equal to `value`, or null.
  Node* Find(const T& value) const {
    for (Node* node = head_; node; node = node->next_)
      if (node->value_ == value) return node;
    return nullptr;
  }
  Node* FindLast(const T& value) const {
    for (Node* node = tail_; node; node = node->previous_)
      if (node->value_ == value) return node;
    return nullptr;
  }
  // Copies the values front to back into `array` from `index` on. std::out_of_range
  // when they do not fit.
  void CopyTo(std::span<T> array, size_t index) const {
    if (index > array.size() || array.size() - index < count_)
      throw std::out_of_range("The destination array is too small to hold the list from the given index.");
    for (Node* node = head_; node; node = node->next_) array[index++] = node->value_;
  }

  iterator begin() { return iterator(head_); }
  iterator end() { return iterator(); }
  const_iterator begin() const { return const_iterator(head_); }
  const_iterator end() const { return const_iterator(); }

 private:
  Node* AcquireNode(T value) {
    if (!freeHead_) return std::make_unique<Node>(std::move(value)).release();
    Node* node = freeHead_;
    freeHead_ = node->next_;
    if (!freeHead_) freeTail_ = nullptr;
    --freeCount_;
    node->next_ = nullptr;
    node->value_ = std::move(value);
    return node;
  }
  void ReleaseNode(Node* node) {
    node->value_ = T();
    node->list_ = nullptr;
    node->previous_ = node->next_ = nullptr;
    (freeTail_ ? freeTail_->next_ : freeHead_) = node;
    freeTail_ = node;
    ++freeCount_;
  }
  Node* Adopt(std::unique_ptr<Node> node) {
    if (!node) throw std::invalid_argument("The node is null.");
    if (node->list_) throw std::invalid_argument("The LinkedList node already belongs to a LinkedList.");
    return node.release();
  }
  void CheckOwned(const Node* node) const {
    if (!node) throw std::invalid_argument("The node is null.");
    if (node->list_ != this) throw std::invalid_argument("The LinkedList node does not belong to current LinkedList.");
  }
  Node* Link(Node* previous, Node* next, Node* node) {
    node->previous_ = previous;
    node->next_ = next;
    node->list_ = this;
    (previous ? previous->next_ : head_) = node;
    (next ? next->previous_ : tail_) = node;
    ++count_;
    return node;
  }
  Node* Unlink(Node* node) {
    (node->previous_ ? node->previous_->next_ : head_) = node->next_;
    (node->next_ ? node->next_->previous_ : tail_) = node->previous_;
    --count_;
    return node;
  }
  static void DeleteChain(Node* node) {
    while (node) {
      std::unique_ptr<Node> owned(node);
      node = node->next_;
    }
  }

  Node* head_ = nullptr;
  Node* tail_ = nullptr;
  size_t count_ = 0;
  Node* freeHead_ = nullptr;  // oldest free node, handed out first
  Node* freeTail_ = nullptr;
  size_t freeCount_ = 0;
};

}  // namespace kestrin::runtime
