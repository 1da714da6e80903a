/*
 * Encrypts and decrypts with AES-CBC through OpenSSL and scrambles script bytes with a XOR and a
 * bit inversion. Init publishes an immutable set of keys in one atomic pointer, and keyed
 * operations take a reference to that set first, so they must come after Init. The AES operations
 * end in Transform, which appends to a vector; callers put an IV or key in front simply by filling
 * that vector beforehand. The text operations wrap this in Base64 and UTF-8 conversion. The script
 * operations work in place on the caller's bytes and keep their length.
 */
#include "runtime/core/crypto/cipher_helper.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <stdexcept>

#include "engine/lua/lua.h"
#include "runtime/core/crypto/base64.h"
#include "runtime/core/crypto/byte_view.h"
#include "runtime/core/crypto/converter.h"
#include "runtime/core/crypto/crypto_error.h"
#include "runtime/core/kestrin_exception.h"

namespace kestrin::runtime {
namespace {

// Never changed once published: a new Init swaps in a whole new object, so a reader cannot see the
// archive key of one record beside the HTTP key of another.
struct Keys {
  std::vector<uint8_t> archive, http, lua, normal, normalIv;
};

// Set once at start-up; tests may set it again, so readers hold their own reference.
std::atomic<std::shared_ptr<const Keys>> g_keys;

// The returned reference keeps the keys alive for the caller even if Init or ResetForTests
// replaces them in the middle of an operation. Spans into the keys are valid only while that
// reference is held.
std::shared_ptr<const Keys> RequireKeys() {
  std::shared_ptr<const Keys> keys = g_keys.load(std::memory_order_acquire);
  if (!keys) throw KestrinException("CipherHelper 未初始化。");
  return keys;
}

// Copies the text's bytes as they stand, so a key's size is its UTF-8 length, not its number of
// characters.
std::vector<uint8_t> Utf8Bytes(const std::string& text) { return Converter::GetBytes(std::string_view(text)); }

// Ciphers fetched once: OpenSSL 3 would otherwise look the algorithm up again on every
// operation, which shows on short texts. Never freed; the library outlives callers.
const EVP_CIPHER* CbcFor(size_t keySize) {
  // The first call fetches all three, whatever its key size, and the language makes this
  // initialisation thread-safe. A fetch that fails stays null for the life of the process, which
  // is why the chosen cipher is tested after the switch.
  static EVP_CIPHER* const aes128 = EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr);
  static EVP_CIPHER* const aes192 = EVP_CIPHER_fetch(nullptr, "AES-192-CBC", nullptr);
  static EVP_CIPHER* const aes256 = EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr);
  const EVP_CIPHER* cipher = nullptr;
  switch (keySize) {
    case 16:
      cipher = aes128;
      break;
    case 24:
      cipher = aes192;
      break;
    case 32:
      cipher = aes256;
      break;
    default:
      throw CryptoError("AES key must be 16, 24 or 32 bytes, not " + std::to_string(keySize));
  }
  if (!cipher) throw CryptoError("AES-CBC is not available in this OpenSSL");
  return cipher;
}

