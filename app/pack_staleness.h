#pragma once
// Whether the bundles of a game must be packed again before it runs.

#include <filesystem>

namespace kestrin::app {

// True when `output` does not hold what the last pack of `source` wrote there, or when a
// source changed since:
//   - its "version.txt" is missing or cannot be read, or a bundle it lists is missing or
//     differs from it in size or MD5 (a damaged or deleted bundle is packed again);
//   - "version.txt" is not newer than a file or folder below `source`/Assets, than
//     `source`/boot.json (which gives the application version) or than
//     `source`/resources/Aes.json (whose key scrambles the scripts), or a source's time
//     cannot be read (the pack then names what is wrong with it).
bool NeedsPack(const std::filesystem::path& source, const std::filesystem::path& output);

}  // namespace kestrin::app
