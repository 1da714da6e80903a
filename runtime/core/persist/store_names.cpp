#include "runtime/core/persist/store_names.h"

#include <cstdint>

namespace kestrin::runtime {
namespace {

// Decodes one code point at `i` and advances `i`. A byte that does not start a valid
// sequence becomes 0x110000 + byte: above every real code point, and distinct per byte.
uint32_t NextCodePoint(std::string_view text, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  uint8_t lead = byte(i);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  int length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead <= 0xDF ? 2 : 0;
  if (lead >= 0xF5) length = 0;
  if (length == 0 || i + length > text.size()) {
    ++i;
    return 0x110000u + lead;
  }
  uint32_t code = lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    uint8_t next = byte(i + k);
    if ((next & 0xC0) != 0x80) {
      ++i;
      return 0x110000u + lead;
    }
    code = (code << 6) | (next & 0x3F);
  }
  static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    ++i;
    return 0x110000u + lead;
  }
  i += length;
  return code;
}

bool IsUpper(uint32_t c) { return c >= 'A' && c <= 'Z'; }
uint32_t Fold(uint32_t c) { return IsUpper(c) ? c + ('a' - 'A') : c; }

// <0, 0 or >0 by folded code points, then by case (lower first).
int CompareFolded(std::string_view a, std::string_view b) {
  int caseOrder = 0;
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    uint8_t ba = static_cast<uint8_t>(a[i]), bb = static_cast<uint8_t>(b[j]);
    // Plain ASCII, the common case, needs no decoding.
    uint32_t ca = ba < 0x80 ? (++i, ba) : NextCodePoint(a, i);
    uint32_t cb = bb < 0x80 ? (++j, bb) : NextCodePoint(b, j);
    uint32_t fa = Fold(ca), fb = Fold(cb);
    if (fa != fb) return fa < fb ? -1 : 1;
    if (caseOrder == 0 && ca != cb) caseOrder = IsUpper(ca) ? 1 : -1;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return caseOrder;
}

}  // namespace

bool NameLess::operator()(std::string_view a, std::string_view b) const {
  int order = CompareFolded(a, b);
  if (order != 0) return order < 0;
  return a < b;  // same letters, same case pattern: only differently formed bytes remain
}

bool IsFileNameComponent(std::string_view name) {
  if (name.empty() || name.size() > kMaxFileNameComponentBytes || name == "." || name == "..") return false;
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool IsStoreFileName(std::string_view fileName) {
  return fileName.ends_with(kStoreFileExtension) &&
         IsFileNameComponent(fileName.substr(0, fileName.size() - kStoreFileExtension.size()));
}

}  // namespace kestrin::runtime