struct ContextFree {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

// EVP lengths are ints: larger inputs go through in whole-block pieces.
constexpr size_t kPiece = size_t{1} << 30;

// Appends AES-CBC-PKCS7 of `input` to `out`, with a cipher object of its own that is
// released however the transform ends.
void Transform(bool encrypt, std::span<const uint8_t> input, std::span<const uint8_t> key, std::span<const uint8_t> iv,
               std::vector<uint8_t>& out) {
  const EVP_CIPHER* cipher = CbcFor(key.size());
  // OpenSSL receives only a pointer to the IV and reads 16 bytes from it, so a shorter span would
  // be read past its end.
  if (iv.size() != CipherHelper::IvLength)
    throw CryptoError("AES IV must be 16 bytes, not " + std::to_string(iv.size()));
  // An empty ciphertext passes this test but fails in the final step, since PKCS#7 output has at
  // least one block.
  if (!encrypt && input.size() % CipherHelper::IvLength != 0)
    throw CryptoError("AES ciphertext is not a whole number of 16-byte blocks");
  std::unique_ptr<EVP_CIPHER_CTX, ContextFree> context(EVP_CIPHER_CTX_new());
  if (!context || EVP_CipherInit_ex2(context.get(), cipher, key.data(), iv.data(), encrypt ? 1 : 0, nullptr) != 1)
    throw CryptoError("AES cipher could not be set up");

  // Whatever `out` already holds is kept as a prefix and the result goes behind it. `input`, `key`
  // and `iv` must not point into `out`, because the resize may move its storage.
  const size_t start = out.size();
  out.resize(start + input.size() + CipherHelper::IvLength);  // room for the padding block
  size_t written = 0;
  // Chaining state lives in the context, so the pieces join as one stream. An empty plaintext
  // skips the loop, and the final step alone writes its single padding block.
  for (size_t offset = 0; offset < input.size(); offset += kPiece) {
    int piece = static_cast<int>(std::min(kPiece, input.size() - offset));
    int count = 0;
    if (EVP_CipherUpdate(context.get(), out.data() + start + written, &count, input.data() + offset, piece) != 1)
      throw CryptoError("AES transform failed");
    written += static_cast<size_t>(count);
  }
  int count = 0;
  // Encrypting 20 bytes, the update writes 16 and this step writes the last 4 with 12 bytes of
  // padding, 32 in all. When decrypting, this is where the padding is checked and removed, so
  // bytes written earlier are not a result until it succeeds.
  if (EVP_CipherFinal_ex(context.get(), out.data() + start + written, &count) != 1)
    throw CryptoError(encrypt ? "AES transform failed" : "AES padding is invalid (wrong key or damaged data)");
  written += static_cast<size_t>(count);
  // Cuts the spare room off again: the 20-byte example reserved 36 bytes and keeps 32.
  out.resize(start + written);
}

std::vector<uint8_t> Transform(bool encrypt, std::span<const uint8_t> input, std::span<const uint8_t> key,
                               std::span<const uint8_t> iv) {
  // Starts from an empty vector, so the result has no prefix.
  std::vector<uint8_t> out;
  Transform(encrypt, input, key, iv, out);
  return out;
}

// The range that XorBytes and InvBytes work on, with their checks.
std::span<uint8_t> CheckedRange(std::span<uint8_t> bytes, int offset, int length) {
  if (offset < 0) throw std::invalid_argument("'offset' parameter must be greater than 0.");
  const int64_t size = static_cast<int64_t>(bytes.size());
  // Done in 64 bits so that offset plus length cannot overflow an int. With 10 bytes and offset 4,
  // length 0 becomes 6, while length 7 reaches 11 and throws.
  const int64_t count = length <= 0 ? size - offset : length;
  if (offset + count > size) throw std::out_of_range("offset and length reach past the end of the array");
  // With length 0, an offset of 12 into 10 bytes gives a count of -2, which passes the test above.
  // Returning here keeps it from turning into a huge size_t.
  if (count <= 0) return {};
  return bytes.subspan(static_cast<size_t>(offset), static_cast<size_t>(count));
}

void XorRange(std::span<uint8_t> range, std::span<const uint8_t> key) {
  // Without this return, key[0] below would read from an empty span.
  if (key.empty()) return;
  // The key starts over at the first byte of the range, not of the array, so undoing a XOR needs
  // the same offset. A 3-byte key over 5 bytes is used in the order 0, 1, 2, 0, 1.
  for (size_t i = 0, k = 0; i < range.size(); ++i) {
    range[i] ^= key[k];
    if (++k == key.size()) k = 0;
  }
}

void InvertRange(std::span<uint8_t> range) {
  // `~` works on an int after promotion, and the cast keeps the low 8 bits: 0x0F becomes 0xF0.
  // Applying it twice restores the byte.
  for (uint8_t& b : range) b = static_cast<uint8_t>(~b);
}

// The two parts of a script's bytes: the XORed head and the inverted tail. Below 10
// bytes the head is empty, which XorBytes reads as "to the end": both cover it all.
struct ScriptParts {
  std::span<uint8_t> head, tail;
};
ScriptParts SplitScript(std::span<uint8_t> bytes) {
  // 25 bytes give a head of 2 and a tail of 23. The split depends on the length alone, which
  // scrambling does not change, so both directions find the same parts.
  size_t t = bytes.size() / 10;
  if (t == 0) return {bytes, bytes};
  return {bytes.first(t), bytes.subspan(t)};
}

}  // namespace

