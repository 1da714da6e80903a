#pragma once
// Text a server sent, as the log shows it: a server decides its size, and a log line
// holds at most the first kilobyte of it, with the size of the whole.

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrin::runtime {

inline constexpr size_t kServerTextLogBytes = 1024;

// `text` itself when it has at most kServerTextLogBytes bytes; else its first bytes up to
// that many (never ending inside a UTF-8 sequence), then "... (N bytes)" with its size.
std::string ServerTextForLog(std::string_view text);

}  // namespace kestrin::runtime
