// The bundle index reader ("index.json" of a bundle archive): any input is refused with a
// DataError or read, never a crash; what is read writes and reads back equal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/assets/bundle_index.h"
#include "engine/core/type_builder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestrin::engine;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    BundleIndex index = ReadBundleIndex(text, "fuzz");
    if (!(ReadBundleIndex(WriteBundleIndex(index), "again") == index)) std::abort();
  } catch (const DataError&) {
  }
  return 0;
}
