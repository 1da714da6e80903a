/*
 * Boots a small map scene from JSON and checks what the map editor components report about it,
 * first through C++ and then through a Lua script. The fixture writes numbers, names and
 * references into the JSON, and each test reads them back as enum values, resolved pointers and
 * derived names. The component pointers are looked up once after booting and shared with the test
 * bodies, which change fields on them before asking again.
 */
#include "runtime/presentation/map/immovable_editors.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/lua/lua.h"
#include "runtime/presentation/map/map_editor.h"
#include "runtime/root/runtime_registry.h"
#include "tests/support/runtime_fixture.h"

namespace kestrin::runtime {
namespace {

using nlohmann::json;

// The default is an empty object because a default-constructed json is null, so components given
// no fields still carry an object under "fields".
json Component(const char* type, json fields = json::object()) { return {{"type", type}, {"fields", fields}}; }

// A map with one tile group holding a kitchen that contains an inactive pot, an inactive
// spine effect, and a split covering over two tile maps of which only one is active.
class ImmovableEditorsTest : public testing::RuntimeTest {
 protected:
  ImmovableEditorsTest() {
    // The "id" here is what the kitchen's {"ref", "pot"} points at. It is separate from the number
    // 12, which is the component's own id field and is repeated in containObjectIDs.
    json pot = {{"name", "pot"},
                {"id", "pot"},
                {"active", false},
                {"components", {Component("ImmovableObjectEditor", {{"type", 3}, {"id", 12}})}}};
    json kitchen = {{"name", "kitchen"},
                    {"components",
                     {Component("ImmovableObjectEditor", {{"type", 1},
                                                          {"id", 11},
                                                          {"tileGroupId", 7},
                                                          {"occupyTiles", {3, 4}},
                                                          {"containObjects", {{{"ref", "pot"}}}},
                                                          {"containObjectIDs", {12}}})}},
                    {"children", {pot}}};
    json spine = {{"type", 1},
                  {"spineAnimationName", {"idle", "hit"}},
                  {"changeStateAnimationName", "open"},
                  {"createAnimationName", "born"}};
    json effect = {
        {"name", "fx"},
        {"active", false},
        {"components",
         {Component("ImmovableEffectEditor",
                    {{"effectType", 3}, {"effectLoadType", 4}, {"spineInfos", {spine}}, {"isDifference", true}})}}};
    json sprite = {{"name", "piece"}, {"components", {Component("Engine.SpriteRenderer")}}};
    // Copied before being switched off, so the split holds one active and one inactive sprite. The
    // expected count of 2 therefore shows that inactive sprites are included.
    json hidden = sprite;
    hidden["active"] = false;
    // The order of the children matters. "old" comes before "floor", so taking the first tile map
    // regardless of its state would give the wrong one, and "ResourceSplit" must stay at index 2
    // because a test renames it through GetChild(2).
    json covering = {
        {"name", "cover"},
        {"components",
         {Component("ImmovableCoveringEditor", {{"coveringType", 2}, {"MapGroupID", 7}, {"isResourceSplit", true}})}},
        {"children",
         {{{"name", "old"}, {"active", false}, {"components", {Component("Engine.Tilemap")}}},
          {{"name", "floor"}, {"components", {Component("Engine.Tilemap")}}},
          {{"name", "ResourceSplit"}, {"children", {sprite, hidden}}}}}};
    json group = {{"name", "group"},
                  {"components", {Component("TileGroupEditor", {{"id", 7}})}},
                  {"children", {kitchen, effect}}};
    Boot({{"objects",
           {{{"name", "map"},
             {"components", {Component("MapEditor", {{"mapType", 5}, {"mapId", 2}})}},
             {"children", {group, covering}}}}}});
    // The lookups need the booted scene, so they come after Boot. They use paths from the root
    // object, such as "map/group".
    map = world().Find("map")->GetComponent<MapEditor>();
    group_ = world().Find("map/group")->GetComponent<TileGroupEditor>();
    cover = world().Find("map/cover")->GetComponent<ImmovableCoveringEditor>();
  }

  // Plain pointers to components that belong to the booted world; the fixture does not delete
  // them.
  MapEditor* map;
  TileGroupEditor* group_;
  ImmovableCoveringEditor* cover;
};

TEST_F(ImmovableEditorsTest, GroupListsItsObjectsAndEffectsInactiveIncluded) {
  std::vector<ImmovableObjectEditor*> objects = group_->immovableObjects();
  ASSERT_EQ(objects.size(), 2u);
  // The pot is a child of the kitchen, and the listing gives the parent first, so index 0 is the
  // kitchen and index 1 the inactive pot.
  ImmovableObjectEditor* kitchen = objects[0];
  EXPECT_EQ(kitchen->type, ImmovableObjectEditor::ObjectType::Kitchen);
  EXPECT_EQ(kitchen->occupyTiles, (std::vector<int>{3, 4}));
  ASSERT_EQ(kitchen->containObjects.size(), 1u);
  // The reference from the JSON resolves to the very component that the group lists, not to a
  // second one with equal fields.
  EXPECT_EQ(kitchen->containObjects[0].Get(), objects[1]);
  EXPECT_EQ(objects[1]->type, ImmovableObjectEditor::ObjectType::KitchenWare);
  // Objects keep their place, as maps and groups do.
  EXPECT_NE(kitchen->gameObject()->GetComponent<PositionResetInEditor>(), nullptr);

  std::vector<ImmovableEffectEditor*> effects = group_->immovableEffects();
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0]->effectType, ImmovableEffectEditor::EffectType::Spine);
  ASSERT_EQ(effects[0]->spineInfos.size(), 1u);
  // The enum checks tie names to the stored numbers: spine type 1 reads as Locked, just as
  // effectType 3 reads as Spine above.
  EXPECT_EQ(effects[0]->spineInfos[0].type, ImmovableEffectEditor::MapTiledGroupState::Locked);
  EXPECT_EQ(effects[0]->spineInfos[0].createAnimationName, "born");
}

