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
      {"\xF0\x9F\x98\x80", true},      // U+1F600
      {"\xC3", false},                 // cut short
      {"\xC0\xAF", false},             // overlong "/"
      {"\xED\xA0\x80", false},         // a surrogate
      {"\xF4\x90\x80\x80", false},     // above U+10FFFF
      {"\x80", false},                 // a lone continuation byte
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
