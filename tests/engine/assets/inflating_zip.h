#pragma once
// A zip archive built byte by byte, for readers facing archives no honest writer makes:
// a stored "index.json" and one deflated entry whose data inflate to a JSON text followed
// by `spaceBlocks` blocks of 16 MiB of spaces, while its headers (zip64 size fields)
// declare `declaredSize`. The deflated data are about a thousandth of what they inflate
// to, and are made in well under a second: one block is compressed and repeated.

#include <cstdint>
#include <string>

namespace kestrin::testing {

inline constexpr uint64_t kSpaceBlock = uint64_t{16} << 20;

// `declaredSize` 0: the true inflated size.
std::string InflatingZip(const std::string& indexJson, const std::string& entryName, const std::string& json,
                         int spaceBlocks, uint64_t declaredSize = 0);

}  // namespace kestrin::testing
