/*
 * Checks the cipher helper from the bottom up. Raw AES-CBC is compared with published vectors, and
 * the string, archive and HTTP wrappers are then compared with that raw call under the test keys.
 * Tests of the keyed wrappers use a fixture for the key record, while one test resets the helper's
 * static state and shows that they raise without it. The rest covers random IVs, Lua script
 * scrambling, XOR and inversion over ranges, and output that carries its key and IV in front.
 */
#include "runtime/core/crypto/cipher_helper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "runtime/core/crypto/base64.h"
#include "runtime/core/crypto/crypto_error.h"
#include "runtime/core/kestrin_exception.h"
#include "tests/runtime/core/crypto/crypto_test_support.h"

namespace kestrin::runtime {
namespace {

using testing::Bytes;
using testing::CipherTest;
using testing::Hex;
using testing::TestKeys;

// NIST SP 800-38A, F.2: CBC-AES128/192/256.Encrypt, four blocks under one IV.
struct NistCase {
  // Becomes the test's name suffix. The other two fields are hex text that Hex turns into bytes.
  const char* name;
  const char* key;
  const char* ciphertext;
};
constexpr const char* kNistIv = "000102030405060708090a0b0c0d0e0f";
// 128 hex digits, that is 64 bytes or four whole blocks.
constexpr const char* kNistPlaintext =
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";
const NistCase kNist[] = {
    {"AES128", "2b7e151628aed2a6abf7158809cf4f3c",
     "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
     "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7"},
    {"AES192", "8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b",
     "4f021db243bc633d7178183a9fa071e8b4d9ada9ad7dedf4e5e738763f69145a"
     "571b242012fb7ae07fa9baac3df102e008b0e27988598881d920a9e64f5615cd"},
    {"AES256", "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
     "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
     "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b"},
};

class NistVectors : public ::testing::TestWithParam<NistCase> {};

TEST_P(NistVectors, EncryptGivesTheVectorFollowedByOnePaddingBlock) {
  const NistCase& c = GetParam();
  std::vector<uint8_t> out = CipherHelper::Encrypt(Hex(kNistPlaintext), Hex(c.key), Hex(kNistIv), false);
  ASSERT_EQ(out.size(), 80u);  // whole blocks still get a full block of padding
  // Only the first 64 bytes are compared, because the vectors do not include the padding block.
  // The decryption below covers that block.
  EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 64), Hex(c.ciphertext));
  EXPECT_EQ(CipherHelper::Decrypt(out, Hex(c.key), Hex(kNistIv), false), Hex(kNistPlaintext));
}

TEST_P(NistVectors, ConcatIvPutsTheIvInFrontAndSkipIvReadsPastIt) {
  const NistCase& c = GetParam();
  std::vector<uint8_t> out = CipherHelper::Encrypt(Hex(kNistPlaintext), Hex(c.key), Hex(kNistIv), true);
  // 16 bytes of IV, 64 of ciphertext and 16 of padding.
  ASSERT_EQ(out.size(), 96u);
  EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 16), Hex(kNistIv));
  EXPECT_EQ(std::vector<uint8_t>(out.begin() + 16, out.begin() + 80), Hex(c.ciphertext));
  EXPECT_EQ(CipherHelper::Decrypt(out, Hex(c.key), Hex(kNistIv), true), Hex(kNistPlaintext));
}

INSTANTIATE_TEST_SUITE_P(Cbc, NistVectors, ::testing::ValuesIn(kNist),
                         [](const auto& p) { return std::string(p.param.name); });

