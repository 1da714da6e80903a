#include "engine/assets/resources.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "tests/engine/assets/asset_probes.h"
#include "tests/support/engine_fixture.h"

namespace kestrin::engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr const char* kKeyRecord = R"({ "type": "Tests.KeyRecord", "fields": { "key": "test-key", "rounds": 3 } })";

// A panel with a child; the probe on the root refers to the child and to itself.
constexpr const char* kPanel = R"({ "template": {
  "name": "UIPanel", "id": "panel",
  "components": [ { "type": "Tests.Probe", "id": "probe",
                    "fields": { "label": "panel", "target": { "ref": "title" }, "peer": { "ref": "probe" },
                                "key": { "resource": "Aes" } } } ],
  "children": [ { "name": "Title", "id": "title",
                  "components": [ { "type": "Engine.Transform", "fields": { "localPosition": [0, 40, 0] } } ] } ] } })";

class ResourcesTest : public testing::EngineTest {
 protected:
  ResourcesTest() {
    RegisterProbeTypes();
    Probe::journal = &journal;
  }
  ~ResourcesTest() override { Probe::journal = nullptr; }

  void Put(const std::string& path, const std::string& json) {
    testing::WriteFile(gameFolder() / "resources" / (path + ".json"), json);
  }
  Resources& resources() { return engine().resources(); }

  std::vector<std::string> journal;
};

TEST_F(ResourcesTest, DataAssetIsReadOnceAndNamedAfterItsPath) {
  Put("Keys/Aes", kKeyRecord);
  auto* record = resources().Load<KeyRecord>("Keys/Aes");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->key, "test-key");
  EXPECT_EQ(record->rounds, 3);
  EXPECT_EQ(record->name(), "Aes");
  std::filesystem::remove(gameFolder() / "resources/Keys/Aes.json");
  EXPECT_EQ(resources().Load<KeyRecord>("Keys/Aes"), record);  // kept, not read again
}

TEST_F(ResourcesTest, TemplateBelongsToNoSceneAndRunsNoHooks) {
  Put("Aes", kKeyRecord);
  Put("UI/UIPanel", kPanel);
  auto* panel = resources().Load<GameObject>("UI/UIPanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->name(), "UIPanel");
  EXPECT_EQ(panel->scene(), nullptr);
  EXPECT_FALSE(panel->activeInHierarchy());
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(world().Find("UIPanel"), nullptr);
  auto* probe = panel->GetComponent<Probe>();
  EXPECT_EQ(probe->target.Get(), panel->FindChild("Title"));
  EXPECT_EQ(probe->key.Get(), resources().Load<KeyRecord>("Aes"));
}

TEST_F(ResourcesTest, WrongTypeAnswersNullAndLeavesTheResourceUsable) {
  Put("Aes", kKeyRecord);
  Put("Splash/UISplash", R"({ "template": { "name": "UISplash" } })");
  EXPECT_EQ(resources().Load<GameObject>("Aes"), nullptr);
  EXPECT_EQ(resources().Load<KeyRecord>("Splash/UISplash"), nullptr);
  EXPECT_EQ(resources().Load<Probe>("Splash/UISplash"), nullptr);
  EXPECT_NE(resources().Load<KeyRecord>("Aes"), nullptr);
  EXPECT_NE(resources().Load<DataAsset>("Aes"), nullptr);  // a base type answers too
  EXPECT_NE(resources().Load<GameObject>("Splash/UISplash"), nullptr);
}

TEST_F(ResourcesTest, PathsThatLeaveTheFolderAnswerNull) {
  // Valid assets outside the resources folder, where an escaping path would lead.
  testing::WriteFile(gameFolder() / "Outside.json", kKeyRecord);
  testing::WriteFile(gameFolder() / "resources/Keys/Aes.json", kKeyRecord);
  for (const std::string& path : std::vector<std::string>{"../Outside", "Keys/../../Outside", "..\\Outside",
                                                          (gameFolder() / "Outside").string(), "/Keys/Aes", ""}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(resources().Load<KeyRecord>(path), nullptr);
  }
  EXPECT_TRUE(log().Lines().empty());
}

TEST_F(ResourcesTest, MissingResourceAnswersNullQuietly) {
  EXPECT_EQ(resources().Load<KeyRecord>("Nope"), nullptr);
  EXPECT_TRUE(log().Lines().empty());
}

struct DamagedCase {
  const char* name;
  const char* json;
  const char* logged;
};

class DamagedResourceTest : public ResourcesTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedResourceTest, IsLoggedWithFileAndPlaceAndAnswersNull) {
  Put("Aes", kKeyRecord);
  Put("Bad", GetParam().json);
  EXPECT_EQ(resources().Load<GameObject>("Bad"), nullptr);
  EXPECT_EQ(resources().Load<KeyRecord>("Bad"), nullptr);
  EXPECT_THAT(log().Texts(LogChannel::Error), ::testing::Contains(HasSubstr(GetParam().logged)));
  EXPECT_EQ(Probe::live, 0);
  EXPECT_TRUE(journal.empty());
  EXPECT_NE(resources().Load<KeyRecord>("Aes"), nullptr);  // the others are unharmed
}

