/*
 * Turns one FormatArg into text in two steps: Parse compiles a format part into a few fields, and
 * Append applies them to a value. Integers under D, X or no format are written straight from their
 * bits; other numbers first become Digits, which RoundTo cuts to length before the general, fixed
 * or pattern layout writes them. Rounding may carry into a new leading digit and raise the scale,
 * so the layouts round before they use the scale to place the point.
 */
#include "runtime/core/log/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace kestrin::runtime {
namespace {

constexpr char kInvalidSpecifier[] = "Format specifier was invalid.";
constexpr int kDoubleDigits = 15;
constexpr int kFloatDigits = 7;

// A number as its significant decimal digits: value = 0.D1 D2 ... Dn x 10^scale. The
// digits have no trailing zeros; zero has no digits. Every format reads this one form,
// so rounding and the invariant text are decided in one place.
struct Digits {
  bool negative = false;
  bool nan = false;
  bool infinite = false;
  // 1234.5 is held as digits 12345 with count 5 and scale 4, and 0.00123 as 123 with count 3 and
  // scale -2.
  int count = 0;
  int scale = 0;
  char digit[32];

  // A place outside the stored digits reads as '0', so callers can walk over leading and trailing
  // padding without bounds checks of their own.
  char At(int index) const { return index >= 0 && index < count ? digit[index] : '0'; }
  bool IsZero() const { return count == 0; }
};

void TrimZeros(Digits& d) {
  while (d.count > 0 && d.digit[d.count - 1] == '0') --d.count;
  // Zero needs one fixed form: a leftover scale of 3 would make the fixed layout print it as 000.
  if (d.count == 0) d.scale = 0;
}

Digits FromInteger(uint64_t magnitude, bool negative) {
  Digits d;
  d.negative = negative;
  if (magnitude == 0) return d;
  auto result = std::to_chars(d.digit, d.digit + sizeof d.digit, magnitude);
  d.count = static_cast<int>(result.ptr - d.digit);
  // The scale is taken from the full length, before trimming: 1200 becomes digits 12 with scale 4.
  d.scale = d.count;
  TrimZeros(d);
  return d;
}

// `significant` digits of the exact binary value, rounded to nearest by to_chars.
template <class F>
Digits FromFloating(F value, int significant) {
  Digits d;
  if (std::isnan(value)) {
    d.nan = true;
    return d;
  }
  d.negative = std::signbit(value);
  if (std::isinf(value)) {
    d.infinite = true;
    return d;
  }
  if (value == 0) return d;
  char text[64];
  // With 15 significant digits, 1234.5 is written as 1.23450000000000e+03. The loop below drops
  // the point, the exponent 3 gives scale 4, and trimming leaves 12345.
  auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, significant - 1);
  const char* p = text;
  const char* end = result.ptr;
  if (*p == '-') ++p;
  for (; p < end && *p != 'e'; ++p)
    if (*p != '.') d.digit[d.count++] = *p;
  ++p;  // 'e'
  bool negativeExponent = *p == '-';
  // from_chars does not accept a leading '+', so the sign is read by hand and skipped.
  ++p;  // the exponent's sign
  int exponent = 0;
  std::from_chars(p, end, exponent);
  d.scale = (negativeExponent ? -exponent : exponent) + 1;
  TrimZeros(d);
  return d;
}

// Keeps the first `keep` digits, rounding half away from zero.
void RoundTo(Digits& d, int keep) {
  if (keep >= d.count) return;
  // The value is too small to reach the last place kept: 0.004 at F1 has scale -2, so keep is -1
  // and the result is zero. With keep 0 the first digit still decides, and 0.06 at F1 becomes 0.1.
  if (keep < 0) {
    d.count = 0;
    d.scale = 0;
    return;
  }
  bool up = d.digit[keep] >= '5';
  d.count = keep;
  if (up) {
    // Nines that take the carry turn into trailing zeros and are dropped. When the carry passes
    // them all, a single 1 remains one place higher: 9.996 at F2 keeps 999, then becomes digit 1
    // with scale 2, shown as 10.00.
    int i = keep - 1;
    while (i >= 0 && d.digit[i] == '9') --i;
    if (i < 0) {
      d.digit[0] = '1';
      d.count = 1;
      ++d.scale;
    } else {
      ++d.digit[i];
      d.count = i + 1;
    }
  }
  TrimZeros(d);
}

