/*
 * Checks the layout of text into characters, lines and quads, with numbers worked out from the
 * default metrics at size 10. LayoutText gets a string and settings and returns the character
 * records and the vertex data per material. The tests cover positions, wrapping, rich text tags,
 * malformed or huge input and fallback fonts.
 */
#include "engine/text/text_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/text/font_metrics.h"

namespace kestrin::engine {
namespace {

// Default metrics at size 10: every character 5 wide, ascent 8, descent 2, lines 12 apart.
TextLayoutSettings Settings(float width = 0) {
  TextLayoutSettings s;
  s.fontSize = 10;
  s.width = width;
  return s;
}

// Gives one output character per record and "?" for anything beyond ASCII, so the result's length
// equals the number of characters laid out.
std::string Shown(const TextInfo& info) {
  std::string out;
  for (const auto& c : info.characterInfo) out.push_back(c.character < 0x80 ? static_cast<char>(c.character) : '?');
  return out;
}

TEST(TextLayoutTest, QuadsLieOnTheBaselineInOrder) {
  TextInfo info = LayoutText("ab c", Settings());
  ASSERT_EQ(info.characterCount, 4);
  const TextCharacterInfo& b = info.characterInfo[1];
  // y runs downward from the top of the line at 0: the baseline lies at -8 and the descent of 2
  // ends at -10.
  EXPECT_EQ(b.bottomLeft, (Vec3{5, -10, 0}));
  EXPECT_EQ(b.topRight, (Vec3{10, 0, 0}));
  // Each visible character takes four vertices, so the second one starts at 4.
  EXPECT_EQ(b.vertexIndex, 4);
  EXPECT_FALSE(info.characterInfo[2].isVisible);
  EXPECT_EQ(info.characterInfo[3].vertexIndex, 8);  // the space has no quad
  EXPECT_EQ(info.meshInfo[0].vertexCount(), 12);
  EXPECT_EQ(info.meshInfo[0].vertices[4], b.bottomLeft);
  EXPECT_EQ(info.meshInfo[0].vertices[5], b.topLeft);
  EXPECT_EQ(info.size, (Vec2{20, 12}));
}

TEST(TextLayoutTest, WrapsAfterSpacesNeverAtNoBreakSpacesAndSplitsLongWords) {
  struct Case {
    const char* text;
    float width;
    const char* lines;  // line numbers of the characters
  } cases[] = {
      {"aa bb", 14, "00011"},  // "aa " fits, "bb" moves down
      {"aa\xC2\xA0"
       "bb",
       14, "00011"},             // no break at U+00A0: the word is split where it overflows
      {"abcdef", 10, "001122"},  // a word wider than the line is cut
      {"a\nb", 100, "001"},      // a newline ends its line
      {"aa bb", 0, "00000"},     // width 0: no wrapping
  };
  // In the first case "aa " measures 15 against a width of 14 and still stays on its line, so the
  // trailing space does not force a break. In "abcdef" two characters fill the width of 10
  // exactly, and the third moves down.
  for (const Case& c : cases) {
    TextInfo info = LayoutText(c.text, Settings(c.width));
    std::string lines;
    // One digit per character, which works for line numbers up to 9.
    for (const auto& ch : info.characterInfo) lines.push_back(static_cast<char>('0' + ch.lineNumber));
    EXPECT_EQ(lines, c.lines) << c.text;
  }
}

TEST(TextLayoutTest, KnownTagsVanishAndOthersStayAsText) {
  // In the last case the first "<" stays as text because another one follows it, "<b>" is taken
  // out as a tag, and the final ">" is left over.
  const std::pair<const char*, const char*> cases[] = {
      {"a<b>b</b>c", "abc"}, {"<color=#FF0000>r</color>", "r"}, {"<size=200%>x</size>", "x"},
      {"x<br>y", "x\ny"},    {"<unknown>z", "<unknown>z"},      {"<b", "<b"},
      {"a<<b>>", "a<>"},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(Shown(LayoutText(text, Settings())), shown) << text;
  TextInfo sized = LayoutText("<size=200%>x</size>y", Settings());
  EXPECT_EQ(sized.characterInfo[0].pointSize, 20);
  EXPECT_EQ(sized.characterInfo[1].pointSize, 10);
  // "<size=200%>" is 11 characters long, x is at 11 and "</size>" takes 12 to 18.
  EXPECT_EQ(sized.characterInfo[1].index, 19);  // source positions count the tags
  TextLayoutSettings plain = Settings();
  plain.richText = false;
  EXPECT_EQ(Shown(LayoutText("a<b>", plain)), "a<b>");
}

TEST(TextLayoutTest, HostileInputEndsWithASaneLayout) {
  std::string unclosed(100000, '<');
  EXPECT_EQ(LayoutText(unclosed, Settings(50)).characterCount, 100000);
  std::string hugeAttribute = "<color=" + std::string(50000, '#') + ">x";
  // 7 characters of "<color=", 50000 of "#", then ">" and "x".
  EXPECT_EQ(LayoutText(hugeAttribute, Settings()).characterCount, 50009);  // too long for a tag: text
  FontMetrics zero = FontMetrics::Parse(R"({"defaultAdvance": 0, "ascent": -3, "lineHeight": "tall"})");
  TextLayoutSettings s = Settings(10);
  s.fonts = {&zero};
  TextInfo info = LayoutText(std::string(1000, 'w'), s);
  // With an advance of 0 the line never grows past the width of 10, so nothing wraps.
  EXPECT_EQ(info.lineCount, 1);
  EXPECT_EQ(info.size.x, 0);
  EXPECT_EQ(zero.ascent, 0);
  // A root that is not an object throws, whereas the unusable values inside an object above were
  // tolerated.
  EXPECT_THROW(FontMetrics::Parse("[1]"), std::invalid_argument);
}

TEST(TextLayoutTest, MissingGlyphsComeFromTheFirstFallbackThatHasThem) {
  // This font offers only its listed "a". The second one lists nothing and so serves any
  // character, at its default advance of 2 em.
  FontMetrics latin = FontMetrics::Parse(R"({"glyphs": {"a": 1}, "onlyListed": true})");
  FontMetrics cjk = FontMetrics::Parse(R"({"defaultAdvance": 2})");
  TextLayoutSettings s = Settings();
  s.fonts = {&latin, &cjk};
  TextInfo info = LayoutText(
      "a\xE4\xB8\xAD"
      "a",
      s);
  EXPECT_EQ(info.characterInfo[0].materialReferenceIndex, 0);
  EXPECT_EQ(info.characterInfo[1].materialReferenceIndex, 1);
  // Vertex indices count separately for each material: the fallback's quad starts at 0 in its own
  // mesh, and the second "a" follows at 4 in the first.
  EXPECT_EQ(info.characterInfo[1].vertexIndex, 0);
  EXPECT_EQ(info.characterInfo[2].vertexIndex, 4);
  EXPECT_EQ(info.characterInfo[2].bottomLeft.x, 30);  // 10 + 20
  EXPECT_EQ(info.meshInfo[1].vertexCount(), 4);
}

}  // namespace
}  // namespace kestrin::engine
