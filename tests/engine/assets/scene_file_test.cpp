#include "engine/assets/scene_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/object_tree.h"
#include "engine/assets/resources.h"
#include "engine/core/transform.h"
#include "tests/engine/assets/asset_probes.h"
#include "tests/support/engine_fixture.h"

namespace kestrin::engine {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;

class SceneFileTest : public testing::EngineTest {
 protected:
  SceneFileTest() {
    RegisterProbeTypes();
    Probe::journal = &journal;
  }
  ~SceneFileTest() override { Probe::journal = nullptr; }

  Scene& Load(const std::string& json) {
    testing::WriteFile(gameFolder() / "boot.json", json);
    return LoadSceneFile(engine(), gameFolder() / "boot.json", "boot.json");
  }
  std::string LoadError(const std::string& json) {
    try {
      Load(json);
    } catch (const DataError& e) {
      return e.what();
    }
    return "loaded";
  }

  std::vector<std::string> journal;
};

TEST_F(SceneFileTest, CreationHooksRunInListedOrderAfterEveryReferenceIsResolved) {
  Scene& scene = Load(R"({
    "application": { "version": "2.0.0" },
    "objects": [
      { "name": "A",
        "components": [
          { "type": "Tests.Probe", "fields": { "label": "a1", "target": { "ref": "c" } } },
          { "type": "Tests.Probe", "fields": { "label": "a2" } } ],
        "children": [
          { "name": "B", "components": [ { "type": "Tests.Probe", "fields": { "label": "b1", "peer": { "ref": "c1" } } } ] },
          { "name": "Off", "active": false, "components": [ { "type": "Tests.Probe", "fields": { "label": "off" } } ] } ] },
      { "name": "C", "id": "c",
        "components": [ { "type": "Tests.Probe", "id": "c1", "enabled": false, "fields": { "label": "c1" } } ] }
    ] })");
  // Every reference points at an object listed later, so it is resolved only if all
  // objects were built before the first hook ran.
  EXPECT_THAT(journal, ElementsAre("a1.Awake target=C", "a1.OnEnable", "a2.Awake", "a2.OnEnable", "b1.Awake peer=c1",
                                   "b1.OnEnable", "c1.Awake"));
  EXPECT_EQ(&world().ActiveScene(), &scene);
  EXPECT_TRUE(scene.isLoaded());
  EXPECT_EQ(engine().application().version(), "2.0.0");
  journal.clear();
  Frame();
  EXPECT_THAT(journal, ElementsAre("a1.Start", "a2.Start", "b1.Start"));
}

TEST_F(SceneFileTest, ReadsEveryFieldKindAndObjectMember) {
  testing::WriteFile(gameFolder() / "resources/Keys/Aes.json",
                     R"({ "type": "Tests.KeyRecord", "fields": { "key": "test-key", "rounds": 3 } })");
  testing::WriteFile(gameFolder() / "resources/Splash/UISplash.json", R"({ "template": { "name": "UISplash" } })");
  Load(R"({ "objects": [
    { "name": "Root", "layer": 5, "tag": "Player",
      "components": [
        { "type": "Engine.Transform", "fields": { "localPosition": [1, 2, 3] } },
        { "type": "Tests.Probe", "id": "p",
          "fields": { "label": "p", "m_FrameRate": 60, "speed": 1.5, "flag": true, "mode": 2, "offset": [4, 5],
                      "numbers": [7, 8, 9], "settings": { "size": 12, "title": "标题" },
                      "peers": [ { "ref": "p" }, null, { "ref": "q" } ],
                      "key": { "resource": "Keys/Aes" }, "prefab": { "resource": "Splash/UISplash" } } } ],
      "children": [
        { "name": "Panel", "components": [ { "type": "Engine.RectTransform", "fields": { "sizeDelta": [200, 50] } },
                                           { "type": "Tests.Probe", "id": "q", "fields": { "label": "q" } } ] } ] }
  ] })");
  GameObject* root = world().Find("Root");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->layer(), 5);
  EXPECT_EQ(root->tag(), "Player");
  EXPECT_EQ(root->transform()->localPosition(), (Vec3{1, 2, 3}));
  auto* p = root->GetComponent<Probe>();
  EXPECT_EQ(p->m_FrameRate, 60);
  EXPECT_FLOAT_EQ(p->speed, 1.5f);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->mode, ProbeMode::Fast);
  EXPECT_EQ(p->offset, (Vec2{4, 5}));
  EXPECT_THAT(p->numbers, ElementsAre(7, 8, 9));
  EXPECT_EQ(p->settings.size, 12);
  EXPECT_EQ(p->settings.title, "标题");
  GameObject* panel = root->FindChild("Panel");
  ASSERT_EQ(p->peers.size(), 3u);
  EXPECT_EQ(p->peers[0].Get(), p);
  EXPECT_TRUE(p->peers[1].IsNull());
  EXPECT_EQ(p->peers[2].Get(), panel->GetComponent<Probe>());
  ASSERT_TRUE(p->key);
  EXPECT_EQ(p->key->key, "test-key");
  ASSERT_TRUE(p->prefab);
  EXPECT_EQ(p->prefab->name(), "UISplash");
  auto* rect = dynamic_cast<RectTransform*>(panel->transform());
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->sizeDelta, (Vec2{200, 50}));
}