void CipherHelper::Init(const AesPassward& aespwd) {
  // The set is filled completely before the store; the release there pairs with the acquire in
  // RequireKeys, so a reader that sees the pointer also sees the finished keys.
  auto keys = std::make_shared<Keys>();
  keys->archive = Utf8Bytes(aespwd.ArchiveKey);
  keys->http = Utf8Bytes(aespwd.HttpKey);
  keys->normal = Utf8Bytes(aespwd.NormalKey);
  keys->normalIv = Utf8Bytes(aespwd.NormalIv);
  keys->lua = Utf8Bytes(aespwd.LuaKey);
  g_keys.store(std::move(keys), std::memory_order_release);
}

bool CipherHelper::IsInitialised() { return g_keys.load(std::memory_order_acquire) != nullptr; }

// Operations already running finish with the keys they hold; later keyed calls throw until Init
// runs again.
void CipherHelper::ResetForTests() { g_keys.store(nullptr, std::memory_order_release); }

// The vector is copied out before the temporary reference is dropped.
std::vector<uint8_t> CipherHelper::HttpKey() { return RequireKeys()->http; }

std::vector<uint8_t> CipherHelper::Encrypt(std::span<const uint8_t> bytes, std::span<const uint8_t> key,
                                           std::span<const uint8_t> iv, bool concatIv) {
  std::vector<uint8_t> out;
  if (concatIv) {
    // Reserves the largest possible result, so the resize in Transform does not have to move the
    // IV.
    out.reserve(iv.size() + bytes.size() + IvLength);
    out.assign(iv.begin(), iv.end());
  }
  Transform(true, bytes, key, iv, out);
  return out;
}

std::vector<uint8_t> CipherHelper::Decrypt(std::span<const uint8_t> bytes, std::span<const uint8_t> key,
                                           std::span<const uint8_t> iv, bool skipIv) {
  if (skipIv) {
    if (bytes.size() < iv.size()) throw std::out_of_range("the input is shorter than its IV");
    // The skipped bytes are not compared with `iv`: decryption uses the argument, and only its
    // size decides how much is dropped.
    bytes = bytes.subspan(iv.size());
  }
  return Transform(false, bytes, key, iv);
}

std::string CipherHelper::EncryptString(std::string_view value) {
  auto keys = RequireKeys();
  // 20 bytes of text become 32 of ciphertext and 44 characters of Base64.
  return Base64::Encode(Transform(true, AsBytes(value), keys->normal, keys->normalIv));
}

std::string CipherHelper::DecryptString(std::string_view value) {
  auto keys = RequireKeys();
  // GetString replaces ill-formed UTF-8 with U+FFFD, so a value encrypted from arbitrary bytes may
  // not come back unchanged.
  return Converter::GetString(Transform(false, Base64::Decode(value), keys->normal, keys->normalIv));
}

std::string CipherHelper::EncryptArchive(std::string_view value) {
  auto keys = RequireKeys();
  // Drawn anew for each call, so equal texts give different outputs; the IV travels in front
  // because DecryptArchive has no other source for it.
  Iv iv = GetRandomIv();
  return Base64::Encode(Encrypt(AsBytes(value), keys->archive, iv, true));
}

std::string CipherHelper::DecryptArchive(std::string_view value) {
  auto keys = RequireKeys();
  std::vector<uint8_t> bytes = Base64::Decode(value);
  // Must precede `first`, which has undefined behaviour on a shorter span. Exactly 16 bytes pass
  // here and then fail in Transform as an empty ciphertext.
  if (bytes.size() < IvLength) throw std::out_of_range("an archive text holds at least its 16-byte IV");
  std::span<const uint8_t> all(bytes);
  // The IV is a view of the same 16 bytes that skipIv then drops, so `bytes` has to outlive the
  // call.
  return Converter::GetString(Decrypt(all, keys->archive, all.first(IvLength), true));
}

