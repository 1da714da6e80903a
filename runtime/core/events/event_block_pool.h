#pragma once
// Memory for events, which are mostly made on one thread and freed on another (fired from
// workers, dispatched and dropped on the main thread). Each thread that makes them draws
// blocks from a pool of its own; a freed block goes back to the pool it came from with
// one atomic push, from any thread. Through the heap, each such free took the lock of the
// arena the block came from, against the thread making the next events. A pool keeps
// what it once held; the pool of a thread that ended is taken over by the next new one.

#include <cstddef>
#include <memory>
#include <new>

namespace kestrin::runtime {
namespace detail {

inline constexpr size_t kEventBlockSize = 256;

// A block of at least `size` bytes, aligned for any object; from the heap when `size`
// passes kEventBlockSize. Throws std::bad_alloc.
void* TakeEventBlock(size_t size);
// REQUIRES: `block` came from TakeEventBlock with the same `size`. Any thread.
void GiveEventBlock(void* block, size_t size) noexcept;

}  // namespace detail

// An allocator over the event pools, for std::allocate_shared.
template <class T>
struct EventBlockAllocator {
  using value_type = T;
  EventBlockAllocator() = default;
  template <class U>
  EventBlockAllocator(const EventBlockAllocator<U>&) {}

  T* allocate(size_t n) {
    if (n != 1) return std::allocator<T>().allocate(n);
    return static_cast<T*>(detail::TakeEventBlock(sizeof(T)));
  }
  void deallocate(T* p, size_t n) noexcept {
    if (n != 1) return std::allocator<T>().deallocate(p, n);
    detail::GiveEventBlock(p, sizeof(T));
  }
  template <class U>
  friend bool operator==(const EventBlockAllocator&, const EventBlockAllocator<U>&) {
    return true;
  }
};

}  // namespace kestrin::runtime
