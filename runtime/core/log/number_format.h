#pragma once
// The format part of a placeholder ("{0:F2}") and the text of one value under it.
//
//   D[n]  integers: decimal, at least n digits                  -5 D3   -> "-005"
//   F[n]  fixed point, n decimals (2 by default)              3.14159 F2 -> "3.14"
//   N[n]  as F, with "," between groups of three              1234.5 N2 -> "1,234.50"
//   X[n]  integers: hexadecimal (x: lower case), n digits      255 X4  -> "00FF"
//   G[n]  general: n significant digits, exponent when needed  12345 G3 -> "1.23E+04"
//   digit patterns of 0, #, "." and ","                         5 "00" -> "05"
//
// The precision n is 0 to 99. Everything is written in the invariant culture ("." as the
// decimal point, "," as the group separator) whatever the device locale. Floats carry 7
// significant digits and doubles 15; rounding is half away from zero on those digits.

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/core/log/format_arg.h"

namespace kestrin::runtime {

class NumberFormat {
 public:
  // No format part: each value's default text.
  NumberFormat() = default;
  // Parses a format part; an empty part is the default. Anything but the forms above
  // raises FormatError "Format specifier was invalid.".
  static NumberFormat Parse(std::string_view formatItem);

  // Appends the text of `arg` to `out`. Numbers take the format; null (""), booleans
  // ("True", "False") and texts have no number form and append their default text.
  // D and X given a floating-point value raise FormatError.
  void Append(std::string& out, const FormatArg& arg) const;

 private:
  enum class Kind : uint8_t { Default, Decimal, Fixed, Number, Hex, General, Pattern };

  Kind kind_ = Kind::Default;
  bool lowerCase_ = false;  // x and g: lower-case hex digits and exponent mark
  int precision_ = -1;      // -1: the format's own default
  // Digit patterns: digits shown before and after the point, grouping, and the number
  // of "," right before the point (each divides by 1000).
  int minIntegerDigits_ = 0;
  int minFractionDigits_ = 0;
  int maxFractionDigits_ = 0;
  bool grouped_ = false;
  int thousandsScale_ = 0;
};

}  // namespace kestrin::runtime
