// The mini codecs: byte conversions, 7-bit integers, masked strings, AES, MD5 and the
// text-file re-encoder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/lua/lua.h"
#include "mini_runtime/core/mini_kestrin_exception.h"
#include "mini_runtime/util/mini_aes_encrypt.h"
#include "mini_runtime/util/mini_converter.h"
#include "mini_runtime/util/mini_kestrin_binary_extension.h"
#include "mini_runtime/util/mini_md5_handler.h"
#include "runtime/core/crypto/base64.h"
#include "runtime/core/crypto/byte_view.h"
#include "tests/support/temp_folder.h"

namespace kestrin::mini {
namespace {

using ::testing::HasSubstr;
using Ext = MiniKestrinBinaryExtension;

std::string Hex(const std::string& bytes) { return MiniConverter::ToHex(bytes); }

std::string Unhex(std::string_view hex) {
  std::string bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return bytes;
}

std::string MiniErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const MiniKestrinException& e) {
    return e.what();
  }
  return "(no MiniKestrinException)";
}

TEST(MiniConverterTest, ValuesBecomeMachineOrderBytesAndWritersCheckTheirIndex) {
  ASSERT_TRUE(MiniConverter::IsLittleEndian());
  EXPECT_EQ(Hex(MiniConverter::GetBytesByInt(1)), "01000000");
  EXPECT_EQ(Hex(MiniConverter::GetBytesByULong(0x0102030405060708ull)), "0807060504030201");
  EXPECT_EQ(MiniConverter::GetDouble(MiniConverter::GetBytesByDouble(-2.5)), -2.5);
  EXPECT_TRUE(MiniConverter::GetBoolean(std::string("\x07", 1)));

  std::string buffer(6, '\0');
  MiniConverter::GetBytesByShort(-2, buffer, 4);
  EXPECT_EQ(Hex(buffer), "00000000FEFF");
  EXPECT_EQ(MiniConverter::GetInt16(buffer, 4), -2);
  EXPECT_EQ(MiniErrorOf([&] { MiniConverter::GetBytesByShort(1, buffer, 5); }), "startIndex 无效。");
  EXPECT_EQ(MiniErrorOf([&] { MiniConverter::GetBytesByInt(1, buffer, -1); }), "Start index 无效。");
  EXPECT_THROW(MiniConverter::GetInt32(buffer, 3), std::out_of_range);

  EXPECT_EQ(MiniConverter::ToHex(std::string("\xAB\x01", 2), "x2"), "ab01");
  EXPECT_EQ(MiniConverter::ToHex(std::string("\xAB\x01\x02", 3), 1, 2), "0102");
  EXPECT_EQ(MiniConverter::ToHex(uint8_t{0x0F}), "0F");
}

TEST(MiniConverterTest, UnitConversionsNeedTheScreenDensity) {
  MiniConverter::SetScreenDpi(0);
  EXPECT_EQ(MiniErrorOf([] { MiniConverter::GetCentimetersFromPixels(100); }), "必须先设置屏幕每英寸点数ScreenDpi。");
  MiniConverter::SetScreenDpi(254);
  EXPECT_FLOAT_EQ(MiniConverter::GetCentimetersFromPixels(100), 1.0f);
  EXPECT_FLOAT_EQ(MiniConverter::GetPixelsFromInches(0.5f), 127.0f);
  MiniConverter::SetScreenDpi(0);
}

TEST(MiniBinaryExtensionTest, SevenBitIntegersHaveTheirKnownBytes) {
  struct Case {
    std::function<void(runtime::BinaryWriter&)> write;
    const char* hex;
  };
  const Case cases[] = {
      {[](auto& w) { Ext::Write7BitEncodedInt32(w, 300); }, "AC02"},
      {[](auto& w) { Ext::Write7BitEncodedInt32(w, 0); }, "00"},
      {[](auto& w) { Ext::Write7BitEncodedInt32(w, -1); }, "FFFFFFFF0F"},
      {[](auto& w) { Ext::Write7BitEncodedInt64(w, -1); }, "FFFFFFFFFFFFFFFFFF01"},
      {[](auto& w) { Ext::Write7BitEncodedUInt32(w, 0xFFFFFFFFu); }, "FFFFFFFF0F"},
  };
  for (const Case& c : cases) {
    std::string bytes;
    runtime::BinaryWriter writer(bytes);
    c.write(writer);
    EXPECT_EQ(Hex(bytes), c.hex);
  }
  std::string bytes = Unhex("FFFFFFFF0F") + Unhex("FFFFFFFFFFFFFFFFFF01");
  runtime::BinaryReader reader(bytes);
  EXPECT_EQ(Ext::Read7BitEncodedInt32(reader), -1);
  EXPECT_EQ(Ext::Read7BitEncodedUInt64(reader), ~uint64_t{0});

  std::string six = Unhex("FFFFFFFFFFFF");
  runtime::BinaryReader tooLong(six);
  EXPECT_EQ(MiniErrorOf([&] { Ext::Read7BitEncodedInt32(tooLong); }), "7 bit encoded int 无效。");
  EXPECT_EQ(tooLong.Position(), 5u);
  std::string cut = Unhex("FF");
  runtime::BinaryReader early(cut);
  EXPECT_THROW(Ext::Read7BitEncodedInt32(early), runtime::BadDataError);
}

