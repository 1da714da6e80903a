// The Lua surface of the ciphers, digests and converters: byte arrays cross as strings
// (copies), and the in-place operations return their result.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/lua/lua.h"
#include "runtime/core/crypto/byte_view.h"
#include "runtime/core/crypto/cipher_helper.h"
#include "runtime/core/crypto/converter.h"
#include "runtime/root/runtime_registry.h"
#include "tests/runtime/core/crypto/crypto_test_support.h"
#include "tests/support/temp_folder.h"

namespace kestrin::runtime {
namespace {

using ::testing::HasSubstr;

class CryptoLua : public testing::CipherTest {
 protected:
  void SetUp() override {
    CipherTest::SetUp();
    BindRuntime(lua_);
  }
  void TearDown() override {
    Converter::SetScreenDpi(0);
    CipherTest::TearDown();
  }

  // Runs a chunk and returns its first result ("" or false or 0 when it is not of that kind).
  std::string Eval(const std::string& code) { return First(code).AsString().value_or(""); }
  bool EvalBool(const std::string& code) { return First(code).AsBool().value_or(false); }
  double EvalNumber(const std::string& code) { return First(code).AsNumber().value_or(0); }
  engine::lua::Value First(const std::string& code) {
    std::vector<engine::lua::Value> results = lua_.DoString(code);
    return results.empty() ? engine::lua::Value() : results[0];
  }
  template <class V>
  void SetGlobal(const std::string& name, const V& value) {
    lua_.Globals().RawSet(name, value);
  }
  // The message of the Lua error a chunk raises.
  std::string ErrorOf(const std::string& code) {
    try {
      lua_.DoString(code);
    } catch (const engine::lua::LuaError& e) {
      return e.what();
    }
    return "no error";
  }

