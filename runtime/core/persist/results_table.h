#pragma once
// The Lua form of the GetAllItemNames(results) operations: the caller's table is the
// results list.

#include <string>
#include <vector>

#include "engine/lua/fwd.h"

namespace kestrin::runtime {

// Clears the sequence part of `results` and stores `names` at 1..n. A nil table throws
// KestrinException "Results 无效。".
void FillResultsTable(const engine::lua::Table& results, const std::vector<std::string>& names);

}  // namespace kestrin::runtime