const DamagedCase kDamaged[] = {
    {"BadJson", R"({ "template": )", "resources/Bad.json: bad JSON at byte 15"},
    {"NeitherKind", R"({ "name": "x" })", "resources/Bad.json: neither a template nor a data asset"},
    {"MisspeltFields", R"({ "type": "Tests.KeyRecord", "feilds": { "rounds": 3 } })",
     R"(resources/Bad.json: unknown member "feilds")"},
    {"TemplateAndMore", R"({ "template": { "name": "P" }, "type": "Tests.KeyRecord" })",
     R"(resources/Bad.json: unknown member "type")"},
    {"NotADataAssetType", R"({ "type": "Tests.Probe" })", "resources/Bad.json: 'Tests.Probe' is not a data asset type"},
    {"WrongFieldType", R"({ "type": "Tests.KeyRecord", "fields": { "rounds": "3" } })",
     "resources/Bad.json: fields.rounds: expected an integer"},
    {"TemplateField",
     R"({ "template": { "name": "P", "children": [ { "name": "C", "components": [ { "type": "Tests.Probe", "fields": { "m_FrameRate": [] } } ] } ] } })",
     "resources/Bad.json: template.children[0].components[0].fields.m_FrameRate: expected an integer"},
    {"TemplateDanglingRef",
     R"({ "template": { "name": "P", "components": [ { "type": "Tests.Probe", "fields": { "target": { "ref": "x" } } } ] } })",
     "resources/Bad.json: template.components[0].fields.target: no object with id 'x'"},
    {"RefersToItself",
     R"({ "template": { "name": "P", "components": [ { "type": "Tests.Probe", "fields": { "prefab": { "resource": "Bad" } } } ] } })",
     "resources/Bad.json: template.components[0].fields.prefab: 'Bad' refers back to itself"},
};

INSTANTIATE_TEST_SUITE_P(Cases, DamagedResourceTest, ::testing::ValuesIn(kDamaged),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ResourcesTest, ResourcesReferringToEachOtherInACycleAreRefused) {
  Put("A",
      R"({ "template": { "name": "A", "components": [ { "type": "Tests.Probe", "fields": { "prefab": { "resource": "B" } } } ] } })");
  Put("B",
      R"({ "template": { "name": "B", "components": [ { "type": "Tests.Probe", "fields": { "prefab": { "resource": "A" } } } ] } })");
  EXPECT_EQ(resources().Load<GameObject>("A"), nullptr);
  EXPECT_TRUE(log().Contains(LogChannel::Error,
                             "resources/B.json: template.components[0].fields.prefab: 'A' refers back to itself"));
  EXPECT_TRUE(log().Contains(LogChannel::Error,
                             "resources/A.json: template.components[0].fields.prefab: no built-in resource 'B'"));
}

TEST_F(ResourcesTest, InstantiatedTemplateRemapsInnerReferencesAndRunsHooksWithThemInPlace) {
  Put("Aes", kKeyRecord);
  Put("UI/UIPanel", kPanel);
  GameObject* templateRoot = resources().Load<GameObject>("UI/UIPanel");
  ASSERT_NE(templateRoot, nullptr);
  GameObject* parent = GameObject::Create("Canvas");

  GameObject* copy = world().Instantiate(*templateRoot, parent);
  EXPECT_EQ(copy->name(), "UIPanel(Clone)");
  EXPECT_EQ(copy->parent(), parent);
  EXPECT_TRUE(copy->activeInHierarchy());
  GameObject* title = copy->FindChild("Title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->transform()->localPosition(), (Vec3{0, 40, 0}));
  auto* probe = copy->GetComponent<Probe>();
  EXPECT_EQ(probe->target.Get(), title);                            // inside the tree: the copy
  EXPECT_EQ(probe->peer.Get(), probe);                              // itself: the copy
  EXPECT_EQ(probe->key.Get(), resources().Load<KeyRecord>("Aes"));  // outside: the same asset
  EXPECT_THAT(journal, ElementsAre("panel.Awake target=Title peer=panel", "panel.OnEnable"));

  // The template itself is untouched and can be instantiated again.
  auto* original = templateRoot->GetComponent<Probe>();
  EXPECT_EQ(original->target.Get(), templateRoot->FindChild("Title"));
  EXPECT_FALSE(original->IsAwake());
  GameObject* second = world().Instantiate(*templateRoot);
  EXPECT_NE(second, copy);
  EXPECT_EQ(second->GetComponent<Probe>()->target.Get(), second->FindChild("Title"));
}

}  // namespace
}  // namespace kestrin::engine
