/*
 * Walks UTF-8 texts one character at a time to change case, count, collapse white space and
 * convert clock texts. CharLength sets the step and Decode turns those bytes into a code point,
 * which the letter and space tests then judge. Nothing is kept between calls, so each helper
 * depends on its arguments alone.
 */
#include "mini_runtime/core/mini_kestrin_extension.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/lua/lua.h"
#include "mini_runtime/core/mini_kestrin_exception.h"
#include "runtime/lua/lua_injection.h"

namespace kestrin::mini {
namespace {

// One UTF-8 character's bytes from `at`; a stray byte stands alone.
size_t CharLength(const std::string& s, size_t at) {
  auto c = static_cast<unsigned char>(s[at]);
  // The lead byte's high bits give the length: 110 means 2 bytes, 1110 means 3, 11110 means 4.
  size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
  // A sequence cut off by the end of the text counts as one byte, which keeps Decode from reading
  // past the end.
  return at + n <= s.size() ? n : 1;
}

char32_t Decode(const std::string& s, size_t at, size_t length) {
  auto c = static_cast<unsigned char>(s[at]);
  if (length == 1) return c;
  // The mask keeps the lead byte's payload bits, and each following byte adds six more. For C3 A9
  // (length 2) the mask is 0x1F: 3, then 3 << 6 | 0x29 = 0xE9.
  char32_t code = c & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) code = (code << 6) | (static_cast<unsigned char>(s[at + i]) & 0x3F);
  return code;
}

bool IsSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Invariant casing of the Latin letters (ASCII and Latin-1); other characters are kept.
std::string CaseOf(const std::string& s, size_t at, size_t length, bool upper) {
  char32_t c = Decode(s, at, length);
  if (upper && c >= 'a' && c <= 'z') return std::string(1, static_cast<char>(c - 32));
  if (!upper && c >= 'A' && c <= 'Z') return std::string(1, static_cast<char>(c + 32));
  // 0xD7 and 0xF7 are the multiplication and division signs, which sit among the letters but have
  // no case. 0xDF and 0xFF fall outside both ranges because their counterparts are not in Latin-1.
  bool latin1Lower = (c >= 0xE0 && c <= 0xFE && c != 0xF7), latin1Upper = (c >= 0xC0 && c <= 0xDE && c != 0xD7);
  if ((upper && latin1Lower) || (!upper && latin1Upper)) {
    char32_t mapped = upper ? c - 0x20 : c + 0x20;
    // The mapped value lies between 0xC0 and 0xFE, so two bytes always hold it: 0xE9 upper-cased
    // is 0xC9, written as C3 89.
    return std::string{static_cast<char>(0xC0 | (mapped >> 6)), static_cast<char>(0x80 | (mapped & 0x3F))};
  }
  return s.substr(at, length);
}

// Everything from U+00C0 on counts as a letter, so a Latin letter directly after a Chinese
// character does not start a new word.
bool IsLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0xC0; }

// "00"/"D2"-style: at least `digits` digits, the sign before them.
std::string Padded(int64_t value, int digits) {
  // The sign is left out of the digit count: -5 with two digits gives "-05".
  std::string text = std::to_string(std::llabs(value));
  if (static_cast<int>(text.size()) < digits) text.insert(0, digits - text.size(), '0');
  return value < 0 ? "-" + text : text;
}

}  // namespace

std::string MiniKestrinExtension::_UppercaseFirst(const std::string& s) {
  if (s.empty()) return "";
  size_t length = CharLength(s, 0);
  return CaseOf(s, 0, length, true) + s.substr(length);
}

int MiniKestrinExtension::_RichTextLength(const std::string& richText) {
  int count = 0;
  bool inTag = false;
  for (size_t at = 0; at < richText.size();) {
    // This test must come before the one for '<', or the line break would be taken for a tag and
    // not counted. "<b>Hi</b><br>x" gives 4: H, i, the break and x.
    if (richText.compare(at, 4, "<br>") == 0) {
      if (!inTag) ++count;
      at += 4;
      continue;
    }
    char c = richText[at];
    if (c == '<') {
      // A '<' that is never closed hides the rest of the text from the count.
      inTag = true;
    } else if (c == '>') {
      inTag = false;
    } else if (!inTag) {
      ++count;
    }
    at += CharLength(richText, at);
  }
  return count;
}

