/*
 * Encrypts and decrypts strings through CipherHelper, with a key and an IV that the caller may
 * each give or leave out. All four public coders go through Encode or Decode, which turn the
 * secrets into bytes and tell the cipher which of them travel inside the output. The Base64 pair
 * takes given secrets byte for byte, while the bytes pair first reduces them to ASCII. Decoding
 * therefore needs the same pair, the same given secrets and the same ones left out as encoding
 * did.
 */
#include "mini_runtime/util/mini_aes_encrypt.h"

#include <array>
#include <cstdint>
#include <vector>

#include "engine/lua/lua.h"
#include "runtime/core/crypto/base64.h"
#include "runtime/core/crypto/byte_view.h"
#include "runtime/core/crypto/cipher_helper.h"
#include "runtime/core/crypto/converter.h"

namespace kestrin::mini {
namespace {

using runtime::AsBytes;
using runtime::CipherHelper;
using runtime::ToByteString;

// Each character outside ASCII becomes a single '?', whatever its length: "é" is C3 A9, where C3
// yields the '?' and A9, a continuation byte, is dropped.
std::string AsciiOf(std::string_view text) {
  // Well-formed first, so that each character is one lead byte and its continuations.
  std::string wellFormed = runtime::Converter::GetString(AsBytes(text));
  std::string ascii;
  for (unsigned char c : wellFormed) {
    if (c < 0x80)
      ascii.push_back(static_cast<char>(c));
    else if (c >= 0xC0)
      ascii.push_back('?');
  }
  return ascii;
}

// The caller's secret, or a fresh random one that the output must carry.
struct Secret {
  std::string bytes;
  bool random = false;
};

// The test is for presence, so key and IV are decided separately and one may be given while the
// other is random. The ASCII step touches given secrets only; random bytes stay raw.
Secret SecretOf(const MiniAESEncrypt::Secret& given, bool ascii) {
  if (given) return {ascii ? AsciiOf(*given) : *given, false};
  return {MiniAESEncrypt::GetRandomSecretBytes(), true};
}

std::string Encode(std::string_view content, const MiniAESEncrypt::Secret& specialKey,
                   const MiniAESEncrypt::Secret& specialIv, bool ascii) {
  Secret key = SecretOf(specialKey, ascii);
  Secret iv = SecretOf(specialIv, ascii);
  return ToByteString(
      CipherHelper::EncriptExt(AsBytes(content), AsBytes(key.bytes), AsBytes(iv.bytes), key.random, iv.random));
}

std::string Decode(std::string_view content, const MiniAESEncrypt::Secret& specialKey,
                   const MiniAESEncrypt::Secret& specialIv, bool ascii) {
  // Empty input gives an empty result without reaching the cipher, where there would be no carried
  // secret to read.
  if (content.empty()) return "";
  // A carried secret is read from the input; only its length is given here.
  const std::string carried(MiniAESEncrypt::RandomSecretLength, '\0');
  std::string key = specialKey ? (ascii ? AsciiOf(*specialKey) : *specialKey) : carried;
  std::string iv = specialIv ? (ascii ? AsciiOf(*specialIv) : *specialIv) : carried;
  // The two flags mirror key.random and iv.random in Encode: an absent secret is looked for in the
  // input, a given one is not.
  return ToByteString(CipherHelper::DecriptExt(AsBytes(content), AsBytes(key), AsBytes(iv), !specialKey, !specialIv));
}

}  // namespace

std::string MiniAESEncrypt::EncodeToBase64(std::string_view content, const Secret& specialKey,
                                           const Secret& specialIv) {
  return runtime::Base64::Encode(AsBytes(Encode(content, specialKey, specialIv, false)));
}

std::string MiniAESEncrypt::DecodeFromBase64(std::string_view content, const Secret& specialKey,
                                             const Secret& specialIv) {
  std::vector<uint8_t> bytes = runtime::Base64::Decode(content);
  // The plaintext is made well-formed text on the way out, so content that is not valid UTF-8 does
  // not come back byte for byte; DecodeToBytes leaves out this step.
  return runtime::Converter::GetString(AsBytes(Decode(ToByteString(bytes), specialKey, specialIv, false)));
}

std::string MiniAESEncrypt::EncodeToBytes(std::string_view content, const Secret& specialKey, const Secret& specialIv) {
  // The result is raw cipher bytes held in a string, not text, and may contain zero bytes.
  return Encode(content, specialKey, specialIv, true);
}

std::string MiniAESEncrypt::DecodeToBytes(std::string_view content, const Secret& specialKey, const Secret& specialIv) {
  return Decode(content, specialKey, specialIv, true);
}

std::string MiniAESEncrypt::GetRandomSecretBytes() {
  // Random keys come from the IV generator too, so both have the IV's length. Decode announces
  // RandomSecretLength for a carried secret, and the two lengths must agree.
  CipherHelper::Iv random = CipherHelper::GetRandomIv();
  return ToByteString(random);
}

std::string MiniAESEncrypt::GetRandomSecretString() {
  std::string text = GetRandomSecretBytes();
  // Replacing bytes in place keeps the length: 41 stays 'A', E3 becomes '?'. The result is pure
  // ASCII, so AsciiOf leaves it unchanged and both coder pairs see the same secret.
  for (char& c : text)
    if (static_cast<unsigned char>(c) >= 0x80) c = '?';
  return text;
}

void MiniAESEncrypt::BindLua(engine::lua::State& lua) {
  engine::lua::Class<MiniAESEncrypt>(lua, "Kestrin.MiniRuntime.MiniAESEncrypt")
      .Constant("RandomSecretLength", RandomSecretLength)
      .StaticMethod("EncodeToBase64", [](const std::string& content, Secret specialKey,
                                         Secret specialIv) { return EncodeToBase64(content, specialKey, specialIv); })
      .Params({"content", "specialKey", "specialIv"})
      .StaticMethod("DecodeFromBase64",
                    [](const std::string& content, Secret specialKey, Secret specialIv) {
                      return DecodeFromBase64(content, specialKey, specialIv);
                    })
      .Params({"content", "specialKey", "specialIv"})
      .StaticMethod("EncodeToBytes", [](const std::string& content, Secret specialKey,
                                        Secret specialIv) { return EncodeToBytes(content, specialKey, specialIv); })
      .Params({"content", "specialKey", "specialIv"})
      .StaticMethod("DecodeToBytes", [](const std::string& content, Secret specialKey,
                                        Secret specialIv) { return DecodeToBytes(content, specialKey, specialIv); })
      .Params({"content", "specialKey", "specialIv"})
      .StaticMethod("GetRandomSecretBytes", [] { return GetRandomSecretBytes(); })
      .StaticMethod("GetRandomSecretString", [] { return GetRandomSecretString(); });
}

}  // namespace kestrin::mini
