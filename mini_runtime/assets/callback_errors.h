#pragma once
// The error rule of a callback pass: every callback runs once whatever the others raise;
// MiniKestrinException is swallowed, and the first other error is raised again by
// Rethrow once the pass has finished its bookkeeping.

#include <exception>
#include <utility>

#include "mini_runtime/core/mini_kestrin_exception.h"

namespace kestrin::mini {

class CallbackErrors {
 public:
  template <class F>
  void Run(F&& call) {
    try {
      call();
    } catch (const MiniKestrinException&) {
    } catch (...) {
      if (!first_) first_ = std::current_exception();
    }
  }
  void Rethrow() {
    if (first_) std::rethrow_exception(std::exchange(first_, nullptr));
  }

 private:
  std::exception_ptr first_;
};

}  // namespace kestrin::mini
