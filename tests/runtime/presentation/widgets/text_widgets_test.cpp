#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/utf8.h"
#include "runtime/presentation/widgets/text/localized_texts.h"
#include "runtime/presentation/widgets/text/rich_text.h"
#include "runtime/presentation/widgets/text/text_auto_show.h"
#include "tests/runtime/presentation/widgets/widget_fixture.h"

namespace kestrin::runtime {
namespace {

using engine::Vec2;

std::string Spaces(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += RichText::NoBreakSpace;
  return s;
}

class TextWidgetsTest : public testing::WidgetTest {
 protected:
  // A rich text of size 10 (each character 5 wide, so aWidth is 5 and the unit 10).
  RichText* MakeRichText() {
    engine::GameObject* object = UIObject("rich", {400, 100});
    auto* rich = object->AddComponent<RichText>();
    rich->fontSize = 10;
    return rich;
  }
};

TEST_F(TextWidgetsTest, IconTagsBecomePlaceholdersCountedWithoutValueTags) {
  struct Case {
    std::string text;
    int startVertex;
    int vertexLength;
    std::string shown;
  } cases[] = {
      // size.x = 10 * 2 = 20: n = 20 / 5 * 2 + 2 = 10
      {"x<icon id=7 s=2 n=buy p=12/>y", 1, 10, "x" + Spaces(10) + "y"},
      {"<color=#a1b2c3>a</color><icon id=1/>", 1, 6, "<color=#a1b2c3>a</color>" + Spaces(6)},
      // a 9-character value is no value tag: its 17 characters count
      {"<color=#a1b2c3d4>a</color><icon id=1/>", 18, 6, "<color=#a1b2c3d4>a</color>" + Spaces(6)},
      {"<b>a<icon id=-3/>", 4, 6, "<b>a" + Spaces(6)},  // a tag without "=" counts
      {"<icon id=1 s=1e30/>", 0, 1024, Spaces(1024)},
  };
  for (const Case& c : cases) {
    RichText* rich = MakeRichText();
    rich->SetText(c.text);
    ASSERT_EQ(rich->imageInfoList.size(), 1u) << c.text;
    EXPECT_EQ(rich->imageInfoList[0].startVertex, c.startVertex) << c.text;
    EXPECT_EQ(rich->imageInfoList[0].vertexLength, c.vertexLength) << c.text;
    EXPECT_EQ(rich->text, c.shown) << c.text;
  }
  RichText* rich = MakeRichText();
  rich->SetText("x<icon id=7 s=2 n=buy p=12/>y");
  const RichTextImageInfo& info = rich->imageInfoList[0];
  EXPECT_EQ(info.id, 7);
  EXPECT_EQ(info.widthScale, 2);
  EXPECT_EQ(info.heightScale, 2);
  EXPECT_EQ(info.eventName, "buy");
  EXPECT_EQ(info.eventParameter, "12");
  EXPECT_EQ(info.size, (Vec2{20, 20}));
}

TEST_F(TextWidgetsTest, BadIdsEmptyTheTextAndZeroWidthFontsGiveTwoPlaceholders) {
  RichText* rich = MakeRichText();
  rich->SetText("a<icon id=1/>b<icon id=x/>c");
  EXPECT_EQ(rich->text, "");
  EXPECT_EQ(rich->imageInfoList.size(), 1u);  // collected before the bad one
  rich->fontSize = 0;                         // aWidth 0
  rich->SetText("<icon id=2/>");
  EXPECT_EQ(rich->imageInfoList[0].vertexLength, 2);
  rich->fontSize = 10;
  rich->SetText("<a=</b>><icon id=3/>");  // overlapping matches: negative, dropped after layout
  EXPECT_LT(rich->imageInfoList[0].startVertex, 0);
  Frame();
  EXPECT_TRUE(rich->imageInfoList.empty());
}

TEST_F(TextWidgetsTest, IconPlacesReachLuaAfterLayoutAndVanishingIconsTellItOnce) {
  Lua(R"(
    journal = {}
    function __CREATE_LUA_CLASS_FROM_CS(t, name)
      journal[#journal + 1] = 'class ' .. name
      t.OnDestroy = function() journal[#journal + 1] = 'destroyed' end
    end)");
  Lua().LuaCreateLuaClassFromCSEventDelegate = Global("__CREATE_LUA_CLASS_FROM_CS");
  RichText* rich = MakeRichText();
  std::vector<std::vector<RichTextImageInfo>> calls;
  rich->SetUpImageEvent([&](const std::vector<RichTextImageInfo>& list) { calls.push_back(list); });
  rich->SetText("x<icon id=7 s=2/>y");
  Frame(2);
  ASSERT_EQ(calls.size(), 1u);
  ASSERT_EQ(calls[0].size(), 1u);
  // The rectangle's top left is (-200, 50): baseline 42, quads from 40 to 50 high.
  // first and last placeholders span x -195 .. -145, bottom 40: y = 5 + (50 + 40) / 2.
  EXPECT_EQ(calls[0][0].position, (Vec2{-170, 50}));
  EXPECT_EQ(calls[0][0].color, (engine::Color{1, 1, 1, 1}));
  EXPECT_EQ(Journal(), "class RichLuaText");
  rich->SetText("plain");
  Frame(2);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_TRUE(calls[1].empty());
  world().DestroyImmediate(rich->gameObject());
  EXPECT_EQ(Journal(), "class RichLuaText;destroyed");
}

TEST_F(TextWidgetsTest, RichTextWithoutTheClassGlobalLogsFatalAndStillMeasures) {
  Lua();
  RichText* rich = MakeRichText();
  int calls = 0;
  rich->SetUpImageEvent([&](const std::vector<RichTextImageInfo>&) { ++calls; });
  rich->SetText("<icon id=1/>");
  Frame(2);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(rich->luaInstance().IsValid());
  EXPECT_TRUE(log().Contains(engine::LogChannel::Error, "LuaCreateLuaClassFromCSEventDelegate 无效。"));
}

class TypewriterTest : public TextWidgetsTest {
 protected:
  UiTextAutoShow* Make() {
    engine::GameObject* object = UIObject("typed", {400, 100});
    text = object->AddComponent<engine::MeshText>();
    return object->AddComponent<UiTextAutoShow>();
  }
  // Runs frames until the reveal's text changes or it stops (bounded).
  void Step(UiTextAutoShow* typer) {
    std::string before = text->text;
    for (int i = 0; i < 10 && text->text == before && typer->isPlayAnimator; ++i) Frame();
  }
  engine::MeshText* text = nullptr;
};

TEST_F(TypewriterTest, RevealsInStepsSkippingATagAndSwitchesItselfOff) {
  UiTextAutoShow* typer = Make();
  EXPECT_FALSE(typer->enabled());
  typer->PlayAnimator("abc");
  EXPECT_EQ(text->text, "abc");
  EXPECT_FALSE(typer->isPlayAnimator);

  typer->PlayAnimator("abcdef");
  EXPECT_TRUE(typer->enabled());
  Step(typer);
  EXPECT_EQ(text->text, "abc");
  Step(typer);
  EXPECT_EQ(text->text, "abcdef");
  EXPECT_FALSE(typer->isPlayAnimator);
  EXPECT_FALSE(typer->enabled());

  typer->PlayAnimator("ab<b>cd</b>e");
  Step(typer);
  EXPECT_EQ(text->text, "ab<b>c");
  Step(typer);
  EXPECT_EQ(text->text, "ab<b>cd</b>e");
  EXPECT_FALSE(typer->isPlayAnimator);
}

TEST_F(TypewriterTest, NoProgressSettingsStillEndAndCodePointsStayWhole) {
  UiTextAutoShow* typer = Make();
  typer->SetUpInfo(0.03f, 0);
  EXPECT_EQ(typer->charsPerStep(), 1);
  typer->PlayAnimator("\xE4\xB8\xAD\xE6\x96\x87!");
  Step(typer);
  EXPECT_EQ(text->text, "\xE4\xB8\xAD");
  typer->SetUpInfo(0, 2);
  typer->PlayAnimator("abcdefg");
  Frame(10);
  EXPECT_EQ(text->text, "abcdefg");
  EXPECT_FALSE(typer->isPlayAnimator);
}

TEST_F(TextWidgetsTest, CircleTextKeepsTheCentreCharacterAndBendsTheOthers) {
  engine::GameObject* object = UIObject("arc", {10, 100});
  static_cast<engine::RectTransform*>(object->transform())->pivot = {0, 0.5f};
  auto* text = object->AddComponent<engine::MeshText>();
  text->fontSize = 10;
  text->text = "ab";
  auto* arc = object->AddComponent<UICircleTextTool>();
  arc->curveValue = 0;
  arc->Bend();
  auto flat = text->textInfo().meshInfo[0].vertices;
  arc->curveValue = 100;
  arc->Bend();
  const auto& bent = text->textInfo().meshInfo[0].vertices;
  // "a" spans x 0..5, so its centre is at 2.5 and it barely turns; "b" at 7.5 turns more.
  float theta = 1.5707963f - 7.5f / 100;
  float turn = theta - 1.5707963f;
  engine::Vec3 c{7.5f, (flat[4].y + flat[6].y) / 2, 0};
  engine::Vec3 d = flat[4] - c;
  EXPECT_NEAR(bent[4].x, 100 * std::cos(theta) + d.x * std::cos(turn) - d.y * std::sin(turn), 1e-4);
  EXPECT_NEAR(bent[4].y, c.y + (100 * std::sin(theta) + d.x * std::sin(turn) + d.y * std::cos(turn) - 100), 1e-4);
  EXPECT_NE(bent[4], flat[4]);
  EXPECT_GT(text->vertexUploads(), 0);
}

TEST_F(TextWidgetsTest, CustomTextAsksLuaOnceAndLogsMissingTexts) {
  Lua(R"(function __ON_GETLOCALIZATION_RESULT(key) if key == 'hello' then return 'Hi\\nthere' end return '' end)");
  Lua().GetLocalizationCSEventDelegate = Global("__ON_GETLOCALIZATION_RESULT");
  engine::GameObject* object = UIObject("custom");
  object->SetActive(false);
  auto* custom = object->AddComponent<CustomText>();
  custom->m_LanguageKey = "  hello ";
  object->SetActive(true);
  EXPECT_EQ(custom->text, "Hi\nthere");
  EXPECT_EQ(custom->LanguageKey(), "hello");
  custom->m_LanguageKey = "missing";
  custom->SetContent();
  EXPECT_EQ(custom->text, "");
  EXPECT_TRUE(log().Contains(engine::LogChannel::Error, "Key:missing  ObjName:custom 多语言获取失败"));
}

}  // namespace
}  // namespace kestrin::runtime