// Each call has one bad argument among good ones, so the exception can be traced to it: a 15-byte
// key, an 8-byte IV, a partial block, no ciphertext, the wrong key, and an input shorter than the
// IV it should start with.
TEST(CipherHelperAes, RefusesBadKeysIvsAndCiphertexts) {
  std::vector<uint8_t> key = Hex("2b7e151628aed2a6abf7158809cf4f3c"), iv = Hex(kNistIv);
  EXPECT_THROW(CipherHelper::Encrypt(Bytes("x"), Bytes("fifteen bytes!!"), iv, false), CryptoError);
  EXPECT_THROW(CipherHelper::Encrypt(Bytes("x"), key, Bytes("short iv"), false), CryptoError);
  std::vector<uint8_t> good = CipherHelper::Encrypt(Bytes("some text"), key, iv, false);
  EXPECT_THROW(CipherHelper::Decrypt(std::span(good).first(15), key, iv, false), CryptoError);
  EXPECT_THROW(CipherHelper::Decrypt({}, key, iv, false), CryptoError);
  // The wrong key shows only because the decrypted bytes do not end in valid padding. By chance,
  // roughly one key in 256 would pass that check, so changing the key, IV or text here can change
  // the outcome.
  EXPECT_THROW(CipherHelper::Decrypt(good, Hex("000102030405060708090a0b0c0d0e0f"), iv, false), CryptoError);
  // Five bytes cannot hold the 16-byte IV to be skipped. That is a range error, raised as another
  // type than the cipher errors above.
  EXPECT_THROW(CipherHelper::Decrypt(Bytes("short"), key, iv, true), std::out_of_range);
}

TEST(CipherHelperBeforeInit, KeyedOperationsRaise) {
  // The key record is static and would otherwise remain from an earlier test in the same process.
  CipherHelper::ResetForTests();
  // 16 bytes of data and a 16-byte IV, so the size of the input cannot be the reason for an
  // exception below.
  std::vector<uint8_t> bytes = Bytes("0123456789abcdef");
  std::vector<uint8_t> iv(16);
  EXPECT_THROW(CipherHelper::HttpKey(), KestrinException);
  EXPECT_THROW(CipherHelper::EncryptString("a"), KestrinException);
  EXPECT_THROW(CipherHelper::DecryptString("a"), KestrinException);
  EXPECT_THROW(CipherHelper::EncryptArchive("a"), KestrinException);
  EXPECT_THROW(CipherHelper::DecryptArchive("a"), KestrinException);
  EXPECT_THROW(CipherHelper::EncryptHttpContent(bytes, iv), KestrinException);
  EXPECT_THROW(CipherHelper::DecryptHttpContent(bytes, iv), KestrinException);
  EXPECT_THROW(CipherHelper::EncryptLuaCodes(bytes), KestrinException);
  EXPECT_THROW(CipherHelper::DecryptLuaCodes(bytes), KestrinException);
  try {
    CipherHelper::EncryptArchive("a");
  } catch (const KestrinException& e) {
    EXPECT_STREQ(e.what(), "CipherHelper 未初始化。");
  }
  // The unkeyed operations need no record.
  EXPECT_NO_THROW(CipherHelper::GetRandomIv());
  // Length 0 means up to the end, so this call inverts all 16 bytes.
  EXPECT_NO_THROW(CipherHelper::InvBytes(bytes, 0, 0));
}

using CipherHelperKeyed = CipherTest;

// Every call draws a new IV, so the same text gives two different results. Both still decrypt,
// because the IV travels in front of the ciphertext.
TEST_F(CipherHelperKeyed, ArchiveTextsDifferEachTimeAndHaveTheIvPlusPaddedLength) {
  for (std::string text : {"", "a", "fifteen bytes!!", "sixteen bytes!!!", "seventeen bytes!!", "点数 and more"}) {
    std::string first = CipherHelper::EncryptArchive(text);
    std::string second = CipherHelper::EncryptArchive(text);
    EXPECT_NE(first, second) << text;
    EXPECT_EQ(CipherHelper::DecryptArchive(first), text);
    EXPECT_EQ(CipherHelper::DecryptArchive(second), text);
    // Padding always adds 1 to 16 bytes: texts of 0 and 15 bytes give 32 in total, and those of 16
    // and 17 give 48. size() counts UTF-8 bytes, not characters.
    EXPECT_EQ(Base64::Decode(first).size(), 16 + 16 * (text.size() / 16 + 1)) << text;
  }
}

