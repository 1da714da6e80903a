/*
 * Checks the conversion of bytes to hex text: single bytes, whole arrays, ranges and format
 * strings.
 */
#include "runtime/core/crypto/byte_helper.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/runtime/core/crypto/crypto_test_support.h"

namespace kestrin::runtime {
namespace {

// 0x00 and 0x0A show whether leading zeros are kept, and 0xFF whether a byte is treated as
// unsigned.
const std::vector<uint8_t> kBytes = {0x00, 0x0A, 0x7F, 0xFF};

TEST(ByteHelper, UpperCaseTwoDigitsPerByte) {
  EXPECT_EQ(ByteHelper::ToHex(uint8_t{0x0A}), "0A");
  EXPECT_EQ(ByteHelper::ToHex(uint8_t{0xFF}), "FF");
  EXPECT_EQ(ByteHelper::ToHex(kBytes), "000A7FFF");
  EXPECT_EQ(ByteHelper::ToHex(std::vector<uint8_t>{}), "");
}

// An offset equal to the size is fine with length 0. Offset 3 with length 2 would end at 5, past
// the four bytes, and is refused.
TEST(ByteHelper, RangeForm) {
  EXPECT_EQ(ByteHelper::ToHex(kBytes, 1, 2), "0A7F");
  EXPECT_EQ(ByteHelper::ToHex(kBytes, 4, 0), "");
  EXPECT_THROW(ByteHelper::ToHex(kBytes, 3, 2), std::out_of_range);
  EXPECT_THROW(ByteHelper::ToHex(kBytes, -1, 1), std::out_of_range);
}

struct FormatCase {
  const char* format;
  const char* expected;
};

class ByteHelperFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ByteHelperFormats, EachByteWithTheFormat) {
  EXPECT_EQ(ByteHelper::ToHex(kBytes, GetParam().format), GetParam().expected);
}

// X has no width, so 00 and 0A shrink to 0 and A, while X4 pads each byte to four digits. The last
// case joins the decimals 0, 10, 127 and 255.
INSTANTIATE_TEST_SUITE_P(Hex, ByteHelperFormats,
                         ::testing::Values(FormatCase{"X2", "000A7FFF"}, FormatCase{"x2", "000a7fff"},
                                           FormatCase{"X", "0A7FFF"}, FormatCase{"X4", "0000000A007F00FF"},
                                           FormatCase{"", "010127255"}));

}  // namespace
}  // namespace kestrin::runtime
