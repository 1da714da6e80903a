/*
 * Turns a UTF-8 string into character records, line records and one vertex array per font, within
 * a single call of LayoutText. The text is decoded to code points, and each tag is either consumed
 * by ApplyTag, which changes the current size or color, or left in place as text. The resulting
 * glyphs carry their style with them, so the later stages no longer look at tags. Fonts and
 * advances are settled next, because line breaking needs the widths, and the quads are placed
 * last, once the line starts are known.
 */
#include "engine/text/text_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/core/utf8.h"

namespace kestrin::engine {

namespace {

// Counted from the '<' up to and including the '>'. The bound keeps a text full of unmatched '<'
// from being scanned to its end again and again.
constexpr size_t kLongestTag = 128;
constexpr char32_t kNoBreakSpace = 0xA0;

// A character to show, before it has a place. `index` is its position in the decoded text and
// `advance` is already multiplied by `size`.
struct Glyph {
  char32_t c;
  int index;
  float size;
  Color color;
  int font = 0;
  float advance = 0;
};

// The comparison is exact, so the name has to be in lower case already.
bool KnownTag(std::u32string_view name) {
  static constexpr std::array<std::u32string_view, 14> kNames{
      U"b", U"i", U"u", U"s", U"color", U"alpha", U"size", U"link", U"mark", U"font", U"sup", U"sub", U"nobr", U"br"};
  return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

std::u32string Lower(std::u32string_view s) {
  std::u32string out(s);
  for (char32_t& c : out)
    if (c >= 'A' && c <= 'Z') c = c - 'A' + 'a';
  return out;
}

int HexDigit(char32_t c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  return -1;
}

// "#RRGGBB" or "#RRGGBBAA"; false for anything else.
bool ParseColor(std::u32string_view v, Color& out) {
  // The length check also guarantees that every digit has its partner at k + 1. "#FF8000" gives 1,
  // 128/255 (about 0.502) and 0, and alpha keeps its preset 1. `out` is written only on success.
  if ((v.size() != 7 && v.size() != 9) || v[0] != '#') return false;
  float channels[4] = {1, 1, 1, 1};
  for (size_t k = 1, ch = 0; k < v.size(); k += 2, ++ch) {
    int hi = HexDigit(v[k]), lo = HexDigit(v[k + 1]);
    if (hi < 0 || lo < 0) return false;
    channels[ch] = static_cast<float>(hi * 16 + lo) / 255.f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

// With a base of 36, "20" gives 20, "150%" gives 54, and "20px", "-5" or an empty value give 36.
float ParseSize(std::u32string_view v, float base) {
  std::string ascii;
  // A character outside ASCII becomes '?', which no number contains, so the check on `end` below
  // rejects the value.
  for (char32_t c : v) ascii.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  bool percent = !ascii.empty() && ascii.back() == '%';
  if (percent) ascii.pop_back();
  char* end = nullptr;
  double value = std::strtod(ascii.c_str(), &end);
  if (ascii.empty() || end != ascii.c_str() + ascii.size() || !std::isfinite(value) || value < 0) return base;
  return static_cast<float>(percent ? base * value / 100.0 : value);
}

// Two stacks whose last elements are the style in force. LayoutText puts in the first element and
// ApplyTag leaves it there, so back() is valid throughout.
struct Styles {
  std::vector<float> sizes;
  std::vector<Color> colors;
};

// Applies a tag at `text[at]` == '<'; returns the index just past it, or `at` when the
// text there is not a tag (it is then shown as it stands).
size_t ApplyTag(std::u32string_view text, size_t at, Styles& styles, float baseSize, std::vector<Glyph>& out) {
  size_t limit = std::min(text.size(), at + kLongestTag);
  size_t close = at + 1;
  while (close < limit && text[close] != '>' && text[close] != '<') ++close;
  // A second '<' ends the search too: in "a <b <i>" the first '<' stays text and "<i>" is parsed
  // on its own.
  if (close >= limit || text[close] != '>') return at;
  std::u32string_view body = text.substr(at + 1, close - at - 1);
  if (body.empty()) return at;
  bool closing = body[0] == '/';
  if (closing) body.remove_prefix(1);
  size_t eq = body.find('=');
  std::u32string name = Lower(body.substr(0, eq));
  if (!KnownTag(name)) return at;
  std::u32string_view value = eq == std::u32string_view::npos ? std::u32string_view() : body.substr(eq + 1);
  if (closing) {
    // A stray closing tag is consumed without effect, since the base style stays on the stack.
    // Color and alpha share one stack, so either closing tag undoes the latest of the two.
    if (name == U"size" && styles.sizes.size() > 1) styles.sizes.pop_back();
    if ((name == U"color" || name == U"alpha") && styles.colors.size() > 1) styles.colors.pop_back();
  } else if (name == U"br") {
    // The line break becomes an ordinary newline glyph that carries the index of its '<'.
    out.push_back({U'\n', static_cast<int>(at), styles.sizes.back(), styles.colors.back()});
  } else if (name == U"size") {
    styles.sizes.push_back(ParseSize(value, baseSize));
  } else if (name == U"color") {
    Color c = styles.colors.back();
    if (!ParseColor(value, c)) c = styles.colors.back();
    // Pushed even when the value was unreadable, as a copy of the current color, so that the
    // closing tag has its own entry to remove.
    styles.colors.push_back(c);
  } else if (name == U"alpha") {
    Color c = styles.colors.back();
    if (value.size() == 3 && value[0] == '#' && HexDigit(value[1]) >= 0 && HexDigit(value[2]) >= 0)
      c.a = static_cast<float>(HexDigit(value[1]) * 16 + HexDigit(value[2])) / 255.f;
    styles.colors.push_back(c);
  }
  // Known tags without a branch above, such as "b" or "link", vanish from the output and change no
  // style.
  return close + 1;
}

}  // namespace

// U+200B lies just past the 0x2000 to 0x200A range and so counts as visible. Being a space does
// not force a new line: LayoutText does that for '\n' alone.
bool IsLayoutSpace(char32_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0x0B || c == 0x0C || c == 0x85 || c == kNoBreakSpace ||
         c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

TextInfo LayoutText(std::string_view source, const TextLayoutSettings& settings) {
  static const FontMetrics kDefault;
  std::vector<const FontMetrics*> fonts = settings.fonts;
  // From here on fonts[0] is not null, which the advance of characters found in no font and the
  // line metrics rely on.
  if (fonts.empty() || !fonts[0]) fonts.insert(fonts.begin(), &kDefault);
  const float fontSize = std::isfinite(settings.fontSize) && settings.fontSize > 0 ? settings.fontSize : 0.f;
  const bool wrap = settings.wordWrap && std::isfinite(settings.width) && settings.width > 0;

  std::u32string text = DecodeUtf8(source);
  std::vector<Glyph> glyphs;
  // An upper bound: a code point adds at most one glyph, and a whole "<br>" adds one.
  glyphs.reserve(text.size());
  Styles styles{{fontSize}, {settings.color}};
  for (size_t i = 0; i < text.size();) {
    if (settings.richText && text[i] == '<') {
      size_t next = ApplyTag(text, i, styles, fontSize, glyphs);
      if (next != i) {
        i = next;
        continue;
      }
    }
    glyphs.push_back({text[i], static_cast<int>(i), styles.sizes.back(), styles.colors.back()});
    ++i;
  }

  for (Glyph& g : glyphs) {
    // The first font in order that has the glyph wins. If none has it, `font` stays 0 and the main
    // font supplies the advance.
    for (size_t f = 0; f < fonts.size(); ++f)
      if (fonts[f] && fonts[f]->HasGlyph(g.c)) {
        g.font = static_cast<int>(f);
        break;
      }
    g.advance = g.c == '\n' ? 0.f : fonts[g.font]->Advance(g.c) * g.size;
  }

  // Line starts: greedy, breaking after the last breaking space that fits, else before
  // the character that overflows.
  std::vector<size_t> starts{0};
  float x = 0;
  long lastSpace = -1;
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const Glyph& g = glyphs[i];
    if (g.c == '\n') {
      starts.push_back(i + 1);
      x = 0;
      lastSpace = -1;
      continue;
    }
    bool space = IsLayoutSpace(g.c);
    // Spaces may hang past the width without causing a break. The test on `i` keeps at least one
    // character on each line; without it a character wider than the width would leave an empty
    // line before itself.
    if (wrap && !space && x + g.advance > settings.width && i > starts.back()) {
      if (lastSpace >= static_cast<long>(starts.back())) {
        starts.push_back(static_cast<size_t>(lastSpace) + 1);
        x = 0;
        // Characters after the space move down with the new line, so their widths are summed
        // afresh. With advances of 3 and a width of 10, "a bcd" overflows at c: the line starts at
        // b, x becomes 3, and c then makes it 6.
        for (size_t k = starts.back(); k < i; ++k) x += glyphs[k].advance;
      } else {
        starts.push_back(i);
        x = 0;
      }
      lastSpace = -1;
    }
    x += g.advance;
    if (space && g.c != kNoBreakSpace) lastSpace = static_cast<long>(i);
  }

  TextInfo info;
  info.meshInfo.resize(fonts.size());
  info.characterInfo.reserve(glyphs.size());
  const FontMetrics& main = *fonts[0];
  // Closes the last line, so that each line runs from its start up to the next one. An empty text
  // has the starts 0 and 0, which makes one empty line.
  starts.push_back(glyphs.size());
  for (size_t line = 0; line + 1 < starts.size(); ++line) {
    TextLineInfo lineInfo;
    lineInfo.firstCharacterIndex = static_cast<int>(starts[line]);
    lineInfo.lastCharacterIndex = static_cast<int>(starts[line + 1]) - 1;
    // Y falls from line to line. The spacing uses the base font size, so a size tag does not
    // change it. With origin 0, size 36, ascent 0.9 and line height 1.2, the baselines are -32.4
    // and -75.6.
    lineInfo.baseline =
        settings.origin.y - main.ascent * fontSize - static_cast<float>(line) * main.lineHeight * fontSize;
    float pen = settings.origin.x;
    for (size_t i = starts[line]; i < starts[line + 1]; ++i) {
      const Glyph& g = glyphs[i];
      const FontMetrics& m = *fonts[g.font];
      TextCharacterInfo c;
      c.character = g.c;
      c.index = g.index;
      c.lineNumber = static_cast<int>(line);
      c.pointSize = g.size;
      c.color = g.color;
      c.materialReferenceIndex = g.font;
      float top = lineInfo.baseline + m.ascent * g.size, bottom = lineInfo.baseline - m.descent * g.size;
      c.bottomLeft = {pen, bottom, 0};
      c.topLeft = {pen, top, 0};
      c.topRight = {pen + g.advance, top, 0};
      c.bottomRight = {pen + g.advance, bottom, 0};
      c.isVisible = !IsLayoutSpace(g.c);
      TextMeshInfo& mesh = info.meshInfo[g.font];
      // Taken before the quad is added, so it names the first of the four vertices. An invisible
      // character gets the index that the font's next visible one will use.
      c.vertexIndex = mesh.vertexCount();
      if (c.isVisible) {
        mesh.vertices.insert(mesh.vertices.end(), {c.bottomLeft, c.topLeft, c.topRight, c.bottomRight});
        mesh.colors.insert(mesh.colors.end(), 4, c.color);
      }
      pen += g.advance;
      info.characterInfo.push_back(c);
    }
    lineInfo.width = pen - settings.origin.x;
    info.size.x = std::max(info.size.x, lineInfo.width);
    info.lineInfo.push_back(lineInfo);
  }
  info.characterCount = static_cast<int>(info.characterInfo.size());
  info.lineCount = static_cast<int>(info.lineInfo.size());
  info.size.y = static_cast<float>(info.lineCount) * main.lineHeight * fontSize;
  return info;
}

}  // namespace kestrin::engine