TEST_F(CipherHelperKeyed, ArchiveUsesTheArchiveKeyAfterTheIv) {
  std::vector<uint8_t> raw = Base64::Decode(CipherHelper::EncryptArchive("hello"));
  std::span<const uint8_t> all(raw);
  // The first 16 bytes serve as the IV argument, and the true flag makes Decrypt start reading
  // after them.
  EXPECT_EQ(CipherHelper::Decrypt(all, Bytes(TestKeys::Archive), all.first(16), true), Bytes("hello"));
}

TEST_F(CipherHelperKeyed, ArchiveRefusesDamagedTexts) {
  EXPECT_THROW(CipherHelper::DecryptArchive("not base64!"), CryptoError);
  // Valid Base64, but its 15 decoded bytes are one short of an IV, hence the range error instead
  // of a cipher error.
  EXPECT_THROW(CipherHelper::DecryptArchive(Base64::Encode(Bytes("fifteen bytes!!"))), std::out_of_range);
  std::vector<uint8_t> raw = Base64::Decode(CipherHelper::EncryptArchive("hello"));
  // Takes the 32 bytes down to 31, so the part after the IV is no longer a whole block.
  raw.pop_back();
  EXPECT_THROW(CipherHelper::DecryptArchive(Base64::Encode(raw)), CryptoError);
}

// Key and IV are both fixed here, so equal texts give equal results, unlike archives. The output
// does not carry the IV.
TEST_F(CipherHelperKeyed, NormalStringsAreFixedUnderTheNormalKeyAndIv) {
  std::string first = CipherHelper::EncryptString("hello 世界");
  EXPECT_EQ(first, CipherHelper::EncryptString("hello 世界"));
  EXPECT_EQ(CipherHelper::DecryptString(first), "hello 世界");
  EXPECT_EQ(Base64::Decode(first),
            CipherHelper::Encrypt(Bytes("hello 世界"), Bytes(TestKeys::Normal), Bytes(TestKeys::NormalIv), false));
}

// The caller draws the IV and has to pass it along separately, since the sealed body does not
// contain it.
TEST_F(CipherHelperKeyed, HttpContentUsesTheHttpKeyWithoutTheIv) {
  EXPECT_EQ(CipherHelper::HttpKey(), Bytes(TestKeys::Http));
  CipherHelper::Iv iv = CipherHelper::GetRandomIv();
  std::vector<uint8_t> body = Bytes("{\"code\":0}");
  std::vector<uint8_t> sealed = CipherHelper::EncryptHttpContent(body, iv);
  EXPECT_EQ(sealed, CipherHelper::Encrypt(body, Bytes(TestKeys::Http), iv, false));
  EXPECT_EQ(CipherHelper::DecryptHttpContent(sealed, iv), body);
}

TEST(CipherHelperRandomIv, SixteenFreshBytesNeverTwoFiftyFive) {
  std::set<CipherHelper::Iv> seen;
  std::set<uint8_t> values;
  for (int i = 0; i < 2000; ++i) {
    CipherHelper::Iv iv = CipherHelper::GetRandomIv();
    seen.insert(iv);
    values.insert(iv.begin(), iv.end());
  }
  // Repeating one of 2000 random 16-byte values is so unlikely that a duplicate points to a broken
  // generator.
  EXPECT_EQ(seen.size(), 2000u);
  EXPECT_EQ(values.count(255), 0u);
  EXPECT_EQ(values.size(), 255u);  // 32000 draws reach every value from 0 to 254
}

// Lua script scrambling: the head of n / 10 bytes is XORed, the rest inverted.
struct LuaCase {
  size_t size;
  size_t xored;     // leading bytes XORed with the key
  size_t inverted;  // bytes inverted, from `size - inverted`
};

// CipherTest supplies the key record, and WithParamInterface adds the parameter to a fixture that
// has none of its own.
class LuaCodes : public CipherTest, public ::testing::WithParamInterface<LuaCase> {};

