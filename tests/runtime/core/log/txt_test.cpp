/*
 * Pins down the text formatter through tables of pattern, arguments and expected text, then
 * through single tests for null input, nested calls and threads. One parameterised body serves the
 * three tables of valid patterns and another the table of bad ones, so a new case is usually just
 * a new row. Malformed patterns raise FormatError, while a null format or null argument array
 * raises a KestrinException with its own message.
 */
#include "runtime/core/log/txt.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

#include "runtime/core/kestrin_exception.h"

namespace kestrin::runtime {
namespace {

struct FormatCase {
  const char* format;
  std::vector<FormatArg> args;
  std::string expected;
};

class TxtFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(TxtFormatTest, Formats) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(Txt::Format(c.format, &c.args), c.expected) << c.format;
}

// A positive width pads on the left and a negative one on the right: "ab" in width 5 gets three
// spaces. A width smaller than the text never cuts it, as "abc" in width 2 shows. Doubled braces
// are literals, so "{{{0}}}" reads as "{", the value and "}". With both a width and a format, the
// format applies first: 7 becomes "007" and is then padded to six characters.
const FormatCase kPlaceholders[] = {
    {"{0}_{1}", {"a", 3}, "a_3"},
    {"{1}{0}{1}", {"x", "y"}, "yxy"},
    {"{{{0}}} {{}}", {1}, "{1} {}"},
    {"a{0}b", {nullptr}, "ab"},
    {"no placeholders", {}, "no placeholders"},
    {"[{0,5}]", {"ab"}, "[   ab]"},
    {"[{0,-5}]", {"ab"}, "[ab   ]"},
    {"[{0, -5 }]", {"ab"}, "[ab   ]"},
    {"[{0,2}]", {"abc"}, "[abc]"},
    {"[{0,3}]", {nullptr}, "[   ]"},
    {"[{0,4}]", {"中文"}, "[  中文]"},  // characters, not bytes
    {"[{0,7:F2}]", {3.14159}, "[   3.14]"},
    {"[{0,-6:D3}]", {7}, "[007   ]"},
};
INSTANTIATE_TEST_SUITE_P(Placeholders, TxtFormatTest, ::testing::ValuesIn(kPlaceholders));

// Without a format a double shows at most 15 significant digits and a float 7, which is why one
// third differs between the two. Very large or small values switch to an exponent of at least two
// digits, as in "1E-07", but 0.0001 stays plain. Negative zero loses its sign.
const FormatCase kDefaultTexts[] = {
    {"{0}|{1}", {true, false}, "True|False"},
    {"{0}", {1.0}, "1"},
    {"{0}", {1.0f}, "1"},
    {"{0}", {0.1f}, "0.1"},
    {"{0}", {1.0 / 3}, "0.333333333333333"},
    {"{0}", {1.0f / 3}, "0.3333333"},
    {"{0}", {-2.5}, "-2.5"},
    {"{0}", {1e20}, "1E+20"},
    {"{0}", {1e-7}, "1E-07"},
    {"{0}", {0.0001}, "0.0001"},
    {"{0}", {123456789.0}, "123456789"},
    {"{0}", {-0.0}, "0"},
    {"{0}", {std::numeric_limits<double>::quiet_NaN()}, "NaN"},
    {"{0}|{1}", {INFINITY, -INFINITY}, "Infinity|-Infinity"},
    {"{0}", {std::numeric_limits<int64_t>::min()}, "-9223372036854775808"},
    {"{0}", {std::numeric_limits<uint64_t>::max()}, "18446744073709551615"},
};
INSTANTIATE_TEST_SUITE_P(DefaultTexts, TxtFormatTest, ::testing::ValuesIn(kDefaultTexts));

// For D and X the number is a minimum digit count that leaves out the sign, so -7 with D3 is
// "-007". The case of the letter carries over to hex digits and exponents. X keeps the width of
// the argument's type: -1 gives 8 digits as an int and 16 as an int64_t. A negative value that
// rounds to zero drops its sign, as -0.001 does with F2.
const FormatCase kStandardFormats[] = {
    {"{0:F2}", {3.14159}, "3.14"},
    {"{0:F}", {2.5}, "2.50"},
    {"{0:F2}", {5}, "5.00"},
    {"{0:F0}", {2.5}, "3"},
    {"{0:F2}", {2.675}, "2.68"},  // half away from zero, on the 15 digits of a double
    {"{0:F2}", {-0.001}, "0.00"},
    {"{0:F1}", {0.96}, "1.0"},
    {"{0:F2}", {1.5f}, "1.50"},
    {"{0:N2}", {1234567.891}, "1,234,567.89"},
    {"{0:N0}", {-1234}, "-1,234"},
    {"{0:N2}", {0.5}, "0.50"},
    {"{0:N1}", {999.96}, "1,000.0"},
    {"{0:D3}", {7}, "007"},
    {"{0:D3}", {-7}, "-007"},
    {"{0:D}", {1234}, "1234"},
    {"{0:X2}", {255}, "FF"},
    {"{0:x4}", {255}, "00ff"},
    {"{0:X}", {-1}, "FFFFFFFF"},
    {"{0:X}", {int64_t{-1}}, "FFFFFFFFFFFFFFFF"},
    {"{0:G3}", {12345}, "1.23E+04"},
    {"{0:G}", {0.5}, "0.5"},
    {"{0:g2}", {0.000012345}, "1.2e-05"},
    {"{0:G17}", {0.1}, "0.10000000000000001"},
    {"{0:F2}", {std::numeric_limits<double>::quiet_NaN()}, "NaN"},
    {"{0:F2}|{1:D3}", {"abc", true}, "abc|True"},  // texts and booleans have no number form
};
INSTANTIATE_TEST_SUITE_P(StandardFormats, TxtFormatTest, ::testing::ValuesIn(kStandardFormats));

const FormatCase kDigitPatterns[] = {
    {"{0:00}", {5}, "05"},
    {"{0:00}", {123}, "123"},
    {"{0:00}", {4.5}, "05"},
    {"{0:00}", {-3}, "-03"},
    {"{0:0.00}", {3.14159}, "3.14"},
    {"{0:0.00}", {2}, "2.00"},
    {"{0:0.##}", {2.0}, "2"},
    {"{0:0.##}", {2.5}, "2.5"},
    {"{0:#.##}", {0.5}, ".5"},
    {"{0:#}", {0}, ""},
    {"{0:#,##0.00}", {1234567.891}, "1,234,567.89"},
    {"{0:#,##0}", {12}, "12"},
    {"{0:0,}", {1234567}, "1235"},  // a "," before the point divides by 1000
    {"{0:0.0}", {-0.04}, "0.0"},
};
INSTANTIATE_TEST_SUITE_P(DigitPatterns, TxtFormatTest, ::testing::ValuesIn(kDigitPatterns));

struct BadFormatCase {
  const char* format;
  std::vector<FormatArg> args;
};

class TxtBadFormatTest : public ::testing::TestWithParam<BadFormatCase> {};

TEST_P(TxtBadFormatTest, RaisesFormatError) {
  const BadFormatCase& c = GetParam();
  EXPECT_THROW(Txt::Format(c.format, &c.args), FormatError) << c.format;
}

// An index past the arguments, a width without digits and a huge width all count as malformed.
// "{0:Q}" fails even for a text, although a text ignores a valid format such as F2, so the format
// part is checked whatever the argument is.
const BadFormatCase kMalformed[] = {
    {"{0", {1}},
    {"{0}}", {1}},
    {"}", {1}},
    {"{", {1}},
    {"{x}", {1}},
    {"{-1}", {1}},
    {"{}", {1}},
    {"{1}", {1}},
    {"{0}", {}},
    {"{0,}", {1}},
    {"{0,x}", {1}},
    {"{0,2000000}", {1}},
    {"{0:F2{}", {1}},
    // unsupported format parts, whatever the argument
    {"{0:Q}", {1}},
    {"{0:E2}", {1.5}},
    {"{0:F100}", {1.5}},
    {"{0:0.0.0}", {1.5}},
    {"{0:0%}", {1.5}},
    {"{0:Q}", {"text"}},
    // integer-only formats given a floating-point value
    {"{0:D}", {1.5}},
    {"{0:X}", {1.5f}},
};
INSTANTIATE_TEST_SUITE_P(Malformed, TxtBadFormatTest, ::testing::ValuesIn(kMalformed));

TEST(TxtTest, NullFormatAndNullArrayRaiseTheirOwnTexts) {
  // Returns a fallback text when nothing is thrown, so a call that wrongly succeeds shows up as a
  // readable mismatch.
  auto message = [](auto&& call) -> std::string {
    try {
      call();
    } catch (const KestrinException& e) {
      return e.what();
    }
    return "no exception";
  };
  // A typed null pointer picks the array overload; a bare nullptr could also be taken as a null
  // value to print.
  const std::vector<FormatArg>* noArray = nullptr;
  std::vector<FormatArg> one{1};
  EXPECT_EQ(message([] { Txt::Format(nullptr, FormatArg(1)); }), "格式无效。");
  EXPECT_EQ(message([] { Txt::Format(nullptr, FormatArg(1), FormatArg(2)); }), "格式无效。");
  EXPECT_EQ(message([] { Txt::Format(nullptr, FormatArg(1), FormatArg(2), FormatArg(3)); }), "格式无效。");
  EXPECT_EQ(message([&] { Txt::Format(nullptr, &one); }), "格式无效。");
  EXPECT_EQ(message([&] { Txt::Format(nullptr, noArray); }), "格式无效。");  // the format is checked first
  EXPECT_EQ(message([&] { Txt::Format("{0}", noArray); }), "参数无效。");
}

TEST(TxtTest, OneToThreeValueFormsAcceptNullsAndLiteralZero) {
  EXPECT_EQ(Txt::Format("[{0}]", FormatArg()), "[]");
  EXPECT_EQ(Txt::Format("{0}{1}", FormatArg(), "b"), "b");
  // The null in the middle adds nothing but still holds its index, so {2} remains the 3.
  EXPECT_EQ(Txt::Format("{0}{1}{2}", 1, FormatArg(), 3), "13");
  // 0 is a null pointer constant: it must stay a value, never become a null array.
  EXPECT_EQ(Txt::Format("{0}", 0), "0");
}

TEST(TxtTest, NestedCallsKeepBothResults) {
  // Both inner results have to stay intact until the outer call reads them. If the calls handed
  // out one shared buffer, the same text would appear twice.
  EXPECT_EQ(Txt::Format("[{0}|{1}]", Txt::Format("<{0}>", 1), Txt::Format("<{0}>", 2)), "[<1>|<2>]");
}

// The two threads use different names, and the tail of dots runs from 0 to 39 characters, so a
// mix-up between their results changes the content or the length. Each thread fills its own
// vector, which is read only after both joins, so no lock is needed.
TEST(TxtTest, TwoThreadsFormattingAtOnceEachGetTheirOwnResult) {
  auto work = [](const char* name, std::vector<std::string>& mismatches) {
    for (int i = 0; i < 5000; ++i) {
      std::string expected =
          std::string(name) + "-" + std::to_string(i) + "-" + std::string(static_cast<size_t>(i % 40), '.');
      std::string got = Txt::Format("{0}-{1}-{2}", name, i, std::string(static_cast<size_t>(i % 40), '.'));
      if (got != expected) mismatches.push_back(got);
    }
  };
  std::vector<std::string> first, second;
  std::thread a(work, "alpha", std::ref(first));
  std::thread b(work, "beta", std::ref(second));
  a.join();
  b.join();
  EXPECT_THAT(first, ::testing::IsEmpty());
  EXPECT_THAT(second, ::testing::IsEmpty());
}

}  // namespace
}  // namespace kestrin::runtime
