#pragma once
// The one reading of a number given on the command line.

#include <optional>
#include <string>
#include <string_view>

namespace kestrin::app {

// The decimal whole number that is the whole of `text` and lies in [min, max]; nothing
// for anything else: an empty text, a sign other than a leading "-", spaces, other
// characters, or digits beyond the range ("99999999999999999999", " 3", "+3").
std::optional<long long> ParseWholeNumber(std::string_view text, long long min, long long max);

// The error for an option whose value ParseWholeNumber refused:
// "--frames takes a whole number from 0 to 2147483647, not ' 3'".
std::string WholeNumberError(std::string_view option, std::string_view text, long long min, long long max);

}  // namespace kestrin::app
