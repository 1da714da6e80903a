#pragma once
// What a game's source file becomes in a bundle. The kind follows the file's extension:
//
//   .txt .bytes .json .lua .csv .xml .yaml .html .htm .fnt   text (bytes as they are)
//   .prefab                                                  template  { "template": object }
//   .scene                                                   scene     { "objects": [ ... ] }
//   .asset                                                   data      { "type": ..., "fields": ... }
//   .png                                                     texture   (size from the PNG header)
//   .wav .ogg                                                audio     (PCM WAVE or Ogg Vorbis header)
//   .ttf .otf                                                font
//
// The asset's name is the file name without its last extension ("main.lua.bytes" gives
// "main.lua", "UIMain.prefab" gives "UIMain").

#include <string>
#include <string_view>

#include "engine/assets/bundle_index.h"

namespace kestrin::engine {

// The index record of the file, with `entry` left empty for the caller to fill. Throws
// DataError "<shownName>: <reason>" for an unknown extension or bytes that are not of the
// kind (a JSON kind that does not parse or has the wrong shape, a damaged media header).
BundleAssetEntry DescribeSourceAsset(std::string_view fileName, std::string_view bytes, const std::string& shownName);

// The asset name of a file name: everything before its last ".".
std::string SourceAssetName(std::string_view fileName);

}  // namespace kestrin::engine