TEST_P(LuaCodes, ScrambleAndRestore) {
  const LuaCase& c = GetParam();
  std::vector<uint8_t> original(c.size);
  // A pattern that differs from byte to byte, so a shifted or skipped byte shows: 11, 48, 85 and
  // so on, wrapping at 256.
  for (size_t i = 0; i < c.size; ++i) original[i] = static_cast<uint8_t>(i * 37 + 11);
  std::vector<uint8_t> expected = original;
  std::string key = TestKeys::Lua;
  // The key repeats when the head is longer than it is.
  for (size_t i = 0; i < c.xored; ++i) expected[i] ^= static_cast<uint8_t>(key[i % key.size()]);
  // For 25 bytes this starts at 25 - 23 = 2, right after the XORed head. For 7 bytes it starts at
  // 0, so each byte is changed twice.
  for (size_t i = c.size - c.inverted; i < c.size; ++i) expected[i] = static_cast<uint8_t>(~expected[i]);

  std::vector<uint8_t> bytes = original;
  std::span<uint8_t> result = CipherHelper::EncryptLuaCodes(bytes);
  EXPECT_EQ(result.data(), bytes.data());  // in place
  EXPECT_EQ(bytes, expected);
  // Both steps undo themselves and do not depend on their order within a byte, so the buffer
  // returns to its first state.
  CipherHelper::DecryptLuaCodes(bytes);
  EXPECT_EQ(bytes, original);
}

// For 7 bytes the head is 7 / 10 = 0 bytes long. In XorBytes a length of 0 means up to the end,
// which fits the whole array being XORed.
INSTANTIATE_TEST_SUITE_P(Sizes, LuaCodes,
                         ::testing::Values(LuaCase{25, 2, 23},  // bytes 0 and 1 XORed, 2 to 24 inverted
                                           LuaCase{7, 7, 7},    // below 10: all XORed, then all inverted
                                           LuaCase{0, 0, 0}, LuaCase{100, 10, 90}),
                         [](const auto& p) { return std::to_string(p.param.size) + "Bytes"; });

struct RangeCase {
  const char* name;
  // A length of 0 or less means from the offset to the end.
  int offset, length;
  // Indexes that must change; the test expects the other bytes to stay as they were.
  std::vector<size_t> touched;
};

class XorBytesRanges : public ::testing::TestWithParam<RangeCase> {};

TEST_P(XorBytesRanges, XorAndInvertTheRange) {
  const RangeCase& c = GetParam();
  const std::vector<uint8_t> original = Bytes("abcdefgh");
  const std::vector<uint8_t> key = {0x01, 0x02, 0x04};
  std::vector<uint8_t> xored = original, inverted = original, expectedXor = original, expectedInv = original;
  for (size_t k = 0; k < c.touched.size(); ++k) {
    // `k` counts from the start of the range, not of the array. With offset 2 and length 4, bytes
    // 2, 3, 4 and 5 meet the key bytes 1, 2, 4 and 1.
    expectedXor[c.touched[k]] ^= key[k % key.size()];  // the key restarts at the offset
    expectedInv[c.touched[k]] = static_cast<uint8_t>(~expectedInv[c.touched[k]]);
  }
  CipherHelper::XorBytes(xored, key, c.offset, c.length);
  CipherHelper::InvBytes(inverted, c.offset, c.length);
  EXPECT_EQ(xored, expectedXor);
  EXPECT_EQ(inverted, expectedInv);
}

