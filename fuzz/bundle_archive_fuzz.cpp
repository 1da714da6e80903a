// A whole bundle archive as downloaded bytes: the zip reader, the index and every entry it
// names are read; damage gives a DataError, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets/bundle_index.h"
#include "engine/assets/zip_archive.h"
#include "engine/core/type_builder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestrin::engine;
  try {
    auto reader = ZipReader::OpenBytes(std::string(reinterpret_cast<const char*>(data), size), "fuzz.bundle");
    BundleIndex index = ReadBundleIndex(reader->Read(kBundleIndexEntry), "fuzz.bundle: index.json");
    // Twice: the second read of an entry trusts the checksum the first one checked.
    for (int pass = 0; pass < 2; ++pass)
      for (const BundleAssetEntry& entry : index.assets) (void)reader->Read(entry.entry);
  } catch (const DataError&) {
  }
  return 0;
}
