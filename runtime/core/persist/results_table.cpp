/*
 * Refills the caller's own Lua table with a list of names.
 */
#include "runtime/core/persist/results_table.h"

#include "engine/lua/lua.h"
#include "runtime/core/kestrin_exception.h"

namespace kestrin::runtime {

void FillResultsTable(const engine::lua::Table& results, const std::vector<std::string>& names) {
  if (!results.IsValid()) throw KestrinException("Results 无效。");
  // Length is read once, before the first entry is cleared, so the shrinking table cannot cut the
  // loop short.
  for (size_t i = results.Length(); i > 0; --i) results.RawSet(static_cast<lua_Integer>(i), engine::lua::Value());
  for (size_t i = 0; i < names.size(); ++i) results.RawSet(static_cast<lua_Integer>(i + 1), names[i]);
}

}  // namespace kestrin::runtime
