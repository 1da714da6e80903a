#pragma once
// The mini runtime's dictionary of several values per key is the host's: values of a key
// are consecutive nodes of one shared list followed by an empty terminal node, keys
// iterate in the order they were first added.

#include <functional>

#include "mini_runtime/core/mini_kestrin_linked_list.h"
#include "mini_runtime/core/mini_kestrin_linked_list_range.h"
#include "runtime/core/containers/kestrin_multi_dictionary.h"

namespace kestrin::mini {

template <class TKey, class TValue, class Hash = std::hash<TKey>>
using MiniKestrinMultiDictionary = runtime::KestrinMultiDictionary<TKey, TValue, Hash>;

}  // namespace kestrin::mini
