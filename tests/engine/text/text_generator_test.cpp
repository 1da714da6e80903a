// The UI text's generator and mesh: anchors, lines cut at the rectangle's foot, what
// counts as visible, best fit, and rebuilds on the font's atlas.
#include "engine/text/text_generator.h"

#include <gtest/gtest.h>

#include "engine/assets/bundle_assets.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/widgets.h"
#include "tests/support/engine_fixture.h"

namespace kestrin::engine {
namespace {

// Default metrics: advance 0.5, ascent 0.8, descent 0.2, line height 1.2 (em).
TextGenerationSettings Settings(Font& font, int size, Vec2 extents) {
  TextGenerationSettings s;
  s.font = &font;
  s.fontSize = size;
  s.generationExtents = extents;
  return s;
}

TEST(TextGeneratorTest, AnchorsPlaceTheLinesInTheRectangle) {
  Font font("f");
  struct Case {
    TextAnchor anchor;
    Vec3 firstBottomLeft;
  } cases[] = {
      // One line 10 wide and 12 high in 100 x 100 around the origin.
      {TextAnchor::UpperLeft, {-50, 40, 0}},
      {TextAnchor::MiddleCenter, {-5, -4, 0}},
      {TextAnchor::LowerRight, {40, -48, 0}},
  };
  for (const Case& c : cases) {
    TextGenerationSettings s = Settings(font, 10, {100, 100});
    s.textAnchor = c.anchor;
    TextGenerator g;
    ASSERT_TRUE(g.Populate("ab", s));
    ASSERT_EQ(g.verts().size(), 8u);
    EXPECT_EQ(g.verts()[0].position, c.firstBottomLeft) << static_cast<int>(c.anchor);
    EXPECT_EQ(g.verts()[6].position.x, c.firstBottomLeft.x + 10);
  }
}

TEST(TextGeneratorTest, CutsLinesBelowTheRectangleAndCountsUtf16UnitsBeforeTheCut) {
  Font font("f");
  struct Case {
    const char* text;
    float height;
    int visible, lines;
    size_t quads;
  } cases[] = {
      {"aaaa\nbbbb", 20, 5, 1, 5},  // the line feed's quad stays with its line
      {"aaaa\nbbbb", 24, 9, 2, 9},  // fits exactly
      {"<b>aa</b>", 20, 9, 1, 2},   // tags count, take no quad
      {"\xF0\x9F\x98\x80"
       "a\nb",
       20, 4, 1, 3},  // a code point beyond 16 bits counts 2
      {"a", 11, 0, 0, 0},
  };
  for (const Case& c : cases) {
    TextGenerator g;
    g.Populate(c.text, Settings(font, 10, {100, c.height}));
    EXPECT_EQ(g.characterCountVisible(), c.visible) << c.text;
    EXPECT_EQ(g.lineCount(), c.lines) << c.text;
    EXPECT_EQ(g.verts().size(), 4 * c.quads) << c.text;
  }
}

TEST(TextGeneratorTest, BestFitTakesTheLargestSizeAtWhichEverythingShows) {
  Font font("f");
  TextGenerationSettings s = Settings(font, 14, {100, 30});
  s.resizeTextForBestFit = true;
  s.resizeTextMinSize = 10;
  s.resizeTextMaxSize = 40;
  TextGenerator g;
  g.Populate("aaaa\nbbbb", s);  // two lines of 1.2 em fit 30 up to size 12
  EXPECT_EQ(g.fontSizeUsedForBestFit(), 12);
  EXPECT_EQ(g.characterCountVisible(), 9);
  g.Populate(std::string(2000, 'a'), s);  // never fits: the smallest size
  EXPECT_EQ(g.fontSizeUsedForBestFit(), 10);
}

using TextControlTest = testing::EngineTest;

TEST_F(TextControlTest, FillsOneQuadPerCharacterAndRebuildsOnItsFontsAtlas) {
  Font font("f");
  GameObject* object = GameObject::Create("text");
  object->AddComponent<RectTransform>();
  auto* text = object->AddComponent<Text>();
  text->text = "a b";
  Frame();
  EXPECT_EQ(text->mesh().currentVertCount(), 0);  // no font, nothing drawn
  text->font = &font;
  Frame();
  ASSERT_EQ(text->mesh().currentVertCount(), 12);
  EXPECT_EQ(text->mesh().currentIndexCount(), 18);
  EXPECT_EQ(text->mesh().PopulateUIVertex(4).uv0, (Vec4{0, 0, 0, 0}));
  int rebuilds = text->meshRebuilds();
  Frame();
  EXPECT_EQ(text->meshRebuilds(), rebuilds);
  font.textureRebuilt.Emit();
  Frame();
  EXPECT_EQ(text->meshRebuilds(), rebuilds + 1);
  text->SetEnabled(false);
  font.textureRebuilt.Emit();
  EXPECT_EQ(font.textureRebuilt.Count(), 0u);
}

}  // namespace
}  // namespace kestrin::engine