TEST(MiniBinaryExtensionTest, MaskedStringsRoundTripUpTo255BytesAndNeverReadShort) {
  const std::string key = "k3y";
  std::string bytes;
  runtime::BinaryWriter writer(bytes);
  Ext::WriteEncryptedString(writer, "", &key);
  Ext::WriteEncryptedString(writer, std::nullopt, nullptr);  // nothing to mask: no key needed
  const std::string longest(255, 'a');
  Ext::WriteEncryptedString(writer, longest, &key);
  EXPECT_EQ(bytes.substr(0, 3), std::string("\0\0\xFF", 3));
  EXPECT_NE(bytes.substr(3, 3), "aaa");  // masked

  runtime::BinaryReader reader(bytes);
  EXPECT_EQ(Ext::ReadEncryptedString(reader, &key), std::nullopt);
  EXPECT_EQ(Ext::ReadEncryptedString(reader, &key), std::nullopt);
  EXPECT_EQ(Ext::ReadEncryptedString(reader, &key), longest);

  std::string unchanged;
  runtime::BinaryWriter second(unchanged);
  EXPECT_EQ(MiniErrorOf([&] { Ext::WriteEncryptedString(second, std::string(256, 'b'), &key); }),
            "String '" + std::string(256, 'b') + "' is too long.");
  EXPECT_TRUE(unchanged.empty());
  const std::string empty;
  EXPECT_EQ(MiniErrorOf([&] { Ext::WriteEncryptedString(second, "x", &empty); }), "异或二进制流Code长度无效。");
  EXPECT_EQ(MiniErrorOf([&] { Ext::WriteEncryptedString(second, "x", nullptr); }), "异或二进制流Code无效。");

  std::string truncated = bytes.substr(2, 100);  // says 255, holds 99
  runtime::BinaryReader shortReader(truncated);
  EXPECT_THROW(Ext::ReadEncryptedString(shortReader, &key), runtime::BadDataError);
}

TEST(MiniAESEncryptTest, RandomSecretsTravelInFrontAndRoundTrip) {
  for (const std::string& text : {std::string("hi"), std::string(16, 'x'), std::string("一段文字")}) {
    std::vector<uint8_t> raw =
        runtime::Base64::Decode(MiniAESEncrypt::EncodeToBase64(text, std::nullopt, std::nullopt));
    ASSERT_GE(raw.size(), 48u);
    EXPECT_EQ((raw.size() - 32) % 16, 0u);
    EXPECT_EQ(MiniAESEncrypt::DecodeFromBase64(runtime::Base64::Encode(raw), std::nullopt, std::nullopt), text);
  }
  const std::string key = "0123456789abcdef0123456789abcdef";  // 32 bytes: AES-256
  std::string withIv = MiniAESEncrypt::EncodeToBytes("payload", key, std::nullopt);
  EXPECT_EQ(withIv.size(), 16u + 16u);
  EXPECT_EQ(MiniAESEncrypt::DecodeToBytes(withIv, key, std::nullopt), "payload");
  const std::string iv = "abcdefghijklmnop";
  std::string bare = MiniAESEncrypt::EncodeToBytes("payload", key, iv);
  EXPECT_EQ(bare.size(), 16u);  // nothing carried
  EXPECT_EQ(MiniAESEncrypt::DecodeToBytes(iv + bare, key, std::nullopt), "payload");
  EXPECT_EQ(MiniAESEncrypt::DecodeFromBase64("", std::nullopt, std::nullopt), "");
  EXPECT_EQ(MiniAESEncrypt::DecodeToBytes("", key, std::nullopt), "");
  EXPECT_ANY_THROW(MiniAESEncrypt::DecodeToBytes("short", std::nullopt, std::nullopt));
  EXPECT_ANY_THROW(MiniAESEncrypt::EncodeToBytes("x", "short key", std::nullopt));
}