CipherHelper::Iv CipherHelper::GetRandomIv() {
  Iv iv;
  if (RAND_bytes(iv.data(), IvLength) != 1) throw CryptoError("the random source failed");
  // Redrawing 255 keeps each byte uniform over 0 to 254.
  for (uint8_t& b : iv)
    while (b == 255)
      if (RAND_bytes(&b, 1) != 1) throw CryptoError("the random source failed");
  return iv;
}

std::vector<uint8_t> CipherHelper::EncryptHttpContent(std::span<const uint8_t> bytes, std::span<const uint8_t> iv) {
  // The temporary reference from RequireKeys lives until the end of this full expression, which
  // keeps the key span valid throughout Transform.
  return Transform(true, bytes, RequireKeys()->http, iv);
}

std::vector<uint8_t> CipherHelper::DecryptHttpContent(std::span<const uint8_t> bytes, std::span<const uint8_t> iv) {
  return Transform(false, bytes, RequireKeys()->http, iv);
}

std::span<uint8_t> CipherHelper::EncryptLuaCodes(std::span<uint8_t> bytes) {
  auto keys = RequireKeys();
  // From 10 bytes up the parts do not overlap. Below that both cover the whole array, and XOR and
  // inversion can be undone in either order because each only flips bits.
  ScriptParts parts = SplitScript(bytes);
  XorRange(parts.head, keys->lua);
  InvertRange(parts.tail);
  return bytes;
}

std::span<uint8_t> CipherHelper::DecryptLuaCodes(std::span<uint8_t> bytes) {
  auto keys = RequireKeys();
  ScriptParts parts = SplitScript(bytes);
  InvertRange(parts.tail);
  XorRange(parts.head, keys->lua);
  return bytes;
}

void CipherHelper::XorBytes(std::span<uint8_t> bytes, std::span<const uint8_t> xorBytes, int offset, int length) {
  XorRange(CheckedRange(bytes, offset, length), xorBytes);
}

void CipherHelper::InvBytes(std::span<uint8_t> bytes, int offset, int length) {
  InvertRange(CheckedRange(bytes, offset, length));
}

std::vector<uint8_t> CipherHelper::EncriptExt(std::span<const uint8_t> bytes, std::span<const uint8_t> key,
                                              std::span<const uint8_t> iv, bool withKey, bool withIv) {
  std::vector<uint8_t> out;
  // An upper bound for the whole result, which keeps the copied key and IV from being moved when
  // Transform appends.
  out.reserve((withKey ? key.size() : 0) + (withIv ? iv.size() : 0) + bytes.size() + IvLength);
  if (withKey) out.insert(out.end(), key.begin(), key.end());
  if (withIv) out.insert(out.end(), iv.begin(), iv.end());
  Transform(true, bytes, key, iv, out);
  return out;
}

std::vector<uint8_t> CipherHelper::DecriptExt(std::span<const uint8_t> bytes, std::span<const uint8_t> key,
                                              std::span<const uint8_t> iv, bool withKey, bool withIv) {
  // Returns before key and IV sizes are looked at. EncriptExt never produces an empty result, as
  // even empty input yields a padding block.
  if (bytes.empty()) return {};
  // Cuts `count` bytes off the front of `bytes` and returns a view of them, so successive calls
  // walk through the input.
  auto take = [&bytes](size_t count) {
    if (bytes.size() < count) throw std::out_of_range("the input is shorter than the key and IV it carries");
    std::span<const uint8_t> head = bytes.first(count);
    bytes = bytes.subspan(count);
    return head;
  };
  // The key must be taken before the IV, in the order EncriptExt wrote them. With a 32-byte key
  // and both flags, an 80-byte input splits into key 0 to 31, IV 32 to 47 and ciphertext 48 to 79.
  if (withKey) key = take(key.size());
  if (withIv) iv = take(iv.size());
  return Transform(false, bytes, key, iv);
}

