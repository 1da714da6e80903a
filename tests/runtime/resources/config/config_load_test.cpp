// Loading the packaged configuration "Configs" through the asset facade.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/bundle_assets.h"
#include "runtime/core/kestrin_exception.h"
#include "runtime/resources/config/config_component.h"
#include "tests/runtime/resources/assets/asset_fixture.h"

namespace kestrin::runtime {
namespace {

using engine::AssetKind;
using engine::LogChannel;

constexpr const char* kJsons = "Assets/Game/Jsons";

class ConfigLoadTest : public testing::AssetTest {
 protected:
  // Packs `configs` as the "Configs" asset and starts the framework with a configuration.
  void StartWith(const std::string& configs, AssetKind kind = AssetKind::Text) {
    // The bundle has to be packed before Start, and the component is added after it, once the
    // framework root exists.
    folder.Add(kJsons, {{"Configs", kind, configs}});
    Start();
    config = root->AddComponent<ConfigComponent>();
  }
  // After a load the asset is released at once: nothing cached, the bundle released.
  void ExpectReleased() {
    // Also called after failed loads, since an exception must not leave the asset cached or its
    // bundle counted.
    EXPECT_TRUE(cache().LoadedList().empty());
    EXPECT_EQ(BundleCount(kJsons), 0);
  }

  ConfigComponent* config = nullptr;
};

TEST_F(ConfigLoadTest, ElementsByKindAndTheReleaseElementRead) {
  // Each array holds a develop value and then a release value. The tests read the second one, so
  // [1, 2] answers 2.
  StartWith(R"({"Ints": [1, 2], "Texts": ["5", "7"], "Bools": [true, false], "BoolTexts": ["x", "True"],
               "Reals": [0.5, 2.25], "Nulls": [null, null], "Wide": [1, 4294967296], "Nested": [{}, [1]],
               "Plain": 3, "Single": [1], "Hosts": ["a", "b|c"],
               "Plus": ["", "+5"], "TwoSigns": ["", "+-5"]})");
  config->LoadConfigs();
  ExpectReleased();
  EXPECT_EQ(config->GetInt("Ints", false), 2);
  // A JSON integer fills just the integer value; it is not converted for GetFloat or GetString.
  // The strings below are parsed instead, so "7" answers both as 7 and as 7.0.
  EXPECT_EQ(config->GetFloat("Ints", false), 0.0f);
  EXPECT_EQ(config->GetString("Ints", false), "");
  EXPECT_EQ(config->GetInt("Texts", false), 7);
  EXPECT_EQ(config->GetFloat("Texts", false), 7.0f);
  EXPECT_FALSE(config->GetBool("Bools", false));
  EXPECT_TRUE(config->GetBool("BoolTexts", false));
  EXPECT_EQ(config->GetFloat("Reals", false), 2.25f);
  EXPECT_EQ(config->GetInt("Reals", false), 0);
  // 4294967296 does not fit a 32-bit integer, so "Wide" ends up empty like a null or a nested
  // value.
  for (const char* empty : {"Nulls", "Wide", "Nested"}) {
    EXPECT_EQ(config->GetInt(empty, false), 0) << empty;
    EXPECT_FALSE(config->GetBool(empty, false)) << empty;
    EXPECT_EQ(config->GetString(empty, false), "") << empty;
  }
  // A member that is not an array is skipped, so no configuration of that name exists.
  EXPECT_FALSE(config->HasConfig("Plain", false));
  // An array with one element loads without complaint; it is the read of the missing second
  // element that throws.
  EXPECT_THROW(config->GetInt("Single", false), std::out_of_range);
  EXPECT_EQ(config->GetString("Hosts", false), "b|c");
  EXPECT_EQ(config->GetInt("Plus", false), 5);
  EXPECT_EQ(config->GetFloat("Plus", false), 5.0f);
  EXPECT_EQ(config->GetInt("TwoSigns", false), 0);  // one sign only: not a number
  EXPECT_EQ(config->GetFloat("TwoSigns", false), 0.0f);
}

TEST_F(ConfigLoadTest, EveryLoadAppendsAndAReloadStartsOver) {
  StartWith(R"({"A": [1, 2]})");
  config->LoadConfigs();
  config->LoadConfigs();
  // Two loads leave the list 1, 2, 1, 2, whose second element is still 2. Count gives the number
  // of names, hence 1.
  EXPECT_EQ(config->GetInt("A", false), 2);
  EXPECT_EQ(config->Manager().Count(), 1u);
  // Added by hand and absent from the asset, so it vanishes only if the reload clears everything
  // first.
  config->Manager().AddConfig("B", false, 9, 9, "");
  config->ReloadConfigs();
  EXPECT_EQ(config->GetInt("A", false), 2);
  EXPECT_FALSE(config->HasConfig("B", false));
  ExpectReleased();
}

struct BadConfigs {
  const char* name;
  const char* text;
  AssetKind kind;
};

class BadConfigsTest : public ConfigLoadTest, public ::testing::WithParamInterface<BadConfigs> {};

TEST_P(BadConfigsTest, TheFailurePropagatesNothingIsAddedAndTheAssetIsReleased) {
  StartWith(GetParam().text, GetParam().kind);
  // Two elements are needed because reads take the second one; the value 2 below shows that the
  // earlier content was left alone.
  config->Manager().AddConfig("Kept", false, 1, 0, "");
  config->Manager().AddConfig("Kept", false, 2, 0, "");
  EXPECT_ANY_THROW(config->LoadConfigs());
  // In the "EmptyKey" case "A" is well formed, yet it must not be added either: a load takes the
  // whole document or nothing.
  EXPECT_EQ(config->Manager().Count(), 1u);
  EXPECT_EQ(config->GetInt("Kept", false), 2);
  ExpectReleased();
}

// The "NotText" asset exists under the right name but is a template, so it fails on its kind and
// not on its content.
INSTANTIATE_TEST_SUITE_P(Configs, BadConfigsTest,
                         ::testing::Values(BadConfigs{"NotJson", "{ not json", AssetKind::Text},
                                           BadConfigs{"NotAnObject", "[1, 2]", AssetKind::Text},
                                           BadConfigs{"EmptyKey", R"({"A": [1, 2], "": [3, 4]})", AssetKind::Text},
                                           BadConfigs{"NotText", R"({"template": {"name": "Configs"}})",
                                                      AssetKind::Template}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(ConfigLoadTest, AMissingAssetRaisesTheFrameworkError) {
  // The bundle exists and holds another asset, so the lookup fails at the asset and not at the
  // bundle.
  folder.Add(kJsons, {{"Other", AssetKind::Text, "{}"}});
  Start();
  config = root->AddComponent<ConfigComponent>();
  try {
    config->LoadConfigs();
    ADD_FAILURE() << "no error";
  } catch (const KestrinException& e) {
    EXPECT_STREQ(e.what(), "配置资源Assets/Game/Jsons/Configs不存在或不是文本资源。");
  }
  // The asset layer logs its own error in addition to the exception raised by the component.
  EXPECT_TRUE(log().Contains(LogChannel::Error, "资源不存在!!: AssetType:JsonAsset, AssetName:Configs"));
  EXPECT_EQ(config->Manager().Count(), 0u);
}

}  // namespace
}  // namespace kestrin::runtime
