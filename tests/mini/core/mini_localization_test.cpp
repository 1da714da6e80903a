// The mini language state: changes, the relate global and the refresh event.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/system_language.h"
#include "mini_runtime/core/events/mini_event_component.h"
#include "mini_runtime/core/mini_kestrin_exception.h"
#include "mini_runtime/core/mini_localization_component.h"
#include "tests/support/mini_fixture.h"

namespace kestrin::mini {
namespace {

using Language = MiniDefinitions::Language;

// Fixture that records refreshes. Listen goes through MiniRoot, so a test boots first and
// subscribes afterwards.
class MiniLocalizationTest : public testing::MiniTest {
 protected:
  // Notes the language each TextLocalizingRefresh finds.
  void Listen() {
    // The handler reads the language when the event is delivered, not when it was queued, and that
    // decides what the tests expect in seen.
    MiniRoot::Event()->Subscribe(
        MiniEventCmd::TextLocalizingRefresh, engine::lua::Value::String("test"),
        MiniEventComponent::Handler(MiniEventComponent::Handler::Callback(
            [this](const auto&, const auto&, const auto&) { seen.push_back(loc()->GetLanguage()); })));
  }
  MiniLocalizationComponent* loc() { return MiniRoot::Localization(); }
  std::vector<Language> seen;
};

TEST_F(MiniLocalizationTest, EachChangeQueuesARefreshThatArrivesNextFrame) {
  BootMini();
  Listen();
  loc()->SetLanguage(Language::ChineseTraditional, false);
  loc()->SetLanguage(Language::English, false);
  // The last language is the one in force just before the latest change, here the value set by the
  // first call.
  EXPECT_EQ(loc()->RuntimeLastLanguage(), Language::ChineseTraditional);
  EXPECT_TRUE(seen.empty());  // never inside the call
  Frame();
  // Two changes queued two events. Both arrive after the second change, so each handler run reads
  // English and ChineseTraditional is never seen.
  EXPECT_EQ(seen, (std::vector<Language>{Language::English, Language::English}));

  loc()->SetLanguage(Language::Japanese, true);  // the enter road
  // With true the previous language is not carried over: it would be English, but the last
  // language goes back to ChineseSimplified.
  EXPECT_EQ(loc()->RuntimeLastLanguage(), Language::ChineseSimplified);
  EXPECT_EQ(loc()->GetLanguage(), Language::Japanese);

  // Unspecified is refused before anything is stored, so both the current and the last language
  // keep their values.
  EXPECT_THROW(loc()->SetLanguage(Language::Unspecified, false), MiniKestrinException);
  EXPECT_EQ(loc()->GetLanguage(), Language::Japanese);
  EXPECT_EQ(loc()->RuntimeLastLanguage(), Language::ChineseSimplified);
  seen.clear();
  Frame();
  EXPECT_EQ(seen, (std::vector<Language>{Language::Japanese}));  // the enter road's own, not the failed one
}

TEST_F(MiniLocalizationTest, TheRelateGlobalRunsBeforeTheEventIsQueued) {
  // The global notes the language name and the number of waiting events at the moment it runs,
  // which makes the order of steps visible from outside.
  engine::lua::State& env = EnterMiniGame(R"(
    relate = {}
    __MINI_RELATE_LOCALIZATION_TABLE_DATA = function()
      local loc = Kestrin.MiniRuntime.MiniRoot.Localization
      relate[#relate + 1] = loc.LanguageName .. ":" .. Kestrin.MiniRuntime.MiniRoot.Event.EventsForFireCount
    end
  )");
  // Draining that event first brings the count to 0, so the numbers below belong to the French
  // change alone.
  Frame();  // the enter road's event
  env.DoString(
      "Kestrin.MiniRuntime.MiniRoot.Localization:SetLanguage(Kestrin.MiniRuntime.MiniDefinitions.Language.French, "
      "false)");
  EXPECT_EQ(MiniRoot::Event()->EventsForFireCount(), 1);
  auto relate = env.Globals().RawGet<engine::lua::Table>(std::string("relate"));
  // The name is already French while the count is still 0: the language is stored, then the global
  // runs, then the event is queued. Being entry 1, it also shows that entering the game added none
  // to this table.
  EXPECT_EQ(relate.RawGet<std::string>(1), "French:0");

  // A failing global passes its error on; the language has changed, nothing is queued.
  Frame();
  env.DoString("__MINI_RELATE_LOCALIZATION_TABLE_DATA = function() error('no texts') end");
  // The language is set before the global runs and is not rolled back when the global fails.
  EXPECT_THROW(loc()->SetLanguage(Language::German, false), std::exception);
  EXPECT_EQ(loc()->GetLanguage(), Language::German);
  EXPECT_EQ(MiniRoot::Event()->EventsForFireCount(), 0);
}

TEST_F(MiniLocalizationTest, TheDeviceLanguageMapsByName) {
  BootMini();
  using Device = engine::SystemLanguage;
  // Plain Chinese counts as simplified and plain Portuguese as the European one. Device languages
  // without a counterpart, such as Hindi, give Unspecified instead of an error.
  const std::vector<std::pair<Device, Language>> cases = {{Device::Portuguese, Language::PortuguesePortugal},
                                                          {Device::Chinese, Language::ChineseSimplified},
                                                          {Device::ChineseTraditional, Language::ChineseTraditional},
                                                          {Device::English, Language::English},
                                                          {Device::Vietnamese, Language::Vietnamese},
                                                          {Device::Hindi, Language::Unspecified},
                                                          {Device::Unknown, Language::Unspecified}};
  for (const auto& [device, language] : cases) {
    // The device setting is changed under a running game, so SystemLanguage must read it anew on
    // each call.
    engine().application().device().language = device;
    EXPECT_EQ(loc()->SystemLanguage(), language) << static_cast<int>(device);
  }
  EXPECT_EQ(MiniDefinitions::LanguageName(Language::PortuguesePortugal), "PortuguesePortugal");
  EXPECT_EQ(static_cast<int>(Language::PortuguesePortugal), 36);
  // The descriptions are indexed by the language's number, so a missing or extra entry would shift
  // the later ones.
  EXPECT_EQ(MiniDefinitions::LanguageDesc()[14], "英语");
  EXPECT_EQ(MiniDefinitions::LanguageDesc()[0], "未指定");
  EXPECT_EQ(MiniDefinitions::LanguageDesc()[49], "越南语");
}

// Pins the numbers next to the gap: Polish is 35 and PortuguesePortugal 36.
TEST(MiniDefinitionsTest, LanguagesAroundTheHostOnlyMemberKeepTheirOwnNumbers) {
  using Language = MiniDefinitions::Language;
  struct Case {
    const char* name;
    std::optional<Language> parsed;
  } cases[] = {
      {"Polish", Language::Polish},
      {"PortugueseBrazil", std::nullopt},  // the host's, not the mini game's
      {"PortuguesePortugal", Language::PortuguesePortugal},
      {"Vietnamese", Language::Vietnamese},
      {"TotalNum", Language::TotalNum},
      {"english", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MiniDefinitions::ParseLanguage(c.name), c.parsed) << c.name;
    // Names that parse must also come back unchanged from LanguageName; refused names have nothing
    // to turn back.
    if (c.parsed) {
      EXPECT_EQ(MiniDefinitions::LanguageName(*c.parsed), c.name);
    }
  }
  // A number without a member is written as its digits.
  EXPECT_EQ(MiniDefinitions::LanguageName(static_cast<Language>(60)), "60");
  EXPECT_EQ(MiniDefinitions::LanguageDesc()[35], "波兰语");
  EXPECT_EQ(MiniDefinitions::LanguageDesc()[36], "葡萄牙语");
}

}  // namespace
}  // namespace kestrin::mini
