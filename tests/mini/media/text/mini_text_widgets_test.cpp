// The mini text widgets: icon markup, best fit, localised texts and the press feedback.
#include <gtest/gtest.h>

#include "engine/assets/bundle_assets.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/event_handlers.h"
#include "mini_runtime/core/mini_localization_component.h"
#include "mini_runtime/core/mini_root.h"
#include "mini_runtime/media/text/mini_buttons.h"
#include "mini_runtime/media/text/mini_text_area.h"
#include "mini_runtime/media/text/mini_text_localizing.h"
#include "mini_runtime/media/text/mini_text_pic_mixed.h"
#include "tests/support/mini_fixture.h"

namespace kestrin::mini {
namespace {

// Builds text and button widgets in a test world, changes them from C++ or from Lua, and reads
// back their icon entries, generated lines, vertices and scale. The icon and localisation tests
// call Enter first; it registers the icon bundle and runs a script whose callbacks answer the
// widgets' lookups. Where a widget updates with the frame, Frame stands between the change and its
// check.
constexpr const char* kIcons = "Assets/GameGroups/Game/Icons";

class MiniTextWidgetsTest : public testing::MiniTest {
 protected:
  // env is null until this has run. The first functions in the script do nothing, but without them
  // binding would stop before the two the tests need: the id lookup, which knows just gold, and
  // the localising call, which counts itself in the global asked.
  void Enter() {
    bundles.Add(kIcons, {{"coin", engine::AssetKind::Texture, "png"}, {"gem", engine::AssetKind::Texture, "png"}});
    // The bridges bind in order up to the first missing one.
    env = &EnterMiniGame(std::string(R"(
      __MINI_CREATE_LUA_CLASS_FROM_CS = function() end
      mini_application_pause_callback = function() end
      mini_application_quit_callback = function() end
      mini_keyboards_up_callback = function() end
      mini_get_res_def_info_callback = function(id)
        if id == "gold" then return { ABPath = ")") +
                         kIcons + R"(", AssetName = "coin" } end
        return nil
      end
      mini_ui_localizing_callback = function(key) asked = (asked or 0) + 1; return "T:" .. key end
    )");
    Frame();  // the enter road's own language refresh is drained
  }
  engine::GameObject* UIObject(const char* name) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->AddComponent<engine::RectTransform>();
    return object;
  }
  // An entry's name is the whole markup it came from, so entries can be compared with the text
  // that made them.
  std::vector<std::string> IconNames(const MiniTextPicMixed& text) {
    std::vector<std::string> names;
    for (const engine::InlineIcon& icon : text.inlineSprites) names.push_back(icon.name);
    return names;
  }
  engine::lua::State* env = nullptr;
};

TEST_F(MiniTextWidgetsTest, MarkupBecomesIconsOncePerMarkupAndBadMarkupStaysText) {
  Enter();
  auto* text = UIObject("pic")->AddComponent<MiniTextPicMixed>();
  const std::string path = std::string("#__") + kIcons + "&coin&";
  struct Case {
    std::string text;
    std::vector<std::string> newIcons;
    // Counted per new entry, not per picture: the second case counts the coin again for its other
    // numbers.
    size_t loads;
  } cases[] = {
      {"a " + path + "1.2&0&4__# b " + path + "1.2&0&4__#", {path + "1.2&0&4__#"}, 1},    // identical: one
      {path + "1&0&4__#", {path + "1&0&4__#"}, 1},                                        // other numbers: another
      {path + "1&-2&4__#", {}, 0},                                                        // a sign: no match
      {path + "1x5&0&0__#", {}, 0},                                                       // unreadable number
      {"#__" + std::string(kIcons) + "&nothing&1&0&0__# #__" + kIcons + "&gem&2&0&0__#",  // missing sprite
       {"#__" + std::string(kIcons) + "&gem&2&0&0__#"},
       1},
      {"#__gold&1&0&0__# #__silver&1&0&0__#", {"#__gold&1&0&0__#"}, 1},  // id form; nil skips
  };
  // One widget takes all the texts in turn, so both totals run on; the load count goes 1, 2, 2, 2,
  // 3, 4.
  std::vector<std::string> expected;
  size_t loads = 0;
  for (const Case& c : cases) {
    text->SetText(c.text);
    expected.insert(expected.end(), c.newIcons.begin(), c.newIcons.end());
    loads += c.loads;
    EXPECT_EQ(IconNames(*text), expected) << c.text;  // earlier texts' entries stay
    EXPECT_EQ(text->LoadedSpriteCount(), loads) << c.text;
  }
  const engine::InlineIcon& first = text->inlineSprites.front();
  // The first entry's numbers are 1.2&0&4: one scale for both axes, then the x and y offset.
  EXPECT_EQ(first.offset, (engine::Vec2{0, 4}));
  EXPECT_EQ(first.scale, (engine::Vec2{1.2f, 1.2f}));
  EXPECT_NE(first.sprite.Get(), nullptr);
  EXPECT_EQ(text->inlineSprites.back().sprite.Get(), first.sprite.Get());  // gold is the coin

  env->Globals().Set(std::string("pic"), text);  // the scripts' assignment reads markup too
  env->DoString(std::string("pic.text = 'x #__gold&3&0&0__#'"));
  EXPECT_EQ(text->text, "x #__gold&3&0&0__#");
  // The gold id with 3 as its scale is a new markup, so it gets its own entry at the back although
  // gold&1 already has one.
  EXPECT_EQ(IconNames(*text).back(), "#__gold&3&0&0__#");
}

TEST_F(MiniTextWidgetsTest, BestFitTriesFromTheMaximumDownAndKeepsTheFirstThatFits) {
  engine::Font font("f");  // 1.2 em per line
  engine::GameObject* object = UIObject("area");
  // At 1.2 em a line, size 32 needs 38.4 and size 31 needs 37.2, so 31 is the first size from 40
  // downwards that fits into 37.5.
  object->GetComponent<engine::RectTransform>()->sizeDelta = {100, 37.5f};
  auto* area = object->AddComponent<MiniTextArea>();
  area->font = &font;
  area->text = "a";
  area->resizeTextForBestFit = true;
  area->resizeTextMinSize = 14;
  area->resizeTextMaxSize = 40;
  // The fields above are plain assignments; the generator's counts are read once this frame has
  // built the text.
  Frame();
  EXPECT_EQ(area->cachedTextGenerator().populations(), 10);  // 40, 39, ..., 31
  EXPECT_EQ(area->cachedTextGenerator().fontSizeUsedForBestFit(), 31);
  EXPECT_EQ(area->VisibleLines(), 1);
  // One character makes one quad of four vertices.
  EXPECT_EQ(area->mesh().currentVertCount(), 4);

  area->text = "";  // no vertices: the lines stay, the atlas is still heard
  Frame();
  EXPECT_EQ(area->mesh().currentVertCount(), 0);
  EXPECT_EQ(area->VisibleLines(), 1);
  // Read after the frame above, so the difference of one belongs to the atlas signal alone.
  int rebuilds = area->meshRebuilds();
  font.textureRebuilt.Emit();
  Frame();
  EXPECT_EQ(area->meshRebuilds(), rebuilds + 1);

  area->text = "a";
  area->resizeTextMinSize = 41;  // maximum below the minimum: nothing generated
  // The count is cumulative, so an unchanged value after the frame proves that no size was tried.
  int populations = area->cachedTextGenerator().populations();
  Frame();
  EXPECT_EQ(area->cachedTextGenerator().populations(), populations);
}

TEST_F(MiniTextWidgetsTest, LocalizedTextFollowsItsKeyAndTheMiniLanguageOnly) {
  Enter();
  engine::GameObject* object = UIObject("label");
  auto* label = object->AddComponent<engine::Text>();
  auto* localizing = object->AddComponent<MiniTextLocalizing>();
  // Set before the first frame, so the first lookup already asks for this key and the counter
  // stands at one.
  localizing->m_LocalizingKeyName = "title";
  Frame();
  EXPECT_EQ(label->text, "T:title");
  EXPECT_EQ(localizing->Language(), MiniRoot::Localization()->GetLanguage());
  localizing->SetLocalizingKeyName("title");  // the same key: no refresh
  EXPECT_EQ(env->Globals().Get<int>(std::string("asked")), 1);
  // A new key is looked up within the call: no frame runs before the text is checked.
  localizing->SetLocalizingKeyName("other");
  EXPECT_EQ(label->text, "T:other");
  // The foreign argument must not cause a lookup, so asked stays at 2 from the two keys.
  localizing->RefreshLocalizedText(engine::lua::Value::String("someone else"));
  EXPECT_EQ(env->Globals().Get<int>(std::string("asked")), 2);
  MiniRoot::Localization()->SetLanguage(MiniDefinitions::Language::French, false);
  Frame();
  EXPECT_EQ(env->Globals().Get<int>(std::string("asked")), 3);
  EXPECT_EQ(localizing->Language(), MiniDefinitions::Language::French);
}

TEST_F(MiniTextWidgetsTest, AButtonDisabledWhilePressedComesBackReadyToPress) {
  engine::GameObject* object = UIObject("button");
  auto* scale = object->AddComponent<MiniButtonScale>();
  std::vector<bool> passes;
  scale->onPass = [&](bool down) { passes.push_back(down); };
  engine::PointerEventData event;
  scale->OnPointerDown(event);
  // Lets the press tween get under way, so that disabling has something to undo.
  Frame(3);
  // Disabling clears the pressed state, puts the scale back at once and drops the callback.
  scale->SetEnabled(false);
  EXPECT_FALSE(scale->isPressed());
  EXPECT_EQ(object->transform()->localScale(), (engine::Vec3{1, 1, 1}));
  // A tween left running would move the scale away from 1 during these frames.
  Frame(10);
  EXPECT_EQ(object->transform()->localScale(), (engine::Vec3{1, 1, 1}));  // its tween is gone
  scale->SetEnabled(true);
  // No release came in between; the press is accepted because disabling cleared the earlier one.
  scale->OnPointerDown(event);
  EXPECT_TRUE(scale->isPressed());
  EXPECT_EQ(passes, (std::vector<bool>{true}));  // onPass was dropped on disable

  auto* toggle = UIObject("switch")->AddComponent<MiniSwitchButton>();
  // Both values are in place straight after AddComponent, with nothing set by the caller.
  EXPECT_EQ(toggle->transition, engine::SelectableTransition::None);
  EXPECT_EQ(toggle->toggleTransition, engine::ToggleTransition::None);
}

}  // namespace
}  // namespace kestrin::mini
