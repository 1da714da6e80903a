#pragma once
// Writing bundle archives (the packer's side of asset_bundle.h).

#include <string>
#include <vector>

#include "engine/assets/bundle_index.h"

namespace kestrin::engine {

// The bytes of a bundle archive: "index.json" first, then the entry of each asset in
// index order, `contents[i]` holding the bytes of `index.assets[i]`. Entries are stored
// uncompressed, so that loading an asset costs a read and a checksum; equal input gives
// equal bytes. Throws std::invalid_argument when the sizes differ or two assets share an
// entry.
std::string WriteBundleArchive(const BundleIndex& index, const std::vector<std::string>& contents);

}  // namespace kestrin::engine
