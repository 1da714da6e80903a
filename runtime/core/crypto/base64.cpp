/*
 * Converts between bytes and padded Base64 through OpenSSL's block functions. Decode first checks
 * the whole text itself, because EVP_DecodeBlock trims surrounding whitespace and so accepts more
 * than this class promises.
 */
#include "runtime/core/crypto/base64.h"

#include <openssl/evp.h>

#include <algorithm>

#include "runtime/core/crypto/crypto_error.h"

namespace kestrin::runtime {
namespace {

bool IsAlphabet(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// EVP_EncodeBlock and EVP_DecodeBlock take int lengths; larger inputs go in pieces that
// are whole groups (3 bytes in, 4 characters out).
constexpr size_t kEncodePiece = size_t{3} << 28;
constexpr size_t kDecodePiece = size_t{4} << 28;

}  // namespace

std::string Base64::Encode(std::span<const uint8_t> bytes) {
  // Rounds up to whole groups: 4 bytes give 4 * (6 / 3) = 8 characters. EVP_EncodeBlock also
  // writes a NUL after its output, which the next piece overwrites or which lands on the string's
  // own terminator.
  std::string text(4 * ((bytes.size() + 2) / 3), '\0');
  size_t written = 0;
  for (size_t start = 0; start < bytes.size(); start += kEncodePiece) {
    size_t piece = std::min(kEncodePiece, bytes.size() - start);
    written += static_cast<size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data() + written),
                                                   bytes.data() + start, static_cast<int>(piece)));
  }
  text.resize(written);
  return text;
}

std::vector<uint8_t> Base64::Decode(std::string_view text) {
  if (text.size() % 4 != 0) throw CryptoError("Base64 text length is not a multiple of 4");
  // Counting stops at two, so in "A===" the third "=" from the end is left to the alphabet check,
  // which rejects it.
  size_t padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  for (size_t i = 0; i < text.size() - padding; ++i)
    if (!IsAlphabet(text[i])) throw CryptoError("Base64 text holds a character outside the alphabet");

  // "TWE=" gets room for 3 bytes and decodes to 3; the last resize then drops 1 for the padding
  // and leaves 2.
  std::vector<uint8_t> bytes(text.size() / 4 * 3);
  size_t written = 0;
  for (size_t start = 0; start < text.size(); start += kDecodePiece) {
    size_t piece = std::min(kDecodePiece, text.size() - start);
    int count = EVP_DecodeBlock(bytes.data() + written, reinterpret_cast<const unsigned char*>(text.data() + start),
                                static_cast<int>(piece));
    if (count < 0) throw CryptoError("Base64 text could not be decoded");
    written += static_cast<size_t>(count);
  }
  // EVP_DecodeBlock counts the padding's place as zero bytes.
  bytes.resize(written - padding);
  return bytes;
}

}  // namespace kestrin::runtime