// A refused file names the place and the reason, builds nothing that stays, runs no hook
// and applies none of its settings.
struct MalformedCase {
  const char* name;
  const char* json;
  const char* message;  // what the error starts with
};

class MalformedSceneTest : public SceneFileTest, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedSceneTest, IsRefusedWithFilePlaceAndReasonAndLeavesNothingBehind) {
  size_t scenes = world().Scenes().size();
  EXPECT_THAT(LoadError(GetParam().json), StartsWith(GetParam().message));
  EXPECT_EQ(world().Scenes().size(), scenes);
  EXPECT_EQ(Probe::live, 0);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(engine().application().version(), "1.0.0");
  EXPECT_TRUE(world().FindObjectsOfType(Component::StaticType(), true).empty());
}

// One object whose first component is a valid probe, so that something is built before
// the fault is met.
#define ONE_OBJECT(second)                                                                                                     \
  R"({ "application": { "version": "9.9.9" }, "objects": [ { "name": "A", "components": [ { "type": "Tests.Probe" }, )" second \
  " ] } ] }"

const MalformedCase kMalformed[] = {
    {"BadJson", R"({ "objects": [ })", "boot.json: bad JSON at byte 16: "},
    {"NumberBeyondDouble", R"({ "objects": [], "x": 1e400 })",
     "boot.json: bad JSON: [json.exception.out_of_range.406] number overflow parsing '1e400'"},
    {"NotAnObject", "[]", "boot.json: expected a JSON object"},
    {"NoObjects", R"({ "application": {} })", R"(boot.json: missing "objects" array)"},
    {"UnknownTopMember", R"({ "objects": [], "scenes": [] })", R"(boot.json: unknown member "scenes")"},
    {"BadVersion", R"({ "objects": [], "application": { "version": 2 } })",
     "boot.json: application.version: expected a string"},
    {"UnknownApplicationMember", R"({ "objects": [], "application": { "frameRate": 30 } })",
     R"(boot.json: application.frameRate: unknown member of "application")"},
    {"UnknownComponentType", ONE_OBJECT(R"({ "type": "Tests.Nope" })"),
     "boot.json: objects[0].components[1]: unknown type 'Tests.Nope'"},
    {"ComponentWithoutType", ONE_OBJECT(R"({ "fields": {} })"),
     R"(boot.json: objects[0].components[1]: missing "type")"},
    {"NotAComponentType", ONE_OBJECT(R"({ "type": "Engine.GameObject" })"),
     "boot.json: objects[0].components[1]: 'Engine.GameObject' is not a component type"},
    {"AbstractComponentType", ONE_OBJECT(R"({ "type": "Engine.Behaviour" })"),
     "boot.json: objects[0].components[1]: 'Engine.Behaviour' cannot be created"},
    {"WrongFieldType", ONE_OBJECT(R"({ "type": "Tests.Probe", "fields": { "m_FrameRate": "60" } })"),
     "boot.json: objects[0].components[1].fields.m_FrameRate: expected an integer"},
    {"FractionForInteger", ONE_OBJECT(R"({ "type": "Tests.Probe", "fields": { "m_FrameRate": 60.5 } })"),
     "boot.json: objects[0].components[1].fields.m_FrameRate: expected an integer"},
    {"IntegerOutOfRange", ONE_OBJECT(R"({ "type": "Tests.Probe", "fields": { "m_FrameRate": 3000000000 } })"),
     "boot.json: objects[0].components[1].fields.m_FrameRate: integer out of range"},
    {"UnknownField", ONE_OBJECT(R"({ "type": "Tests.Probe", "fields": { "m_FrameRat": 60 } })"),
     "boot.json: objects[0].components[1].fields.m_FrameRat: unknown field of Tests.Probe"},
    {"ListElement", ONE_OBJECT(R"({ "type": "Tests.Probe", "fields": { "numbers": [1, 2, "3"] } })"),
     "boot.json: objects[0].components[1].fields.numbers[2]: expected an integer"},
    {"RecordMember", ONE_OBJECT(R"({ "type": "Tests.Probe", "fields": { "settings": { "colour": 1 } } })"),
     "boot.json: objects[0].components[1].fields.settings.colour: unknown field"},
    {"ShortVector", ONE_OBJECT(R"({ "type": "Tests.Probe", "fields": { "offset": [1] } })"),
     "boot.json: objects[0].components[1].fields.offset: expected an array of 2 numbers"},
    {"DanglingRef", ONE_OBJECT(R"({ "type": "Tests.Probe", "fields": { "target": { "ref": "ghost" } } })"),
     "boot.json: objects[0].components[1].fields.target: no object with id 'ghost'"},
    {"BadRefForm", ONE_OBJECT(R"({ "type": "Tests.Probe", "fields": { "target": "A" } })"),
     R"(boot.json: objects[0].components[1].fields.target: expected null, {"ref": "id"} or {"resource": "path"})"},
    {"RefOfWrongType",
     R"({ "objects": [ { "name": "A", "components": [ { "type": "Tests.Probe", "fields": { "peer": { "ref": "b" } } } ] },
                       { "name": "B", "id": "b" } ] })",
     "boot.json: objects[0].components[0].fields.peer: 'b' is not a Tests.Probe"},
    {"MissingResource", ONE_OBJECT(R"({ "type": "Tests.Probe", "fields": { "key": { "resource": "Nope" } } })"),
     "boot.json: objects[0].components[1].fields.key: no built-in resource 'Nope' of type Tests.KeyRecord"},
    {"UnknownComponentMember", ONE_OBJECT(R"({ "type": "Tests.Probe", "enable": false })"),
     "boot.json: objects[0].components[1].enable: unknown member of a component"},
    // The id named the plain transform, which the RectTransform then replaced.
    {"IdOfReplacedTransform",
     ONE_OBJECT(R"({ "type": "Engine.Transform", "id": "t" }, { "type": "Engine.RectTransform" },
                { "type": "Tests.Probe", "fields": { "target": { "ref": "t" } } })"),
     "boot.json: objects[0].components[3].fields.target: no object with id 't'"},
    {"DuplicateId", R"({ "objects": [ { "name": "A", "id": "a" }, { "name": "B", "id": "a" } ] })",
     "boot.json: objects[1].id: duplicate id 'a'"},
    {"WrongMemberType", R"({ "objects": [ { "name": "A", "active": "yes" } ] })",
     "boot.json: objects[0].active: expected a boolean"},
    {"UnknownObjectMember", R"({ "objects": [ { "name": "A", "colour": "red" } ] })",
     "boot.json: objects[0].colour: unknown member of an object"},
    {"ObjectNotAnObject", R"({ "objects": [ 5 ] })", "boot.json: objects[0]: expected an object"},
    {"DeepPlace",
     R"({ "objects": [ { "name": "A", "components": [ { "type": "Tests.Probe" } ], "children": [ { "name": "B" },
         { "name": "C", "children": [ { "name": "D", "components": [ { "type": "Tests.Probe", "fields": { "flag": 1 } } ] } ] } ] } ] })",
     "boot.json: objects[0].children[1].children[0].components[0].fields.flag: expected a boolean"},
};

