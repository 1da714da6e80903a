#pragma once
// The text-mesh renderer's global default font: the font every text starts with, and the
// ordered list of fonts it falls back to for characters the default font lacks. The
// framework edits the list when the language changes.

#include <string>
#include <vector>

#include "engine/core/object.h"

namespace kestrin::engine {

struct DefaultFont {
  std::string name = "LiberationSans SDF";
  // Searched in order; entries whose asset is gone are skipped.
  std::vector<Ref<Object>> fallbackFontTable;
};

}  // namespace kestrin::engine
