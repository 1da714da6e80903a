#include "runtime/core/events/event_block_pool.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace kestrin::runtime::detail {
namespace {

class Pool;

struct Block {
  Pool* owner;
  Block* next;
  alignas(std::max_align_t) std::byte storage[kEventBlockSize];
};

Block* BlockOf(void* storage) {
  return reinterpret_cast<Block*>(static_cast<std::byte*>(storage) - offsetof(Block, storage));
}

// Blocks of one making thread. Only that thread takes; any thread gives back. Pools are
// never freed, so a block given back late always finds its pool.
class Pool {
 public:
  void* Take() {
    if (!free_) free_ = returned_.exchange(nullptr, std::memory_order_acquire);
    Block* block = free_;
    if (block) {
      free_ = block->next;
    } else {
      blocks_.push_back(std::make_unique<Block>());
      block = blocks_.back().get();
      block->owner = this;
    }
    return block->storage;
  }
  // A lock-free push; the taker empties the whole list at once, so a block is never
  // popped under a pusher's feet.
  void Give(Block* block) noexcept {
    Block* head = returned_.load(std::memory_order_relaxed);
    do {
      block->next = head;
    } while (!returned_.compare_exchange_weak(head, block, std::memory_order_release, std::memory_order_relaxed));
  }

 private:
  Block* free_ = nullptr;  // the taker's own list
  alignas(64) std::atomic<Block*> returned_{nullptr};
  std::vector<std::unique_ptr<Block>> blocks_;  // every block the pool ever made
};

// Pools whose thread ended, for the next new thread.
struct Pools {
  std::mutex mutex;
  std::vector<std::unique_ptr<Pool>> all;
  std::vector<Pool*> idle;
};

// Never destroyed: an event dropped during the process's exit still gives its block back.
Pools& AllPools() {
  alignas(Pools) static std::byte storage[sizeof(Pools)];
  static Pools* pools = std::construct_at(reinterpret_cast<Pools*>(storage));
  return *pools;
}

class ThreadPool {
 public:
  Pool& Get() {
    if (!pool_) {
      Pools& pools = AllPools();
      std::lock_guard lock(pools.mutex);
      if (!pools.idle.empty()) {
        pool_ = pools.idle.back();
        pools.idle.pop_back();
      } else {
        pools.all.push_back(std::make_unique<Pool>());
        pool_ = pools.all.back().get();
      }
    }
    return *pool_;
  }
  ~ThreadPool() {
    if (!pool_) return;
    Pools& pools = AllPools();
    std::lock_guard lock(pools.mutex);
    pools.idle.push_back(pool_);
  }

 private:
  Pool* pool_ = nullptr;
};

}  // namespace

void* TakeEventBlock(size_t size) {
  if (size > kEventBlockSize) return ::operator new(size);
  thread_local ThreadPool pool;
  return pool.Get().Take();
}

void GiveEventBlock(void* block, size_t size) noexcept {
  if (size > kEventBlockSize) return ::operator delete(block);
  Block* owned = BlockOf(block);
  owned->owner->Give(owned);
}

}  // namespace kestrin::runtime::detail