bool AppendSpecial(std::string& out, const Digits& d) {
  if (d.nan)
    out += "NaN";
  else if (d.infinite)
    out += d.negative ? "-Infinity" : "Infinity";
  else
    return false;
  return true;
}

// A sign only for a number that still shows a digit other than zero: -0.001 at F2 is "0.00".
void AppendSign(std::string& out, const Digits& d) {
  if (d.negative && !d.IsZero()) out += '-';
}

// The integer part as `digits` places, zero-padded on the left; "," every three when grouped.
void AppendIntegerPart(std::string& out, const Digits& d, int digits, bool grouped) {
  int own = std::max(d.scale, 0);
  for (int i = 0; i < digits; ++i) {
    // Groups are counted from the right: with 7 places a comma goes before i = 1 and i = 4, as in
    // 1,234,567.
    if (grouped && i > 0 && (digits - i) % 3 == 0) out += ',';
    int index = i - (digits - own);  // leading padding reads as '0'
    out += d.At(index);
  }
}

void AppendFixed(std::string& out, Digits d, int decimals, bool grouped) {
  if (AppendSpecial(out, d)) return;
  RoundTo(d, d.scale + decimals);
  AppendSign(out, d);
  // At least one integer place is shown. 0.05 at F2 has scale -1, so it starts with '0' and takes
  // its decimals from At(-1) and At(0).
  AppendIntegerPart(out, d, std::max(d.scale, 1), grouped);
  if (decimals > 0) {
    out += '.';
    for (int i = 0; i < decimals; ++i) out += d.At(d.scale + i);
  }
}

void AppendGeneral(std::string& out, Digits d, int precision, bool lowerCase) {
  if (AppendSpecial(out, d)) return;
  RoundTo(d, precision);
  // Zero leaves early because it has no digit[0] to write below; a negative zero loses its sign
  // here as well.
  if (d.IsZero()) {
    out += '0';
    return;
  }
  AppendSign(out, d);
  // Taken after rounding, which can change it: at G3, 999.9 rounds to digit 1 with scale 4, so the
  // exponent is 3 and the text 1E+03, while 99.96 ends with exponent 2 and gives 100.
  int exponent = d.scale - 1;
  if (exponent > -5 && exponent < precision) {
    if (d.scale <= 0) {
      out += "0.";
      out.append(static_cast<size_t>(-d.scale), '0');
      out.append(d.digit, static_cast<size_t>(d.count));
    } else {
      AppendIntegerPart(out, d, d.scale, false);
      if (d.count > d.scale) {
        out += '.';
        out.append(d.digit + d.scale, static_cast<size_t>(d.count - d.scale));
      }
    }
    return;
  }
  out += d.digit[0];
  if (d.count > 1) {
    out += '.';
    out.append(d.digit + 1, static_cast<size_t>(d.count - 1));
  }
  out += lowerCase ? 'e' : 'E';
  out += exponent < 0 ? '-' : '+';
  int magnitude = exponent < 0 ? -exponent : exponent;
  if (magnitude < 10) out += '0';
  out += std::to_string(magnitude);
}

void AppendPadded(std::string& out, std::string_view digits, int minimum) {
  // The comparison is signed so that an unset precision of -1 asks for no padding.
  if (static_cast<int>(digits.size()) < minimum) out.append(static_cast<size_t>(minimum) - digits.size(), '0');
  out += digits;
}

}  // namespace