void CipherHelper::BindLua(engine::lua::State& lua) {
  using Bytes = const std::string&;
  engine::lua::Class<CipherHelper>(lua, "Kestrin.Runtime.CipherHelper")
      .Constant("IvLength", IvLength)
      .StaticMethod("Init",
                    [](AesPassward* aespwd) {
                      if (!aespwd) throw KestrinException("CipherHelper.Init aespwd 无效。");
                      Init(*aespwd);
                    })
      .Params({"aespwd"})
      .StaticProperty("HttpKey", [] { return ToByteString(HttpKey()); })
      .StaticMethod("Encrypt",
                    [](Bytes bytes, Bytes key, Bytes iv, bool concatIv) {
                      return ToByteString(Encrypt(AsBytes(bytes), AsBytes(key), AsBytes(iv), concatIv));
                    })
      .Params({"bytes", "key", "iv", "concatIv"})
      .StaticMethod("Decrypt",
                    [](Bytes bytes, Bytes key, Bytes iv, bool skipIv) {
                      return ToByteString(Decrypt(AsBytes(bytes), AsBytes(key), AsBytes(iv), skipIv));
                    })
      .Params({"bytes", "key", "iv", "skipIv"})
      .StaticMethod("EncryptString", [](Bytes value) { return EncryptString(value); })
      .Params({"value"})
      .StaticMethod("DecryptString", [](Bytes value) { return DecryptString(value); })
      .Params({"value"})
      .StaticMethod("EncryptArchive", [](Bytes value) { return EncryptArchive(value); })
      .Params({"value"})
      .StaticMethod("DecryptArchive", [](Bytes value) { return DecryptArchive(value); })
      .Params({"value"})
      .StaticMethod("GetRandomIv", [] { return ToByteString(GetRandomIv()); })
      .StaticMethod("EncryptHttpContent",
                    [](Bytes bytes, Bytes iv) { return ToByteString(EncryptHttpContent(AsBytes(bytes), AsBytes(iv))); })
      .Params({"bytes", "iv"})
      .StaticMethod("DecryptHttpContent",
                    [](Bytes bytes, Bytes iv) { return ToByteString(DecryptHttpContent(AsBytes(bytes), AsBytes(iv))); })
      .Params({"bytes", "iv"})
      .StaticMethod("EncryptLuaCodes",
                    [](std::string bytes) {
                      // `bytes` is taken by value, so the in-place work changes this lambda's own
                      // string, which is then returned. The other in-place bindings do the same.
                      EncryptLuaCodes(AsWritableBytes(bytes));
                      return bytes;
                    })
      .Params({"bytes"})
      .StaticMethod("DecryptLuaCodes",
                    [](std::string bytes) {
                      DecryptLuaCodes(AsWritableBytes(bytes));
                      return bytes;
                    })
      .Params({"bytes"})
      .StaticMethod("XorBytes",
                    [](std::string bytes, Bytes xorBytes, int offset, int length) {
                      XorBytes(AsWritableBytes(bytes), AsBytes(xorBytes), offset, length);
                      return bytes;
                    })
      .Params({"bytes", "xorBytes", "offset:bytes", "length:bytes"})
      .StaticMethod("InvBytes",
                    [](std::string bytes, int offset, int length) {
                      InvBytes(AsWritableBytes(bytes), offset, length);
                      return bytes;
                    })
      .Params({"bytes", "offset:bytes", "length:bytes"})
      .StaticMethod("EncriptExt",
                    [](Bytes bytes, Bytes key, Bytes iv, bool withKey, bool withIv) {
                      return ToByteString(EncriptExt(AsBytes(bytes), AsBytes(key), AsBytes(iv), withKey, withIv));
                    })
      .Params({"bytes", "key", "iv", "withKey", "withIv"})
      .StaticMethod("DecriptExt",
                    [](Bytes bytes, Bytes key, Bytes iv, bool withKey, bool withIv) {
                      return ToByteString(DecriptExt(AsBytes(bytes), AsBytes(key), AsBytes(iv), withKey, withIv));
                    })
      .Params({"bytes", "key", "iv", "withKey", "withIv"});
}

}  // namespace kestrin::runtime
