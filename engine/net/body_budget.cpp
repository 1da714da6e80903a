/*
 * Counts body bytes against a shared limit without a lock.
 */
#include "engine/net/body_budget.h"

namespace kestrin::engine::net {

BodyBudget::Lease::~Lease() { budget_->held_.fetch_sub(bytes_, std::memory_order_relaxed); }

bool BodyBudget::Lease::Grow(size_t bytes) {
  size_t held = budget_->held_.load(std::memory_order_relaxed);
  do {
    // Adding the two could overflow. With limit 10 and 8 held, 3 more fail, as 8 > 7.
    if (bytes > budget_->limit() || held > budget_->limit() - bytes) return false;
  } while (!budget_->held_.compare_exchange_weak(held, held + bytes, std::memory_order_relaxed));
  bytes_ += bytes;
  return true;
}

}  // namespace kestrin::engine::net