NumberFormat NumberFormat::Parse(std::string_view formatItem) {
  NumberFormat format;
  if (formatItem.empty()) return format;

  char letter = formatItem.front();
  bool standard = std::string_view("DdFfNnXxGg").find(letter) != std::string_view::npos;
  if (standard) {
    std::string_view digits = formatItem.substr(1);
    if (digits.size() > 2 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      throw FormatError(kInvalidSpecifier);
    // Without digits the precision stays -1, which is how F (two decimals) is told from F0 (none).
    if (!digits.empty()) std::from_chars(digits.data(), digits.data() + digits.size(), format.precision_);
    switch (letter) {
      case 'D':
      case 'd':
        format.kind_ = Kind::Decimal;
        break;
      case 'F':
      case 'f':
        format.kind_ = Kind::Fixed;
        break;
      case 'N':
      case 'n':
        format.kind_ = Kind::Number;
        break;
      case 'X':
      case 'x':
        format.kind_ = Kind::Hex;
        break;
      default:
        format.kind_ = Kind::General;
        break;
    }
    format.lowerCase_ = letter == 'x' || letter == 'g';
    return format;
  }

  // Example: "#,##0.00" has 4 integer places with its first 0 at place 3, so at least 1 integer
  // digit is shown; the inner comma turns grouping on and both decimals are required.
  format.kind_ = Kind::Pattern;
  bool afterPoint = false;
  int integerPlaces = 0, firstZero = -1, fractionPlaces = 0, lastZero = -1, commas = 0;
  for (char c : formatItem) {
    switch (c) {
      case '0':
      case '#':
        if (afterPoint) {
          if (c == '0') lastZero = fractionPlaces;
          ++fractionPlaces;
        } else {
          // A "," between two integer places turns grouping on.
          if (commas > 0 && integerPlaces > 0) format.grouped_ = true;
          commas = 0;
          if (c == '0' && firstZero < 0) firstZero = integerPlaces;
          ++integerPlaces;
        }
        break;
      case '.':
        if (afterPoint) throw FormatError(kInvalidSpecifier);
        afterPoint = true;
        // Commas still pending at the point, or at the end of the pattern, have no integer place
        // after them, so they scale instead of grouping.
        if (integerPlaces > 0) format.thousandsScale_ = commas;
        commas = 0;
        break;
      case ',':
        if (!afterPoint) ++commas;
        break;
      default:
        throw FormatError(kInvalidSpecifier);
    }
  }
  if (!afterPoint && integerPlaces > 0) format.thousandsScale_ = commas;
  format.minIntegerDigits_ = firstZero < 0 ? 0 : integerPlaces - firstZero;
  format.maxFractionDigits_ = fractionPlaces;
  format.minFractionDigits_ = lastZero + 1;
  return format;
}

void NumberFormat::Append(std::string& out, const FormatArg& arg) const {
  const FormatArg::Value& value = arg.value();
  if (std::holds_alternative<std::monostate>(value)) return;
  if (auto* b = std::get_if<bool>(&value)) {
    out += *b ? "True" : "False";
    return;
  }
  if (auto* text = std::get_if<std::string>(&value)) {
    out += *text;
    return;
  }

  const auto* i = std::get_if<int64_t>(&value);
  const auto* u = std::get_if<uint64_t>(&value);
  bool integer = i || u;
  if (!integer && (kind_ == Kind::Decimal || kind_ == Kind::Hex)) throw FormatError(kInvalidSpecifier);

  if (kind_ == Kind::Hex) {
    uint64_t bits = u ? *u : static_cast<uint64_t>(*i);
    // A shift by 64 would be undefined, hence the width test. A 32-bit -1 is cut down to FFFFFFFF.
    if (arg.bits() < 64) bits &= (uint64_t{1} << arg.bits()) - 1;  // two's complement of the argument's width
    char text[24];
    auto result = std::to_chars(text, text + sizeof text, bits, 16);
    if (!lowerCase_)
      std::transform(text, result.ptr, text, [](char c) { return c >= 'a' ? static_cast<char>(c - 32) : c; });
    AppendPadded(out, std::string_view(text, static_cast<size_t>(result.ptr - text)), precision_);
    return;
  }
  if (integer && (kind_ == Kind::Decimal || kind_ == Kind::Default)) {
    bool negative = i && *i < 0;
    // Negating as uint64_t also covers the lowest int64_t, whose magnitude does not fit an
    // int64_t.
    uint64_t magnitude = u ? *u : negative ? uint64_t{0} - static_cast<uint64_t>(*i) : static_cast<uint64_t>(*i);
    if (negative) out += '-';
    char text[24];
    auto result = std::to_chars(text, text + sizeof text, magnitude);
    AppendPadded(out, std::string_view(text, static_cast<size_t>(result.ptr - text)), precision_);
    return;
  }

  // The general format may ask for more digits than a value carries by default, up to
  // what tells every value of its type apart (17 for doubles, 9 for floats).
  int wanted = kind_ == Kind::General && precision_ > 0 ? precision_ : 0;
  Digits digits;
  int defaultDigits = 0;
  if (i) {
    digits = FromInteger(*i < 0 ? uint64_t{0} - static_cast<uint64_t>(*i) : static_cast<uint64_t>(*i), *i < 0);
    // As many digits as the integer has, so G without a precision neither rounds it nor switches
    // to an exponent.
    defaultDigits = std::max(digits.scale, 1);
  } else if (u) {
    digits = FromInteger(*u, false);
    defaultDigits = std::max(digits.scale, 1);
  } else if (auto* f = std::get_if<float>(&value)) {
    digits = FromFloating(*f, std::clamp(wanted, kFloatDigits, 9));
    defaultDigits = kFloatDigits;
  } else {
    // Fixed and pattern formats round these 15 digits, not the binary value: 2.675 is stored
    // slightly below that, but its 15 digits read 2.67500000000000, so F2 gives 2.68.
    digits = FromFloating(std::get<double>(value), std::clamp(wanted, kDoubleDigits, 17));
    defaultDigits = kDoubleDigits;
  }

  switch (kind_) {
    case Kind::Default:
      AppendGeneral(out, digits, defaultDigits, false);
      return;
    case Kind::General:
      AppendGeneral(out, digits, precision_ > 0 ? precision_ : defaultDigits, lowerCase_);
      return;
    case Kind::Fixed:
    case Kind::Number:
      AppendFixed(out, digits, precision_ < 0 ? 2 : precision_, kind_ == Kind::Number);
      return;
    default:
      break;
  }

  // Digit pattern.
  if (AppendSpecial(out, digits)) return;
  // Dividing by 1000 only moves the scale: 1234567 under "0," goes from scale 7 to 4 and rounds to
  // 1235. Zero must keep scale 0.
  if (!digits.IsZero()) digits.scale -= 3 * thousandsScale_;
  RoundTo(digits, digits.scale + maxFractionDigits_);
  // Optional decimals go while they are zero, down to the last required one: 2.5 under "0.0#" is
  // shown as 2.5, not 2.50.
  int fraction = maxFractionDigits_;
  while (fraction > minFractionDigits_ && digits.At(digits.scale + fraction - 1) == '0') --fraction;
  AppendSign(out, digits);
  // Without a required integer place this can be 0, so 0.5 under "#.##" is ".5" and zero under "#"
  // is an empty text.
  int integerDigits = std::max(digits.IsZero() ? 0 : digits.scale, minIntegerDigits_);
  AppendIntegerPart(out, digits, integerDigits, grouped_);
  if (fraction > 0) {
    out += '.';
    for (int k = 0; k < fraction; ++k) out += digits.At(digits.scale + k);
  }
}

}  // namespace kestrin::runtime
