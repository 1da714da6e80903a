#pragma once
// The framework's ciphers: AES-CBC with PKCS#7 padding under the archive, HTTP and normal
// keys of the key record "Aes", and the scrambling of compiled Lua scripts under its Lua
// key. Texts are UTF-8; byte results are new arrays unless an operation says "in place".
//
// Keyed operations (those that use the record's keys) raise KestrinException
// "CipherHelper 未初始化。" before Init. AES and Base64 failures (a key that is not 16,
// 24 or 32 bytes, an IV that is not 16, bad padding, a ciphertext that is not whole
// blocks, text that is not Base64) raise CryptoError; a range outside an array raises
// std::out_of_range. No key, IV or plaintext is ever logged.
//
// Nothing here keeps shared scratch state: every operation is safe on any thread once
// Init has run.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/components/aes_passward.h"

namespace kestrin::engine::lua {
class State;
}

namespace kestrin::runtime {

class CipherHelper {
 public:
  // The AES block and IV size in bytes.
  static constexpr int IvLength = 16;
  using Iv = std::array<uint8_t, IvLength>;

  // Keeps the UTF-8 bytes of the record's five texts. Their sizes are checked where they
  // are used, as AES failures.
  static void Init(const AesPassward& aespwd);
  static bool IsInitialised();
  // Forgets the keys, as before Init. Tests only.
  static void ResetForTests();
  // The HTTP key bytes. Keyed.
  static std::vector<uint8_t> HttpKey();

  // AES-CBC-PKCS7 of `bytes`; with `concatIv` the result is `iv` followed by the
  // ciphertext.
  static std::vector<uint8_t> Encrypt(std::span<const uint8_t> bytes, std::span<const uint8_t> key,
                                      std::span<const uint8_t> iv, bool concatIv);
  // The plaintext of `bytes`; with `skipIv` the first `iv.size()` bytes are left out and
  // the rest is decrypted.
  static std::vector<uint8_t> Decrypt(std::span<const uint8_t> bytes, std::span<const uint8_t> key,
                                      std::span<const uint8_t> iv, bool skipIv);

  // Base64 of the ciphertext of `value` under the normal key and IV, no IV in front: the
  // same text always gives the same output. Keyed.
  static std::string EncryptString(std::string_view value);
  static std::string DecryptString(std::string_view value);

  // Base64 of a fresh random IV followed by the ciphertext of `value` under the archive
  // key: 16 + 16 * (floor(n / 16) + 1) bytes before Base64 for n bytes of text. Keyed.
  static std::string EncryptArchive(std::string_view value);
  // Reverses EncryptArchive; a text decoding to fewer than 16 bytes raises
  // std::out_of_range. Keyed.
  static std::string DecryptArchive(std::string_view value);

  // 16 bytes from the cryptographic random source, each 0 to 254 (255 is drawn again).
  static Iv GetRandomIv();

  // AES under the HTTP key and `iv`; the IV is not part of the output or the input.
  // Keyed.
  static std::vector<uint8_t> EncryptHttpContent(std::span<const uint8_t> bytes, std::span<const uint8_t> iv);
  static std::vector<uint8_t> DecryptHttpContent(std::span<const uint8_t> bytes, std::span<const uint8_t> iv);

  // Scrambles compiled script bytes in place and returns them: with t = n / 10, bytes 0
  // to t-1 are XORed with the Lua key, the rest bit-inverted. Below 10 bytes (t = 0) the
  // XOR covers the whole array, as XorBytes reads a length of 0 as "to the end", and
  // the inversion does too. Keyed.
  static std::span<uint8_t> EncryptLuaCodes(std::span<uint8_t> bytes);
  // Undoes EncryptLuaCodes in place and returns the bytes. Keyed.
  static std::span<uint8_t> DecryptLuaCodes(std::span<uint8_t> bytes);

  // XORs `length` bytes from `offset` in place with the repeating key `xorBytes`. A
  // `length` of 0 or below means to the end. An `offset` below 0 raises
  // std::invalid_argument "'offset' parameter must be greater than 0."; a range past the
  // end raises std::out_of_range. An empty key or range changes nothing.
  static void XorBytes(std::span<uint8_t> bytes, std::span<const uint8_t> xorBytes, int offset, int length);
  // Inverts every bit of `length` bytes from `offset` in place, with XorBytes' checks.
  static void InvBytes(std::span<uint8_t> bytes, int offset, int length);

  // [key if withKey] + [iv if withIv] + the ciphertext of `bytes` under `key` and `iv`.
  static std::vector<uint8_t> EncriptExt(std::span<const uint8_t> bytes, std::span<const uint8_t> key,
                                         std::span<const uint8_t> iv, bool withKey, bool withIv);
  // Reverses EncriptExt. With `withKey` the key is read from the input (the argument
  // gives only its length); likewise the IV with `withIv`. An empty input is returned as
  // it is; an input shorter than the key and IV it should carry raises std::out_of_range.
  static std::vector<uint8_t> DecriptExt(std::span<const uint8_t> bytes, std::span<const uint8_t> key,
                                         std::span<const uint8_t> iv, bool withKey, bool withIv);

  // Byte arrays cross as strings (copies); the in-place operations return the result.
  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::runtime
