#pragma once
// Counts the heap allocations of a benchmark program by replacing the global operator
// new. Include it from the program's one source file only: the replacement is defined
// here, once per program.

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace kestrin::bench {
inline std::atomic<int64_t> g_allocations{0};
// Allocations so far; a benchmark reads it around its loop.
inline int64_t AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }
}  // namespace kestrin::bench

// The replacements pair malloc with free; the compiler cannot see that they match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  kestrin::bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
