#pragma once
// The mini runtime's run of list nodes is the host's: one implementation, two names.

#include "runtime/core/containers/kestrin_linked_list_range.h"

namespace kestrin::mini {

template <class T>
using MiniKestrinLinkedListRange = runtime::KestrinLinkedListRange<T>;

}  // namespace kestrin::mini
