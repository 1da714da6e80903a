#pragma once
// How the resource loaders hold and run the callbacks of their callers.
//
// LoadCallback: a callback kept until it is served, that can be found again: copies of
// one callback are equal, and so are two callbacks made from the same Lua function, so
// that a caller can take back a request it made (RemoveCallBack).
//
// CallbackPass: the error rule of every callback pass. A KestrinException from a
// callback is logged as an error and the next callback runs; the first other exception
// is kept and rethrown when the outermost loader operation completes, so that a pass
// serves every callback and finishes its bookkeeping before the failure reaches the
// caller (the frame step, or the script that made the call).

#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/lua/lua.h"
#include "runtime/core/kestrin_exception.h"
#include "runtime/core/log/log.h"

namespace kestrin::runtime {

template <class... A>
class LoadCallback {
 public:
  using Function = std::function<void(A...)>;

  // None: a request without a callback.
  LoadCallback() = default;
  LoadCallback(std::nullptr_t) {}
  // A C++ callback, equal only to its copies. An empty function gives none.
  template <class F>
  requires(std::is_invocable_v<F&, A...> && !std::is_same_v<std::remove_cvref_t<F>, LoadCallback>)
      LoadCallback(F function) {
    Function f(std::move(function));
    if (f) function_ = std::make_shared<const Function>(std::move(f));
  }
  // A Lua function, called with the arguments as Lua values; equal to every callback made
  // from the same function. nil gives none.
  static LoadCallback FromLua(const engine::lua::Function& function) {
    LoadCallback callback;
    if (!function.IsValid()) return callback;
    callback.function_ = std::make_shared<const Function>([function](A... args) { function.Call(args...); });
    callback.lua_ = function;
    return callback;
  }
  // A callback that runs `call` and is equal to every callback made from the same Lua
  // function, for a caller that wraps the function (to keep its state alive, say).
  template <class F>
  static LoadCallback FromLua(const engine::lua::Function& function, F call) {
    LoadCallback callback;
    if (!function.IsValid()) return callback;
    callback.function_ = std::make_shared<const Function>(std::move(call));
    callback.lua_ = function;
    return callback;
  }

  explicit operator bool() const { return function_ != nullptr; }
  // REQUIRES: not none.
  void operator()(A... args) const { (*function_)(std::forward<A>(args)...); }

  friend bool operator==(const LoadCallback& a, const LoadCallback& b) {
    if (a.lua_.IsNil() != b.lua_.IsNil()) return false;
    return a.lua_.IsNil() ? a.function_ == b.function_ : a.lua_ == b.lua_;
  }

 private:
  std::shared_ptr<const Function> function_;
  engine::lua::Value lua_;  // the Lua function, for equality
};

class CallbackPass {
 public:
  // Marks an operation that runs callbacks. Only the outermost one rethrows.
  class Scope {
   public:
    explicit Scope(CallbackPass& pass) : pass_(pass) { ++pass_.depth_; }
    ~Scope() { --pass_.depth_; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    // At the end of the outermost operation: rethrows the first foreign exception kept.
    void Finish() {
      if (pass_.depth_ != 1 || !pass_.first_) return;
      std::exception_ptr error = std::exchange(pass_.first_, nullptr);
      std::rethrow_exception(error);
    }

   private:
    CallbackPass& pass_;
  };

  // True while an operation that runs callbacks is under way (a callback is running or about to).
  bool Active() const { return depth_ > 0; }

  // Runs one callback under the rule above.
  template <class F>
  void Run(F&& call) {
    try {
      std::forward<F>(call)();
    } catch (const KestrinException& e) {
      Log::Error(e.what());
    } catch (...) {
      if (!first_) first_ = std::current_exception();
    }
  }

 private:
  int depth_ = 0;
  std::exception_ptr first_;
};

}  // namespace kestrin::runtime
