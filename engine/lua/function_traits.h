#pragma once
// Signatures of the callables that are bound to Lua: member function pointers, free
// function pointers and lambdas.

#include <tuple>
#include <type_traits>

namespace kestrin::engine::lua::detail {

template <class F>
struct FunctionTraits : FunctionTraits<decltype(&std::remove_cvref_t<F>::operator())> {
  static constexpr bool isMember = false;  // a lambda is called as f(args...)
};

template <class R, class... A>
struct FunctionTraits<R (*)(A...)> {
  using Return = R;
  using Args = std::tuple<A...>;
  static constexpr bool isMember = false;
};
template <class R, class... A>
struct FunctionTraits<R (*)(A...) noexcept> : FunctionTraits<R (*)(A...)> {};

template <class R, class C, class... A>
struct FunctionTraits<R (C::*)(A...)> {
  using Return = R;
  using Args = std::tuple<A...>;
  using Class = C;
  static constexpr bool isMember = true;
};
template <class R, class C, class... A>
struct FunctionTraits<R (C::*)(A...) const> : FunctionTraits<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct FunctionTraits<R (C::*)(A...) noexcept> : FunctionTraits<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct FunctionTraits<R (C::*)(A...) const noexcept> : FunctionTraits<R (C::*)(A...)> {};

}  // namespace kestrin::engine::lua::detail
