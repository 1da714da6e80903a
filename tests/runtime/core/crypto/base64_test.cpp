/*
 * Checks Base64 in both directions with published vectors, then malformed text and a long binary
 * round trip.
 */
#include "runtime/core/crypto/base64.h"

#include <gtest/gtest.h>

#include "runtime/core/crypto/crypto_error.h"
#include "tests/runtime/core/crypto/crypto_test_support.h"

namespace kestrin::runtime {
namespace {

// RFC 4648, section 10.
struct Base64Case {
  // A C string, so a case cannot contain a zero byte; the long round trip covers those.
  const char* bytes;
  const char* text;
};

class Rfc4648 : public ::testing::TestWithParam<Base64Case> {};

TEST_P(Rfc4648, EncodesAndDecodes) {
  EXPECT_EQ(Base64::Encode(testing::Bytes(GetParam().bytes)), GetParam().text);
  EXPECT_EQ(Base64::Decode(GetParam().text), testing::Bytes(GetParam().bytes));
}

INSTANTIATE_TEST_SUITE_P(Vectors, Rfc4648,
                         ::testing::Values(Base64Case{"", ""}, Base64Case{"f", "Zg=="}, Base64Case{"fo", "Zm8="},
                                           Base64Case{"foo", "Zm9v"}, Base64Case{"foob", "Zm9vYg=="},
                                           Base64Case{"fooba", "Zm9vYmE="}, Base64Case{"foobar", "Zm9vYmFy"}));

TEST(Base64, RefusesTextThatIsNotBase64) {
  // In turn: padding missing, too short and too long, data after the padding, a line break, a
  // leading space, a character outside the alphabet, and padding in the middle.
  for (const char* bad : {"Zg", "Zg=", "Z===", "Zg==Zg==", "Zm9v\n", " Zm9v", "Zm9*", "Zm=v"})
    EXPECT_THROW(Base64::Decode(bad), CryptoError) << bad;
}

TEST(Base64, LongBinaryRoundTrip) {
  // 100000 leaves a remainder of 1 when divided by 3, so the text ends in padding. Since 7 is odd,
  // i * 7 reaches all 256 byte values.
  std::vector<uint8_t> bytes(100000);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
  std::string text = Base64::Encode(bytes);
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_EQ(Base64::Decode(text), bytes);
}

}  // namespace
}  // namespace kestrin::runtime