  engine::lua::State lua_;
};

TEST_F(CryptoLua, ArchiveAndNormalStrings) {
  EXPECT_TRUE(EvalBool(R"(
    local C = Kestrin.Runtime.CipherHelper
    local a, b = C.EncryptArchive("点数"), C.EncryptArchive("点数")
    return a ~= b and C.DecryptArchive(a) == "点数" and C.DecryptString(C.EncryptString("x")) == "x"
  )"));
  EXPECT_EQ(Eval("return Kestrin.Runtime.CipherHelper.HttpKey"), testing::TestKeys::Http);
  EXPECT_EQ(EvalNumber("return #Kestrin.Runtime.CipherHelper.GetRandomIv()"), 16);
  EXPECT_EQ(EvalNumber("return Kestrin.Runtime.CipherHelper.IvLength"), 16);
}

TEST_F(CryptoLua, KeyedCallsBeforeInitRaise) {
  CipherHelper::ResetForTests();
  EXPECT_THAT(ErrorOf("Kestrin.Runtime.CipherHelper.EncryptArchive('a')"), HasSubstr("CipherHelper 未初始化。"));
  EXPECT_THAT(ErrorOf("Kestrin.Runtime.CipherHelper.Init(nil)"), HasSubstr("CipherHelper.Init aespwd 无效。"));
}

TEST_F(CryptoLua, InitTakesTheKeyRecord) {
  AesPassward keys;
  keys.ArchiveKey = keys.HttpKey = keys.NormalKey = "0123456789abcdef";
  keys.NormalIv = "fedcba9876543210";
  keys.LuaKey = "k";
  SetGlobal("keys", static_cast<AesPassward*>(&keys));
  lua_.DoString("Kestrin.Runtime.CipherHelper.Init(keys)");
  EXPECT_EQ(ToByteString(CipherHelper::HttpKey()), "0123456789abcdef");
}

TEST_F(CryptoLua, ScriptsMakeTheirOwnKeyRecord) {
  CipherHelper::ResetForTests();
  EXPECT_EQ(Eval(R"(
    local keys = Kestrin.Runtime.AesPassward.New()
    keys.ArchiveKey, keys.HttpKey, keys.NormalKey = "0123456789abcdef", "http-key-0123456", "0123456789abcdef"
    keys.NormalIv, keys.LuaKey = "fedcba9876543210", "k"
    Kestrin.Runtime.CipherHelper.Init(keys)
    return keys.HttpKey .. "|" .. keys.LuaKey
  )"),
            "http-key-0123456|k");
  EXPECT_EQ(ToByteString(CipherHelper::HttpKey()), "http-key-0123456");
}

TEST_F(CryptoLua, ScriptScramblingReturnsACopy) {
  for (int size : {25, 7, 0}) {
    std::string original;
    for (int i = 0; i < size; ++i) original.push_back(static_cast<char>('a' + i % 26));
    std::string expected = original;
    CipherHelper::EncryptLuaCodes(AsWritableBytes(expected));
    SetGlobal("original", original);
    EXPECT_EQ(Eval("return Kestrin.Runtime.CipherHelper.EncryptLuaCodes(original)"), expected) << size;
    EXPECT_TRUE(EvalBool(R"(
      local C = Kestrin.Runtime.CipherHelper
      local copy = original
      return C.DecryptLuaCodes(C.EncryptLuaCodes(original)) == copy and original == copy
    )")) << size;
  }
}

TEST_F(CryptoLua, XorAndInvertReturnTheBytes) {
  EXPECT_EQ(Eval("return Kestrin.Runtime.CipherHelper.XorBytes('\\1\\2\\3', '\\1', 0, 0)"), std::string("\0\3\2", 3));
  EXPECT_EQ(Eval("return Kestrin.Runtime.CipherHelper.InvBytes('\\0\\255', 1, 1)"), std::string("\0\0", 2));
  EXPECT_THAT(ErrorOf("Kestrin.Runtime.CipherHelper.XorBytes('abc', 'k', -1, 0)"),
              HasSubstr("'offset' parameter must be greater than 0."));
  EXPECT_THAT(ErrorOf("Kestrin.Runtime.CipherHelper.Decrypt('abc', '0123456789abcdef', '0123456789abcdef', false)"),
              HasSubstr("whole number"));
}

TEST_F(CryptoLua, ExtFramingAndPlainAes) {
  EXPECT_TRUE(EvalBool(R"(
    local C = Kestrin.Runtime.CipherHelper
    local key, iv = "0123456789abcdef", "fedcba9876543210"
    local framed = C.EncriptExt("{}", key, iv, true, true)
    local plain = C.Decrypt(C.Encrypt("text", key, iv, true), key, iv, true)
    local http = C.DecryptHttpContent(C.EncryptHttpContent("body", iv), iv)
    return framed:sub(1, 32) == key .. iv and C.DecriptExt(framed, "any 16 byte key!", "any 16 bytes iv!", true, true) == "{}"
      and plain == "text" and http == "body"
  )"));
}

TEST_F(CryptoLua, EncryptionNilRules) {
  EXPECT_TRUE(EvalBool(R"(
    local E = Kestrin.Runtime.Encryption
    return E.GetSelfXorBytes(nil, nil) == nil and E.GetXorBytes(nil, "k") == nil
      and E.GetQuickXorBytes(nil, nil) == nil and E.QuickXorLength == 220
  )"));
  EXPECT_THAT(ErrorOf("Kestrin.Runtime.Encryption.GetSelfXorBytes('abc', nil)"), HasSubstr("异或二进制流Code无效。"));
  EXPECT_THAT(ErrorOf("Kestrin.Runtime.Encryption.GetXorBytes('abc', '')"), HasSubstr("异或二进制流Code长度无效。"));
  EXPECT_EQ(Eval("return Kestrin.Runtime.Encryption.GetSelfXorBytes('\\1\\1\\1', '\\1', 2)"), std::string("\0\0\1", 3));
  EXPECT_EQ(Eval("return Kestrin.Runtime.Encryption.GetQuickSelfXorBytes('\\1', '\\3')"), "\2");
}

TEST_F(CryptoLua, Digests) {
  testing::TempFolder folder;
  SetGlobal("empty", folder.Write("empty.bin", "").string());
  SetGlobal("missing", (folder.path() / "missing.bin").string());
  EXPECT_EQ(Eval("return Kestrin.Runtime.MD5Helper.FileMD5(empty)"), "D41D8CD98F00B204E9800998ECF8427E");
  EXPECT_EQ(Eval("return Kestrin.Runtime.MD5Helper.FileMD5(missing)"), "");
  EXPECT_EQ(Eval("return Kestrin.Runtime.MD5Helper.GetMD5HashFromString('abc')"), "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_EQ(Eval("return Kestrin.Runtime.MD5Helper.GetMD5HashFromBytes('abc')"), "900150983CD24FB0D6963F7D28E17F72");
  engine::LogCapture log;
  EXPECT_EQ(Eval("return Kestrin.Runtime.MD5Helper.GetMD5HashFromBytes(nil)"), "");
  EXPECT_EQ(log.Texts(engine::LogChannel::Error).size(), 1u);
}

TEST_F(CryptoLua, HexForms) {
  EXPECT_EQ(Eval("return Kestrin.Runtime.ByteHelper.ToHex(255)"), "FF");
  EXPECT_EQ(Eval("return Kestrin.Runtime.ByteHelper.ToHex('\\0\\10\\255')"), "000AFF");
  EXPECT_EQ(Eval("return Kestrin.Runtime.ByteHelper.ToHex('\\0\\10\\255', 'x2')"), "000aff");
  EXPECT_EQ(Eval("return Kestrin.Runtime.ByteHelper.ToHex('\\0\\10\\255', 1, 2)"), "0AFF");
}

TEST_F(CryptoLua, ConverterForms) {
  EXPECT_EQ(Eval("return Kestrin.Runtime.Converter.GetBytesInt32(1)"), std::string("\1\0\0\0", 4));
  EXPECT_EQ(Eval("return Kestrin.Runtime.Converter.GetBytes(true)"), "\1");
  EXPECT_EQ(Eval("return Kestrin.Runtime.Converter.GetBytesInt16(-2, '\\0\\0\\0', 1)"), std::string("\0\xFE\xFF", 3));
  EXPECT_TRUE(EvalBool(R"(
    local C = Kestrin.Runtime.Converter
    return C.GetUInt64(C.GetBytesUInt64(-1)) == -1 and C.GetInt32(C.GetBytesInt32(-5)) == -5
      and C.GetDouble(C.GetBytesDouble(0.1)) == 0.1 and C.GetBoolean("\0\7", 1) == true
      and C.GetChar(C.GetBytesChar(0x4E16)) == 0x4E16 and C.GetString("abc", 1, 2) == "bc"
      and C.GetBytes("text") == "text" and C.IsLittleEndian
  )"));
  EXPECT_THAT(ErrorOf("Kestrin.Runtime.Converter.GetBytesInt32(1, '\\0\\0\\0\\0\\0', 2)"),
              HasSubstr("Start index 无效。"));
  EXPECT_THAT(ErrorOf("Kestrin.Runtime.Converter.GetBytesInt32(1, nil)"), HasSubstr("Buffer 无效。"));
  EXPECT_THAT(ErrorOf("Kestrin.Runtime.Converter.GetString(nil)"), HasSubstr("Value 无效。"));
  EXPECT_THAT(ErrorOf("Kestrin.Runtime.Converter.GetBytesInt16(40000)"), HasSubstr("out of range"));
  EXPECT_THAT(ErrorOf("Kestrin.Runtime.Converter.GetCentimetersFromPixels(1)"),
              HasSubstr("必须先设置屏幕每英寸点数ScreenDpi。"));
  EXPECT_FLOAT_EQ(static_cast<float>(EvalNumber(R"(
    Kestrin.Runtime.Converter.ScreenDpi = 254
    return Kestrin.Runtime.Converter.GetCentimetersFromPixels(100)
  )")),
                  1.0f);
}

}  // namespace
}  // namespace kestrin::runtime
