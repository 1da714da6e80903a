#include "engine/core/utf8.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace kestrin::engine {
namespace {

// The check agrees with what the JSON writer accepts, which is why it exists.
TEST(Utf8Test, AcceptsExactlyWhatJsonTextsMayHold) {
  const std::pair<const char*, bool> cases[] = {
      {"", true},
      {"plain", true},
      {"中文 and ü", true},
      {"\xF0\x9F\x98\x80", true},   // U+1F600
      {"\xC3", false},              // cut short
      {"\xC0\xAF", false},          // overlong "/"
      {"\xED\xA0\x80", false},      // a surrogate
      {"\xF4\x90\x80\x80", false},  // above U+10FFFF
      {"\x80", false},              // a lone continuation byte
      {"ok\xFF", false},
  };
  for (const auto& [text, valid] : cases) {
    EXPECT_EQ(IsValidUtf8(text), valid) << text;
    bool writerAccepts = true;
    try {
      (void)nlohmann::json(std::string(text)).dump();
    } catch (const nlohmann::json::type_error&) {
      writerAccepts = false;
    }
    EXPECT_EQ(writerAccepts, valid) << text;
  }
}

}  // namespace
}  // namespace kestrin::engine

namespace kestrin::engine {
namespace {

TEST(Utf8CodePointsTest, DamagedBytesReadAsOneReplacementEachAndRoundTrip) {
  EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xE4\xB8\xAD"), (std::u32string{U'a', U'\u00E9', U'\u4E2D'}));
  EXPECT_EQ(DecodeUtf8("a\xE4\xB8"), (std::u32string{U'a', U'\uFFFD', U'\uFFFD'}));
  EXPECT_EQ(DecodeUtf8("\xC0\x80"), (std::u32string{U'\uFFFD', U'\uFFFD'}));
  std::u32string all{U'x', U'\u00A0', U'\u4E2D', U'\U0001F600'};
  EXPECT_EQ(DecodeUtf8(EncodeUtf8(all)), all);
  EXPECT_EQ(EncodeUtf8(std::u32string{char32_t{0xD800}}), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace kestrin::engine
