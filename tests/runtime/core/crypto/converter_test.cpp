#include "runtime/core/crypto/converter.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "runtime/core/kestrin_exception.h"
#include "tests/runtime/core/crypto/crypto_test_support.h"

namespace kestrin::runtime {
namespace {

using testing::Hex;

TEST(Converter, WritesInMachineOrder) {
  static_assert(Converter::IsLittleEndian(), "the test data are little-endian");
  EXPECT_EQ(Converter::GetBytes(int32_t{1}), Hex("01000000"));
  EXPECT_EQ(Converter::GetBytes(true), Hex("01"));
  EXPECT_EQ(Converter::GetBytes(false), Hex("00"));
  EXPECT_EQ(Converter::GetBytes(char16_t{0x4E16}), Hex("164e"));
  EXPECT_EQ(Converter::GetBytes(int16_t{-2}), Hex("feff"));
  EXPECT_EQ(Converter::GetBytes(uint16_t{0xABCD}), Hex("cdab"));
  EXPECT_EQ(Converter::GetBytes(uint32_t{0xDEADBEEF}), Hex("efbeadde"));
  EXPECT_EQ(Converter::GetBytes(int64_t{-1}), Hex("ffffffffffffffff"));
  EXPECT_EQ(Converter::GetBytes(uint64_t{0x0102030405060708}), Hex("0807060504030201"));
  EXPECT_EQ(Converter::GetBytes(1.0f), Hex("0000803f"));
  EXPECT_EQ(Converter::GetBytes(1.0), Hex("000000000000f03f"));
}

TEST(Converter, ReadsBackWhatItWrote) {
  std::vector<uint8_t> buffer(40);
  Converter::GetBytes(true, buffer, 0);
  Converter::GetBytes(char16_t{0x4E16}, buffer, 1);
  Converter::GetBytes(int16_t{-300}, buffer, 3);
  Converter::GetBytes(uint16_t{65535}, buffer, 5);
  Converter::GetBytes(std::numeric_limits<int32_t>::min(), buffer, 7);
  Converter::GetBytes(uint32_t{4000000000u}, buffer, 11);
  Converter::GetBytes(std::numeric_limits<int64_t>::min(), buffer, 15);
  Converter::GetBytes(float{0.1f}, buffer, 23);
  Converter::GetBytes(double{-0.1}, buffer, 27);
  EXPECT_TRUE(Converter::GetBoolean(buffer));
  EXPECT_EQ(Converter::GetChar(buffer, 1), char16_t{0x4E16});
  EXPECT_EQ(Converter::GetInt16(buffer, 3), -300);
  EXPECT_EQ(Converter::GetUInt16(buffer, 5), 65535);
  EXPECT_EQ(Converter::GetInt32(buffer, 7), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(Converter::GetUInt32(buffer, 11), 4000000000u);
  EXPECT_EQ(Converter::GetInt64(buffer, 15), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(Converter::GetSingle(buffer, 23), 0.1f);
  EXPECT_EQ(Converter::GetDouble(buffer, 27), -0.1);
  Converter::GetBytes(uint32_t{7}, buffer);  // the two-argument form writes at 0
  EXPECT_EQ(Converter::GetUInt32(buffer), 7u);
  EXPECT_EQ(Converter::GetUInt64(Hex("0807060504030201")), 0x0102030405060708u);
  EXPECT_EQ(Converter::GetChar(Hex("00164e"), 1), char16_t{0x4E16});
  EXPECT_TRUE(Converter::GetBoolean(Hex("0002"), 1));  // any non-zero byte
  EXPECT_FALSE(Converter::GetBoolean(Hex("00")));
}

TEST(Converter, WritersRefuseAStartIndexOutsideTheBuffer) {
  std::vector<uint8_t> buffer(8);
  auto message = [&](auto write) -> std::string {
    try {
      write();
    } catch (const KestrinException& e) {
      return e.what();
    }
    return "no exception";
  };
  EXPECT_EQ(message([&] { Converter::GetBytes(int32_t{1}, buffer, 5); }), "Start index 无效。");  // length - 3
  EXPECT_EQ(message([&] { Converter::GetBytes(int32_t{1}, buffer, -1); }), "Start index 无效。");
  EXPECT_EQ(message([&] { Converter::GetBytes(double{1}, buffer, 1); }), "Start index 无效。");
  EXPECT_EQ(message([&] { Converter::GetBytes(int16_t{1}, buffer, 7); }), "startIndex 无效。");
  EXPECT_EQ(message([&] { Converter::GetBytes(true, buffer, 8); }), "startIndex 无效。");
  EXPECT_EQ(message([&] { Converter::GetBytes(char16_t{1}, buffer, -1); }), "startIndex 无效。");
  EXPECT_EQ(buffer, std::vector<uint8_t>(8));
  EXPECT_NO_THROW(Converter::GetBytes(int32_t{1}, buffer, 4));
}

TEST(Converter, ReadersRefuseTooFewBytes) {
  std::vector<uint8_t> bytes(4);
  EXPECT_THROW(Converter::GetInt32(bytes, 1), std::out_of_range);
  EXPECT_THROW(Converter::GetInt16(bytes, 4), std::out_of_range);
  EXPECT_THROW(Converter::GetBoolean(bytes, -1), std::out_of_range);
  EXPECT_THROW(Converter::GetDouble(bytes), std::out_of_range);
  EXPECT_THROW(Converter::GetBoolean(std::vector<uint8_t>{}), std::out_of_range);
}

struct Utf8Case {
  const char* name;
  std::string bytes;
  std::string text;
};

class ConverterUtf8 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(ConverterUtf8, DecodesWithOneReplacementPerBadSequence) {
  EXPECT_EQ(Converter::GetString(testing::Bytes(GetParam().bytes)), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Texts, ConverterUtf8,
                         ::testing::Values(Utf8Case{"Ascii", "abc", "abc"}, Utf8Case{"Chinese", "点数", "点数"},
                                           Utf8Case{"Emoji", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
                                           Utf8Case{"StrayContinuation", "a\x80z", "a\uFFFDz"},
                                           Utf8Case{"TruncatedThreeByte", "a\xE4\xB8z", "a\uFFFDz"},
                                           Utf8Case{"Overlong", "\xC0\xAF", "\uFFFD\uFFFD"},
                                           Utf8Case{"Surrogate", "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
                                           Utf8Case{"PastTheLastCodePoint", "\xF4\x90\x80\x80",
                                                    "\uFFFD\uFFFD\uFFFD\uFFFD"},
                                           Utf8Case{"TruncatedAtTheEnd", "ab\xF0\x9F\x98", "ab\uFFFD"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Converter, StringsRoundTripAndRangesAreChecked) {
  std::vector<uint8_t> bytes = Converter::GetBytes("héllo");
  EXPECT_EQ(bytes.size(), 6u);
  EXPECT_EQ(Converter::GetString(bytes), "héllo");
  EXPECT_EQ(Converter::GetString(bytes, 1, 2), "é");
  EXPECT_EQ(Converter::GetString(bytes, 6, 0), "");
  EXPECT_THROW(Converter::GetString(bytes, 5, 2), std::out_of_range);
  EXPECT_THROW(Converter::GetString(bytes, -1, 1), std::out_of_range);
}

class ConverterDpi : public ::testing::Test {
 protected:
  void TearDown() override { Converter::SetScreenDpi(0); }
};

TEST_F(ConverterDpi, PixelConversions) {
  Converter::SetScreenDpi(254);
  EXPECT_FLOAT_EQ(Converter::GetCentimetersFromPixels(100), 1.0f);
  EXPECT_FLOAT_EQ(Converter::GetPixelsFromCentimeters(1), 100.0f);
  EXPECT_FLOAT_EQ(Converter::GetInchesFromPixels(508), 2.0f);
  EXPECT_FLOAT_EQ(Converter::GetPixelsFromInches(0.5f), 127.0f);
  EXPECT_EQ(Converter::ScreenDpi(), 254.0f);
}

TEST_F(ConverterDpi, AnUnsetOrNegativeDpiIsRefused) {
  for (float dpi : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    Converter::SetScreenDpi(dpi);
    try {
      Converter::GetCentimetersFromPixels(100);
      ADD_FAILURE() << "dpi " << dpi << " was accepted";
    } catch (const KestrinException& e) {
      EXPECT_STREQ(e.what(), "必须先设置屏幕每英寸点数ScreenDpi。");
    }
    EXPECT_THROW(Converter::GetPixelsFromCentimeters(1), KestrinException);
    EXPECT_THROW(Converter::GetInchesFromPixels(1), KestrinException);
    EXPECT_THROW(Converter::GetPixelsFromInches(1), KestrinException);
  }
}

TEST(Converter, ConstantsHaveTheirSinglePrecisionBits) {
  EXPECT_EQ(std::bit_cast<uint32_t>(Converter::InchesToCentimeters), 0x40228F5Cu);
  EXPECT_EQ(std::bit_cast<uint32_t>(Converter::CentimetersToInches), 0x3EC99326u);
}

}  // namespace
}  // namespace kestrin::runtime
