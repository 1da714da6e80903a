#pragma once
// A bound on the bytes of response bodies held in memory at once, shared by the requests
// that name it: each exchange takes a lease that grows as its body arrives, and a body
// that would pass the bound fails its request. Safe on any thread.

#include <atomic>
#include <cstddef>
#include <memory>

namespace kestrin::engine::net {

class BodyBudget : public std::enable_shared_from_this<BodyBudget> {
 public:
  explicit BodyBudget(size_t limit) : limit_(limit) {}

  // Holds bytes of the budget until it is destroyed.
  class Lease {
   public:
    explicit Lease(std::shared_ptr<BodyBudget> budget) : budget_(std::move(budget)) {}
    ~Lease();
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    // Takes `bytes` more; false, taking nothing, when the budget would pass its limit.
    bool Grow(size_t bytes);
    size_t bytes() const { return bytes_; }
    size_t limit() const { return budget_->limit(); }

   private:
    std::shared_ptr<BodyBudget> budget_;
    size_t bytes_ = 0;
  };

  std::shared_ptr<Lease> NewLease() { return std::make_shared<Lease>(shared_from_this()); }
  size_t limit() const { return limit_.load(std::memory_order_relaxed); }
  // Applies to later growth; bytes already held stay held.
  void SetLimit(size_t bytes) { limit_.store(bytes, std::memory_order_relaxed); }
  size_t held() const { return held_.load(std::memory_order_relaxed); }

 private:
  std::atomic<size_t> limit_;
  std::atomic<size_t> held_{0};
};

}  // namespace kestrin::engine::net