std::string MiniKestrinExtension::_ToTitleCase(const std::string& title) {
  std::string out;
  bool wordStart = true;
  for (size_t at = 0; at < title.size();) {
    size_t length = CharLength(title, at);
    char32_t c = Decode(title, at, length);
    bool letter = IsLetter(c);
    out += CaseOf(title, at, length, letter && wordStart);
    // Digits and apostrophes do not end a word, so "DON'T 2ND" becomes "Don't 2nd".
    wordStart = !letter && !(c >= '0' && c <= '9') && c != '\'';
    at += length;
  }
  return out;
}

std::string MiniKestrinExtension::_RemoveExtraSpaces(const std::string& s) {
  std::string out;
  bool inRun = false;
  for (size_t at = 0; at < s.size();) {
    size_t length = CharLength(s, at);
    if (IsSpace(Decode(s, at, length))) {
      // The first character of a run writes the space and the rest write nothing, so a lone tab
      // also becomes a space.
      if (!inRun) out += ' ';
      inRun = true;
    } else {
      out.append(s, at, length);
      inRun = false;
    }
    at += length;
  }
  return out;
}

float MiniKestrinExtension::_TimeStringToFloat(const std::string& text) {
  size_t characters = 0;
  for (size_t at = 0; at < text.size(); at += CharLength(text, at)) ++characters;
  // The length is the only thing checked about the shape; the split below takes whatever parts the
  // colons give.
  if (characters != 12)
    throw MiniKestrinException(
        "The time in the TimeStringToFloat method must be specified using a hh:mm:ss:SSS syntax");
  std::vector<std::string> parts;
  size_t begin = 0;
  for (size_t colon; (colon = text.find(':', begin)) != std::string::npos; begin = colon + 1)
    parts.push_back(text.substr(begin, colon - begin));
  parts.push_back(text.substr(begin));
  constexpr float kWeights[4] = {3600.0f, 60.0f, 1.0f, 0.001f};
  float seconds = 0;
  // Parts count from the left and those after the fourth are ignored. "01:02:03:500" gives 3600 +
  // 120 + 3 + 0.5 = 3723.5.
  for (size_t i = 0; i < 4 && i < parts.size(); ++i) {
    try {
      float value = runtime::LuaInjection::ToFloat(parts[i]);
      seconds += i == 3 ? value / 1000.0f : value * kWeights[i];
    } catch (const std::exception&) {
      // A part that does not parse adds nothing.
    }
  }
  return seconds;
}

std::optional<std::string> MiniKestrinExtension::_FloatToTimeString(float t, bool hoursOn, bool minutesOn,
                                                                    bool secondsOn, bool millisecondsOn) {
  auto total = static_cast<int32_t>(t);
  int32_t hours = total / 3600;
  int32_t seconds = total % 60;
  auto milliseconds = static_cast<int32_t>(std::floor(std::fmod(t * 1000.0f, 1000.0f)));
  // Without an hours field the minutes carry the hours too: 3723.5 seconds gives "01:02:03.500"
  // with hours and "62:03.500" without.
  int32_t minutes = hoursOn ? (total / 60) % 60 : total / 60;
  std::string h = Padded(hours, 2), m = Padded(minutes, 2), s = Padded(seconds, 2), ms = Padded(milliseconds, 3);
  // Seconds are required, and hours may not appear without minutes. With seconds alone, whole
  // minutes are dropped: 3723.5 gives "03.500".
  if (!secondsOn) return std::nullopt;
  if (hoursOn && minutesOn) return h + ":" + m + ":" + s + (millisecondsOn ? "." + ms : "");
  if (hoursOn) return std::nullopt;
  if (minutesOn) return m + ":" + s + (millisecondsOn ? "." + ms : "");
  return millisecondsOn ? s + "." + ms : s;
}

void MiniKestrinExtension::BindLua(engine::lua::State& lua) {
  using X = MiniKestrinExtension;
  engine::lua::Class<X>(lua, "Kestrin.MiniRuntime.MiniKestrinExtension")
      .StaticMethod("_UppercaseFirst", &X::_UppercaseFirst)
      .Params({"s"})
      .StaticMethod("_RichTextLength", &X::_RichTextLength)
      .Params({"richText"})
      .StaticMethod("_ToTitleCase", &X::_ToTitleCase)
      .Params({"title"})
      .StaticMethod("_RemoveExtraSpaces", &X::_RemoveExtraSpaces)
      .Params({"s"})
      .StaticMethod("_TimeStringToFloat", &X::_TimeStringToFloat)
      .Params({"timeInStringNotation"})
      .StaticMethod("_FloatToTimeString", &X::_FloatToTimeString)
      .Params({"t", "displayHours", "displayMinutes", "displaySeconds", "displayMilliseconds"});
}

}  // namespace kestrin::mini
