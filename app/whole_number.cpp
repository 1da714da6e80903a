/*
 * Reads option numbers with std::from_chars, which neither skips spaces nor throws, and words the
 * refusal.
 */
#include "app/whole_number.h"

#include <charconv>

namespace kestrin::app {

std::optional<long long> ParseWholeNumber(std::string_view text, long long min, long long max) {
  long long value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value, 10);
  // from_chars reads "12x" as 12 without an error; only `stop` differing from `end` shows the
  // leftover.
  if (text.empty() || error != std::errc() || stop != end || value < min || value > max) return std::nullopt;
  return value;
}

std::string WholeNumberError(std::string_view option, std::string_view text, long long min, long long max) {
  return std::string(option) + " takes a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
         ", not '" + std::string(text) + "'";
}

}  // namespace kestrin::app
