#include "runtime/core/crypto/encryption.h"

#include <gtest/gtest.h>

#include "runtime/core/kestrin_exception.h"
#include "tests/runtime/core/crypto/crypto_test_support.h"

namespace kestrin::runtime {
namespace {

using testing::Bytes;

std::vector<uint8_t> Counting(size_t size) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i);
  return bytes;
}

// How many leading bytes differ from the original.
size_t MaskedPrefix(const std::vector<uint8_t>& original, const std::vector<uint8_t>& masked) {
  size_t i = 0;
  while (i < original.size() && original[i] != masked[i]) ++i;
  for (size_t j = i; j < original.size(); ++j) EXPECT_EQ(original[j], masked[j]) << "byte " << j;
  return i;
}

struct LengthCase {
  size_t size;
  int length;
  size_t masked;
};

class SelfXorLengths : public ::testing::TestWithParam<LengthCase> {};

TEST_P(SelfXorLengths, MasksTheFirstLengthBytesInPlace) {
  const LengthCase& c = GetParam();
  const std::vector<uint8_t> code = {0x80, 0x81, 0x82};  // never equal to a counting byte's XOR identity
  std::vector<uint8_t> original = Counting(c.size), bytes = original;
  Encryption::GetSelfXorBytes(bytes, code, c.length);
  EXPECT_EQ(MaskedPrefix(original, bytes), c.masked);
  for (size_t i = 0; i < c.masked; ++i) EXPECT_EQ(bytes[i], original[i] ^ code[i % 3]);
  Encryption::GetSelfXorBytes(bytes, code, c.length);
  EXPECT_EQ(bytes, original);
}

INSTANTIATE_TEST_SUITE_P(Lengths, SelfXorLengths,
                         ::testing::Values(LengthCase{100, 220, 100},  // past the end: the whole array
                                           LengthCase{100, 5, 5}, LengthCase{100, -1, 100}, LengthCase{100, 0, 0},
                                           LengthCase{100, 100, 100}, LengthCase{0, 3, 0}));

TEST(Encryption, QuickFormsMaskOnlyTheFirst220Bytes) {
  const std::vector<uint8_t> code = {0xF0};
  std::vector<uint8_t> original = Counting(1000), bytes = original;
  Encryption::GetQuickSelfXorBytes(bytes, code);
  EXPECT_EQ(MaskedPrefix(original, bytes), 220u);
  EXPECT_EQ(Encryption::GetQuickXorBytes(original, code), bytes);
}

TEST(Encryption, CopyingFormsLeaveTheInputAlone) {
  const std::vector<uint8_t> original = Bytes("hello world"), code = Bytes("key");
  std::vector<uint8_t> copy = Encryption::GetXorBytes(original, code);
  std::vector<uint8_t> inPlace = original;
  Encryption::GetSelfXorBytes(inPlace, code);
  EXPECT_EQ(copy, inPlace);
  EXPECT_EQ(original, Bytes("hello world"));
  EXPECT_EQ(Encryption::GetXorBytes(original, code, 3),
            (std::vector<uint8_t>{'h' ^ 'k', 'e' ^ 'e', 'l' ^ 'y', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}));
}

TEST(Encryption, AnEmptyCodeIsRefused) {
  std::vector<uint8_t> bytes = Bytes("abc");
  try {
    Encryption::GetSelfXorBytes(bytes, {});
    ADD_FAILURE() << "an empty code was accepted";
  } catch (const KestrinException& e) {
    EXPECT_STREQ(e.what(), "异或二进制流Code长度无效。");
  }
  EXPECT_THROW(Encryption::GetXorBytes(bytes, {}), KestrinException);
  EXPECT_EQ(bytes, Bytes("abc"));
}

}  // namespace
}  // namespace kestrin::runtime