INSTANTIATE_TEST_SUITE_P(Cases, MalformedSceneTest, ::testing::ValuesIn(kMalformed),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(SceneFileTest, TreesDeeperThanTheLimitAreRefused) {
  // One root with `depth` - 1 levels of single children under it.
  auto chain = [](int depth) {
    std::string tree = R"({ "name": "n" })";
    for (int i = 1; i < depth; ++i) tree = R"({ "name": "n", "children": [ )" + tree + " ] }";
    return R"({ "objects": [ )" + tree + " ] }";
  };
  Load(chain(ObjectTreeReader::kMaxDepth));
  EXPECT_NE(world().Find("n"), nullptr);

  // Not a place of a thousand "children[0]." steps: the depth, and the ends of the way there.
  EXPECT_EQ(LoadError(chain(ObjectTreeReader::kMaxDepth + 1)),
            "boot.json: objects[0].children[0].children[0] ... children[0].children[0].children[0]: an object at "
            "depth 1001, objects nested deeper than 1000 levels");
}

TEST_F(SceneFileTest, MissingFileIsRefusedByName) {
  try {
    LoadSceneFile(engine(), gameFolder() / "none.json", "none.json");
    FAIL() << "loaded a missing file";
  } catch (const DataError& e) {
    EXPECT_STREQ(e.what(), "none.json: cannot be read");
  }
}

}  // namespace
}  // namespace kestrin::engine
