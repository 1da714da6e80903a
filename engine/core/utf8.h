#pragma once
// UTF-8: whether bytes are well formed, as JSON documents require of their texts, and
// the conversion to and from code points that text handling counts in.

#include <string>
#include <string_view>

namespace kestrin::engine {

// No overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);
// The code points of a UTF-8 text; each byte that starts no well-formed sequence reads as
// one U+FFFD, so damage never swallows the characters after it.
std::u32string DecodeUtf8(std::string_view text);
// The UTF-8 form of code points; a surrogate or a value above U+10FFFF becomes U+FFFD.
std::string EncodeUtf8(std::u32string_view text);
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace kestrin::engine
