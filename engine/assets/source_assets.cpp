#include "engine/assets/source_assets.h"

#include <array>
#include <cstdint>
#include <limits>

#include "engine/assets/asset_builder.h"
#include "engine/core/type_builder.h"

namespace kestrin::engine {
namespace {

uint32_t Big32(std::string_view b, size_t at) {
  return (uint32_t{static_cast<uint8_t>(b[at])} << 24) | (uint32_t{static_cast<uint8_t>(b[at + 1])} << 16) |
         (uint32_t{static_cast<uint8_t>(b[at + 2])} << 8) | uint32_t{static_cast<uint8_t>(b[at + 3])};
}
uint16_t Little16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}
uint32_t Little32(std::string_view b, size_t at) { return Little16(b, at) | (uint32_t{Little16(b, at + 2)} << 16); }
uint64_t Little64(std::string_view b, size_t at) { return Little32(b, at) | (uint64_t{Little32(b, at + 4)} << 32); }

[[noreturn]] void Fail(const std::string& shown, const std::string& reason) { throw DataError(shown + ": " + reason); }

void ReadPng(std::string_view b, BundleAssetEntry& entry, const std::string& shown) {
  constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
  if (b.size() < 24 || b.substr(0, 8) != kSignature || b.substr(12, 4) != "IHDR") Fail(shown, "not a PNG image");
  uint32_t width = Big32(b, 16), height = Big32(b, 20);
  constexpr uint32_t kMax = std::numeric_limits<int>::max();
  if (width == 0 || height == 0 || width > kMax || height > kMax) Fail(shown, "PNG image of an impossible size");
  entry.width = static_cast<int>(width);
  entry.height = static_cast<int>(height);
}

void ReadWave(std::string_view b, BundleAssetEntry& entry, const std::string& shown) {
  if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") Fail(shown, "not a WAVE file");
  uint16_t blockAlign = 0;
  bool haveFormat = false, haveData = false;
  uint64_t dataBytes = 0;
  for (size_t at = 12; at + 8 <= b.size();) {
    std::string_view id = b.substr(at, 4);
    uint64_t size = Little32(b, at + 4);
    size_t body = at + 8;
    if (id == "fmt ") {
      if (size < 16 || body + 16 > b.size()) Fail(shown, "WAVE format chunk is too short");
      entry.channels = Little16(b, body + 2);
      entry.frequency = static_cast<int>(std::min<uint32_t>(Little32(b, body + 4), std::numeric_limits<int>::max()));
      blockAlign = Little16(b, body + 12);
      haveFormat = true;
    } else if (id == "data") {
      dataBytes = std::min<uint64_t>(size, b.size() - body);
      haveData = true;
    }
    at = body + size + (size & 1);  // chunks are padded to even sizes
  }
  if (!haveFormat || !haveData) Fail(shown, "WAVE file without format or data chunk");
  if (entry.channels == 0 || entry.frequency == 0 || blockAlign == 0) Fail(shown, "WAVE file with an empty format");
  entry.samples = dataBytes / blockAlign;
}

void ReadOggVorbis(std::string_view b, BundleAssetEntry& entry, const std::string& shown) {
  // The first page carries the identification header; the last page's granule position
  // is the number of samples per channel.
  if (b.size() < 27 || b.substr(0, 4) != "OggS") Fail(shown, "not an Ogg file");
  size_t segments = static_cast<uint8_t>(b[26]);
  size_t packet = 27 + segments;
  if (b.size() < packet + 16 || b.substr(packet, 7) != std::string_view("\x01vorbis", 7))
    Fail(shown, "not an Ogg Vorbis file");
  entry.channels = static_cast<uint8_t>(b[packet + 11]);
  entry.frequency = static_cast<int>(std::min<uint32_t>(Little32(b, packet + 12), std::numeric_limits<int>::max()));
  if (entry.channels == 0 || entry.frequency == 0) Fail(shown, "Ogg Vorbis file with an empty format");
  size_t last = b.rfind("OggS");
  if (last + 14 > b.size()) Fail(shown, "Ogg file cut short");
  uint64_t granule = Little64(b, last + 6);
  entry.samples = granule == std::numeric_limits<uint64_t>::max() ? 0 : granule;
}

void ReadFont(std::string_view b, const std::string& shown) {
  std::string_view tag = b.substr(0, std::min<size_t>(4, b.size()));
  if (tag != std::string_view("\0\1\0\0", 4) && tag != "OTTO" && tag != "true")
    Fail(shown, "not a TrueType or OpenType font");
}

struct KindByExtension {
  const char* extension;
  AssetKind kind;
};
constexpr std::array<KindByExtension, 18> kKinds{{
    {"txt", AssetKind::Text},
    {"bytes", AssetKind::Text},
    {"json", AssetKind::Text},
    {"lua", AssetKind::Text},
    {"csv", AssetKind::Text},
    {"xml", AssetKind::Text},
    {"yaml", AssetKind::Text},
    {"html", AssetKind::Text},
    {"htm", AssetKind::Text},
    {"fnt", AssetKind::Text},
    {"prefab", AssetKind::Template},
    {"scene", AssetKind::Scene},
    {"asset", AssetKind::Data},
    {"png", AssetKind::Texture},
    {"wav", AssetKind::Audio},
    {"ogg", AssetKind::Audio},
    {"ttf", AssetKind::Font},
    {"otf", AssetKind::Font},
}};

}  // namespace

std::string SourceAssetName(std::string_view fileName) {
  size_t dot = fileName.rfind('.');
  return std::string(dot == std::string_view::npos ? fileName : fileName.substr(0, dot));
}

BundleAssetEntry DescribeSourceAsset(std::string_view fileName, std::string_view bytes, const std::string& shownName) {
  size_t dot = fileName.rfind('.');
  std::string extension = dot == std::string_view::npos ? "" : std::string(fileName.substr(dot + 1));
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  BundleAssetEntry entry;
  entry.name = SourceAssetName(fileName);
  if (entry.name.empty()) Fail(shownName, "a file name needs a name before its extension");
  if (dot == std::string_view::npos) Fail(shownName, "a file without an extension is no asset kind");
  bool known = false;
  for (const auto& k : kKinds)
    if (extension == k.extension) {
      entry.kind = k.kind;
      known = true;
    }
  if (!known) Fail(shownName, "unknown asset kind '." + extension + "'");
  switch (entry.kind) {
    case AssetKind::Template:
    case AssetKind::Data:
    case AssetKind::Scene:
      ParseAssetDocument(entry.kind, bytes, shownName);
      break;
    case AssetKind::Texture:
      ReadPng(bytes, entry, shownName);
      break;
    case AssetKind::Audio:
      if (extension == "wav")
        ReadWave(bytes, entry, shownName);
      else
        ReadOggVorbis(bytes, entry, shownName);
      break;
    case AssetKind::Font:
      ReadFont(bytes, shownName);
      break;
    default:
      break;
  }
  return entry;
}

}  // namespace kestrin::engine
