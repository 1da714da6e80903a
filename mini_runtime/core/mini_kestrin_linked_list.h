#pragma once
// The mini runtime's node-reusing list is the host's: one implementation, two names.

#include "runtime/core/containers/kestrin_linked_list.h"

namespace kestrin::mini {

template <class T>
using MiniKestrinLinkedList = runtime::KestrinLinkedList<T>;
template <class T>
using MiniKestrinLinkedListNode = runtime::KestrinLinkedListNode<T>;

}  // namespace kestrin::mini
