/*
 * Compresses, encrypts and Base64-encodes strings, and reverses each step, in single calls that
 * keep no state between them. Both AES functions go through Aes, which differs only in its
 * direction flag, and CipherFor picks the cipher for it. Output buffers are sized for the worst
 * case where the library needs that, then cut to the length it reports.
 */
#include "tests/support/direct_codec.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <memory>
#include <stdexcept>

namespace kestrin::testing {
namespace {

// OpenSSL gets bare pointers and cannot notice a short key or IV, so the length checks here and in
// Aes keep it from reading past the caller's data.
const EVP_CIPHER* CipherFor(std::string_view key) {
  switch (key.size()) {
    case 16:
      return EVP_aes_128_cbc();
    case 24:
      return EVP_aes_192_cbc();
    case 32:
      return EVP_aes_256_cbc();
    default:
      throw std::runtime_error("AES key of a wrong length");
  }
}

std::string Aes(std::string_view input, std::string_view key, std::string_view iv, bool encrypt) {
  if (iv.size() != 16) throw std::runtime_error("AES IV of a wrong length");
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  const auto* k = reinterpret_cast<const unsigned char*>(key.data());
  const auto* v = reinterpret_cast<const unsigned char*>(iv.data());
  if (EVP_CipherInit_ex(ctx.get(), CipherFor(key), nullptr, k, v, encrypt ? 1 : 0) != 1)
    throw std::runtime_error("AES init failed");
  // Padding adds 1 to 16 bytes: 16 bytes of plain text become 32, since a full last block still
  // gets a block of padding.
  std::string out(input.size() + 16, '\0');
  int written = 0, last = 0;
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  // Update has to run before Final, which || guarantees. Final puts the last block behind the
  // `written` bytes and, when decrypting, fails on malformed padding.
  if (EVP_CipherUpdate(ctx.get(), o, &written, reinterpret_cast<const unsigned char*>(input.data()),
                       static_cast<int>(input.size())) != 1 ||
      EVP_CipherFinal_ex(ctx.get(), o + written, &last) != 1)
    throw std::runtime_error("AES failed");
  out.resize(static_cast<size_t>(written + last));
  return out;
}

}  // namespace

std::string GzipDirect(std::string_view data) {
  z_stream stream{};
  // 31 is a 15-bit window plus 16, which asks zlib for the gzip header and trailer instead of its
  // own.
  deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
  // deflateBound needs the initialised stream; its worst-case size lets a single Z_FINISH call end
  // the stream.
  std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  int status = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (status != Z_STREAM_END) throw std::runtime_error("gzip failed");
  return out;
}

std::string GunzipDirect(std::string_view data) {
  z_stream stream{};
  inflateInit2(&stream, 31);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  std::string out;
  char buffer[65536];
  int status = Z_OK;
  // Each round yields up to 64 KiB. Truncated or empty input leaves inflate without progress, so
  // it returns Z_BUF_ERROR, which ends the loop and fails the check below.
  while (status == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    status = inflate(&stream, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - stream.avail_out);
  }
  inflateEnd(&stream);
  if (status != Z_STREAM_END) throw std::runtime_error("gunzip failed");
  return out;
}

std::string AesEncryptDirect(std::string_view plain, std::string_view key, std::string_view iv) {
  return Aes(plain, key, iv, true);
}

std::string AesDecryptDirect(std::string_view cipher, std::string_view key, std::string_view iv) {
  return Aes(cipher, key, iv, false);
}

std::string Base64EncodeDirect(std::string_view bytes) {
  // EVP_EncodeBlock also writes a closing NUL, hence the extra byte: 5 input bytes reserve 4 * (7
  // / 3) + 1 = 9, and n is 8.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

std::string Base64DecodeDirect(std::string_view text) {
  std::string out(3 * (text.size() / 4) + 3, '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0) throw std::runtime_error("not Base64");
  // EVP_DecodeBlock counts padding as zero bytes: "TQ==" gives n = 3, and taking off 2 leaves the
  // single byte "M".
  size_t padding = text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0;
  out.resize(static_cast<size_t>(n) - padding);
  return out;
}

}  // namespace kestrin::testing
