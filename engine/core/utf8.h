#pragma once
// Whether bytes are well-formed UTF-8, as JSON documents require of their texts.

#include <string_view>

namespace kestrin::engine {

// No overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);

}  // namespace kestrin::engine
