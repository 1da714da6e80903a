#include "engine/core/utf8.h"

namespace kestrin::engine {

namespace {
// Reads the well-formed sequence at text[i]: its code point and length, or false.
bool DecodeOne(std::string_view text, size_t i, char32_t& code, size_t& length) {
  auto byte = static_cast<unsigned char>(text[i]);
  if (byte < 0x80) {
    code = byte;
    length = 1;
    return true;
  }
  if ((byte & 0xE0) == 0xC0)
    length = 2, code = byte & 0x1F;
  else if ((byte & 0xF0) == 0xE0)
    length = 3, code = byte & 0x0F;
  else if ((byte & 0xF8) == 0xF0)
    length = 4, code = byte & 0x07;
  else
    return false;
  if (i + length > text.size()) return false;
  for (size_t k = 1; k < length; ++k) {
    auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return false;
    code = (code << 6) | (next & 0x3F);
  }
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  return code >= kSmallest[length] && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
}
}  // namespace

bool IsValidUtf8(std::string_view text) {
  char32_t code;
  size_t length;
  for (size_t i = 0; i < text.size(); i += length)
    if (!DecodeOne(text, i, code, length)) return false;
  return true;
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  char32_t code;
  size_t length;
  for (size_t i = 0; i < text.size();) {
    if (DecodeOne(text, i, code, length)) {
      out.push_back(code);
      i += length;
    } else {
      out.push_back(U'\uFFFD');
      ++i;
    }
  }
  return out;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) AppendUtf8(out, c);
  return out;
}

}  // namespace kestrin::engine