// An offset equal to the size is accepted and touches nothing, as the last case shows.
INSTANTIATE_TEST_SUITE_P(Ranges, XorBytesRanges,
                         ::testing::Values(RangeCase{"LengthZeroIsToTheEnd", 0, 0, {0, 1, 2, 3, 4, 5, 6, 7}},
                                           RangeCase{"NegativeLengthIsToTheEnd", 5, -3, {5, 6, 7}},
                                           RangeCase{"MiddleRange", 2, 4, {2, 3, 4, 5}},
                                           RangeCase{"WholeArray", 0, 8, {0, 1, 2, 3, 4, 5, 6, 7}},
                                           RangeCase{"OffsetAtTheEnd", 8, 0, {}}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(CipherHelperXorBytes, RefusesANegativeOffsetAndARangePastTheEnd) {
  std::vector<uint8_t> bytes = Bytes("abcdefgh");
  std::vector<uint8_t> key = Bytes("k");
  try {
    CipherHelper::XorBytes(bytes, key, -1, 2);
    // Not fatal, so the remaining checks still run.
    ADD_FAILURE() << "offset -1 was accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "'offset' parameter must be greater than 0.");
  }
  EXPECT_THROW(CipherHelper::InvBytes(bytes, -1, 0), std::invalid_argument);
  EXPECT_THROW(CipherHelper::XorBytes(bytes, {}, -1, 0), std::invalid_argument);  // checked before the key
  // 4 + 5 is 9, one past the eight bytes.
  EXPECT_THROW(CipherHelper::XorBytes(bytes, key, 4, 5), std::out_of_range);
  EXPECT_THROW(CipherHelper::InvBytes(bytes, 0, 9), std::out_of_range);
  // The refused calls must not have changed anything, so the range has to be checked before the
  // first byte is written.
  EXPECT_EQ(bytes, Bytes("abcdefgh"));
}

// There is no key byte to repeat, and an index taken modulo the key size would divide by zero, so
// this case needs its own way out.
TEST(CipherHelperXorBytes, AnEmptyKeyChangesNothing) {
  std::vector<uint8_t> bytes = Bytes("abcdefgh");
  CipherHelper::XorBytes(bytes, {}, 0, 0);
  EXPECT_EQ(bytes, Bytes("abcdefgh"));
}

struct ExtCase {
  bool withKey, withIv;
};

class EncriptExtFraming : public ::testing::TestWithParam<ExtCase> {};

// Builds the expected bytes by hand in the order key, IV, ciphertext, leaving out what the flags
// do not ask for. Reading back needs the same flags as writing, because nothing in the output
// tells which parts are present.
TEST_P(EncriptExtFraming, KeyAndIvGoInFrontWhenAskedAndComeBackOut) {
  const auto [withKey, withIv] = GetParam();
  std::vector<uint8_t> key = Bytes(TestKeys::Archive), iv = Bytes(TestKeys::NormalIv), text = Bytes("{\"a\":1}");
  std::vector<uint8_t> out = CipherHelper::EncriptExt(text, key, iv, withKey, withIv);
  std::vector<uint8_t> expected;
  if (withKey) expected.insert(expected.end(), key.begin(), key.end());
  if (withIv) expected.insert(expected.end(), iv.begin(), iv.end());
  std::vector<uint8_t> cipher = CipherHelper::Encrypt(text, key, iv, false);
  expected.insert(expected.end(), cipher.begin(), cipher.end());
  EXPECT_EQ(out, expected);
  EXPECT_EQ(CipherHelper::DecriptExt(out, key, iv, withKey, withIv), text);
}

INSTANTIATE_TEST_SUITE_P(Flags, EncriptExtFraming,
                         ::testing::Values(ExtCase{false, false}, ExtCase{true, false}, ExtCase{false, true},
                                           ExtCase{true, true}));

TEST(CipherHelperDecriptExt, TakesTheKeyAndIvFromTheInputNotTheArguments) {
  std::vector<uint8_t> key = Bytes(TestKeys::Archive), iv = Bytes(TestKeys::NormalIv);
  std::vector<uint8_t> out = CipherHelper::EncriptExt(Bytes("payload"), key, iv, true, true);
  // Neither matches what was used to encrypt, so the payload can come back only if the key and IV
  // were read from the front of the input.
  std::vector<uint8_t> otherKey(16, 0x55), otherIv(16, 0x66);
  EXPECT_EQ(CipherHelper::DecriptExt(out, otherKey, otherIv, true, true), Bytes("payload"));
}

TEST(CipherHelperDecriptExt, AnEmptyInputComesBackAndAShortOneIsRefused) {
  std::vector<uint8_t> key(16, 1), iv(16, 2);
  // Empty input returns early, although the flags ask for a key and an IV that are not there.
  EXPECT_TRUE(CipherHelper::DecriptExt({}, key, iv, true, true).empty());
  // After a 16-byte key only 4 of the IV's 16 bytes are left.
  EXPECT_THROW(CipherHelper::DecriptExt(Bytes("only twenty bytes..."), key, iv, true, true), std::out_of_range);
}

}  // namespace
}  // namespace kestrin::runtime