TEST_F(ImmovableEditorsTest, CoveringFindsItsActiveTileMapAndItsSplitSprites) {
  EXPECT_EQ(cover->tile(), world().Find("map/cover/floor")->GetComponent<engine::Tilemap>());
  struct Case {
    bool split;
    const char* splitChildName;
    std::optional<size_t> sprites;
  };
  // Sprites() gives a list when the flag is set and a child named "ResourceSplit" exists; if
  // either is lacking it gives nullopt, which is distinct from an empty list. Each case sets both
  // inputs, so no case depends on the one before.
  for (const Case& c : {Case{true, "ResourceSplit", 2u}, Case{false, "ResourceSplit", std::nullopt},
                        Case{true, "Elsewhere", std::nullopt}}) {
    SCOPED_TRACE(std::string(c.splitChildName) + (c.split ? " split" : " whole"));
    cover->isResourceSplit = c.split;
    cover->gameObject()->GetChild(2)->SetName(c.splitChildName);
    auto sprites = cover->Sprites();
    // A mismatch ends the test here, so the expected count below is dereferenced only when it
    // holds a value.
    ASSERT_EQ(sprites.has_value(), c.sprites.has_value());
    if (sprites) {
      EXPECT_EQ(sprites->size(), *c.sprites);
    }
  }
  EXPECT_EQ(cover->GetBundleGroupName(), "");
  EXPECT_EQ(cover->GetSpriteLoadAsset(), nullptr);
}

TEST_F(ImmovableEditorsTest, LuaReadsTheMapThroughItsMembersAndNestedEnums) {
  // The two corners give a rectangle that starts at x = -1 and is 4 - (-2) = 6 high, which the
  // last two script results check.
  engine::GameObject* low = world().CreateObject("low");
  low->transform()->SetPosition({-1, -2, 0});
  engine::GameObject* high = world().CreateObject("high");
  high->transform()->SetPosition({3, 4, 0});
  map->cameraDragBottomLeft = low->transform();
  map->cameraDragTopRight = high->transform();
  engine::lua::State lua;
  BindRuntime(lua);
  // Handed over as the base type, yet the script reaches members of the derived class, so the
  // binding has to find the object's real type.
  lua.Globals().Set(std::string("map"), static_cast<engine::Object*>(map));
  lua.Globals().Set(std::string("cover"), static_cast<engine::Object*>(cover));
  // Lua lists count from 1, so occupyTiles[2] is the 4 of {3, 4}. The coverings are keyed first by
  // MapGroupID, here 7, and then by covering type, where Highlighting matches the stored 2. The
  // object type enum is called Type in Lua but ObjectType in C++, so renaming one does not rename
  // the other.
  auto results = lua.DoString(R"(
    local group = map.tileGroups[1]
    local kitchen = group.immovableObjects[1]
    local effect = group.immovableEffects[1]
    local spine = effect.spineInfos[1]
    local covering = map.coverings[7][ImmovableCoveringEditor.CoveringType.Highlighting]
    return map.assetName, map.mapType == MapEditor.MapType.Zuza,
           kitchen.type == ImmovableObjectEditor.Type.Kitchen, kitchen.containObjects[1].id,
           kitchen.occupyTiles[2],
           effect.effectLoadType == ImmovableEffectEditor.MapTiledGroupState.Active,
           effect.effectType == ImmovableEffectEditor.EffectType.Spine,
           spine.type == ImmovableEffectEditor.MapTiledGroupState.Locked, spine.spineAnimationName[2],
           covering:GetAssetName(), #cover.Sprites, covering:GetSpriteLoadAsset() == nil,
           cover.tile == cover.transform:Find("floor"):GetComponent("Engine.Tilemap"),
           map.cameraDragRect.x, map.cameraDragRect.height
  )");
  // The results count from 0 in the order of the return list. Adding a value in the middle of the
  // script shifts each later index below.
  ASSERT_EQ(results.size(), 15u);
  // The asset name joins the map type's name and the mapId: type 5 is Zuza and the id is 2.
  EXPECT_EQ(results[0].AsString(), "Zuza2");
  // These are the positions of the comparisons made inside the script; the streamed index tells
  // which one failed.
  for (int i : {1, 2, 5, 6, 7, 11, 12}) EXPECT_EQ(results[i].AsBool(), true) << i;
  EXPECT_EQ(results[3].AsInteger(), 12);
  EXPECT_EQ(results[4].AsInteger(), 4);
  EXPECT_EQ(results[8].AsString(), "hit");
  EXPECT_EQ(results[9].AsString(), "covering7Highlighting");
  EXPECT_EQ(results[10].AsInteger(), 2);
  EXPECT_EQ(results[13].AsNumber(), -1);
  EXPECT_EQ(results[14].AsNumber(), 6);
}

}  // namespace
}  // namespace kestrin::runtime