TEST(MiniAESEncryptTest, GivenKeysMatchTheStandardVectors) {
  // AES-128-CBC and AES-256-CBC, first block of the published test vectors; the last
  // block is the padding.
  struct Case {
    const char* key;
    const char* ciphertext;
  };
  const Case cases[] = {
      {"2b7e151628aed2a6abf7158809cf4f3c", "7649ABAC8119B246CEE98E9B12E9197D"},
      {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4", "F58C4C04D6E5F1BA779EABFB5F7BFBD6"},
  };
  const std::string iv = Unhex("000102030405060708090a0b0c0d0e0f");
  const std::string plain = Unhex("6bc1bee22e409f96e93d7e117393172a");
  for (const Case& c : cases) {
    std::vector<uint8_t> out = runtime::Base64::Decode(MiniAESEncrypt::EncodeToBase64(plain, Unhex(c.key), iv));
    ASSERT_EQ(out.size(), 32u);
    EXPECT_EQ(MiniConverter::ToHex(runtime::ToByteString(out).substr(0, 16)), c.ciphertext);
  }
}

TEST(MiniAESEncryptTest, RandomSecretsNeverHoldByte255AndDecodeAsAscii) {
  for (int i = 0; i < 200; ++i) {
    std::string bytes = MiniAESEncrypt::GetRandomSecretBytes();
    ASSERT_EQ(bytes.size(), 16u);
    EXPECT_EQ(bytes.find('\xFF'), std::string::npos);
  }
  std::string text = MiniAESEncrypt::GetRandomSecretString();
  ASSERT_EQ(text.size(), 16u);
  for (char c : text) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
}

TEST(MiniMD5HandlerTest, DigestsOfTextsBytesAndReadOnlyFiles) {
  EXPECT_EQ(MiniMD5Handler::GetMD5HashFromString("abc"), "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_EQ(MiniMD5Handler::GetMD5HashFromString("a\xC3\xA9z"), MiniMD5Handler::GetMD5HashFromString("a?z"));
  EXPECT_EQ(MiniMD5Handler::GetMD5HashFromBytes(std::nullopt), "");
  EXPECT_EQ(MiniMD5Handler::GetMD5HashFromBytes(std::string("abc")), "900150983CD24FB0D6963F7D28E17F72");

  testing::TempFolder folder;
  std::filesystem::path file = folder.Write("locked.bin", "abc");
  std::filesystem::permissions(file, std::filesystem::perms::owner_read);
  EXPECT_EQ(MiniMD5Handler::FileMD5(file), "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_THROW(MiniMD5Handler::FileMD5(folder.path() / "missing.bin"), std::filesystem::filesystem_error);
  std::filesystem::permissions(file, std::filesystem::perms::owner_all);
}

TEST(MiniConverterTest, OnlyFilesWithAByteOrderMarkAreRewritten) {
  testing::TempFolder folder;
  struct Case {
    const char* name;
    std::string bytes;
    std::string after;
  };
  const std::string latin1 = "caf\xE9";  // not UTF-8: must survive as it is
  const Case cases[] = {
      {"a.txt", "\xEF\xBB\xBFhello", "hello"},
      {"sub/b.txt", std::string("\xFF\xFEh\0\xE9\0", 6), "h\xC3\xA9"},
      {"c.txt", std::string("\xFE\xFF\xD8\x3D\xDE\x00", 6), "\xF0\x9F\x98\x80"},
      {"d.txt", latin1, latin1},
      {"e.bin", "\xEF\xBB\xBFkept", "\xEF\xBB\xBFkept"},  // pattern does not match
  };
  for (const Case& c : cases) folder.Write(c.name, c.bytes);
  MiniConverter::ToNoBOMUTF8(folder.path(), "*.txt");
  for (const Case& c : cases) {
    std::ifstream in(folder.path() / c.name, std::ios::binary);
    std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(now, c.after) << c.name;
  }
}

TEST(MiniCodecsLuaTest, ScriptsSeeByteStringsAndTheMiniErrors) {
  engine::lua::State lua;
  MiniConverter::BindLua(lua);
  MiniKestrinBinaryExtension::BindLua(lua);
  MiniAESEncrypt::BindLua(lua);
  MiniMD5Handler::BindLua(lua);
  auto results = lua.DoString(R"(
    local M = Kestrin.MiniRuntime
    local buffer = M.MiniConverter.GetBytesByInt(7, "\0\0\0\0\0", 1)
    local bytes = M.MiniKestrinBinaryExtension._Write7BitEncodedInt32(300)
    local value, after = M.MiniKestrinBinaryExtension._Read7BitEncodedInt32("x" .. bytes, 1)
    local masked = M.MiniKestrinBinaryExtension._WriteEncryptedString("hi", "k")
    local text = M.MiniKestrinBinaryExtension._ReadEncryptedString(masked, "k")
    local secret = M.MiniAESEncrypt.DecodeFromBase64(M.MiniAESEncrypt.EncodeToBase64("s", nil, nil), nil, nil)
    local ok, err = pcall(M.MiniConverter.GetString, nil)
    return M.MiniConverter.ToHex(buffer), M.MiniConverter.ToHex(bytes), value, after, text, secret, err,
           M.MiniMD5Handler.GetMD5HashFromBytes(nil)
  )");
  EXPECT_EQ(results[0].AsString(), "0007000000");
  EXPECT_EQ(results[1].AsString(), "AC02");
  EXPECT_EQ(results[2].AsInteger(), 300);
  EXPECT_EQ(results[3].AsInteger(), 3);
  EXPECT_EQ(results[4].AsString(), "hi");
  EXPECT_EQ(results[5].AsString(), "s");
  EXPECT_THAT(results[6].AsString().value_or(""), HasSubstr("Value 无效。"));
  EXPECT_EQ(results[7].AsString(), "");
}

}  // namespace
}  // namespace kestrin::mini
