/*
 * Checks the strings, lookups and matrices that the map editor components derive from their
 * fields. Each test builds its own few objects in an empty world, sets fields directly and
 * compares the derived result, so the expected values can be worked out from the lines just above
 * them.
 */
#include "runtime/presentation/map/map_editor.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "tests/support/runtime_fixture.h"

namespace kestrin::runtime {
namespace {

class MapEditorTest : public testing::RuntimeTest {};

TEST_F(MapEditorTest, PathsFollowTheMapNameAndTheSecondGameRoot) {
  auto* map = world().CreateObject("map")->AddComponent<MapEditor>();
  map->mapType = MapEditor::MapType::Home;
  map->mapId = 3;
  map->exportToGame2 = false;
  EXPECT_EQ(map->assetName(), "Home3");
  EXPECT_EQ(map->path(), "Assets/Game/Maps/Home3");
  EXPECT_EQ(map->abPath(), "Assets/Game/Maps/Home3/Prefabs/MapPrefabs");
  // With the second root the map gets a folder of its own above "Maps", so its name appears twice
  // in the path.
  map->exportToGame2 = true;
  EXPECT_EQ(map->path(), "Assets/Game2/Home3/Maps/Home3");
  // AssectPath replaces the asset name in abPath. The upper folder takes it recased as "Home12",
  // while the last folder keeps "HOME12" as written. abDifferencePath shares the upper folder but
  // still ends in the asset name, "Home3".
  map->AssectPath = "HOME12";
  EXPECT_EQ(map->abPath(), "Assets/Game2/Home12/Maps/HOME12/Prefabs/MapPrefabs");
  EXPECT_EQ(map->abDifferencePath(), "Assets/Game2/Home12/Maps/Home3/Prefabs/MapPrefabs");
  EXPECT_NE(map->gameObject()->GetComponent<PositionResetInEditor>(), nullptr);
}

TEST_F(MapEditorTest, FrameExportNamesItsPathInsideItsGroup) {
  engine::GameObject* root = world().CreateObject("map");
  engine::GameObject* group = world().CreateObject("group", root);
  group->AddComponent<TileGroupEditor>()->id = 9;
  engine::GameObject* frames = world().CreateObject("frames", group);
  auto* frame = world().CreateObject("f5", frames)->AddComponent<ImmovableFrameEditor>();
  frame->id = 5;
  // The first argument is the indent depth at four spaces a level, so 2 gives eight. Without line
  // breaks the indent is dropped as well. The path starts below the group, which is why "group" is
  // not in it.
  EXPECT_EQ(frame->GetExportParam(2, true), "        id = 5,\n        mapGroup = 9,\n        path = \"frames/f5\",\n");
  EXPECT_EQ(frame->GetExportParam(2, false), "id = 5,mapGroup = 9,path = \"frames/f5\",");
  // No ancestor has a TileGroupEditor, so there is nothing to measure the path from and it comes
  // out empty.
  auto* loose = world().CreateObject("top")->AddComponent<ImmovableFrameEditor>();
  loose->RefreshLocalPath();
  EXPECT_EQ(loose->localPath, "");
}

TEST_F(MapEditorTest, DuplicateCoveringsKeepTheFirstAndLogTheOther) {
  engine::GameObject* root = world().CreateObject("map");
  auto* map = root->AddComponent<MapEditor>();
  // Both coverings keep the default covering type, which is 1 (Grey), so they collide on the pair
  // of group 4 and type 1.
  for (const char* name : {"a", "b"}) {
    auto* c = world().CreateObject(name, root)->AddComponent<ImmovableCoveringEditor>();
    c->MapGroupID = 4;
  }
  auto coverings = map->coverings();
  // This counts groups, not coverings; the name check that follows shows which of the two was
  // kept.
  ASSERT_EQ(coverings.size(), 1u);
  EXPECT_EQ(coverings[4][1]->gameObject()->name(), "a");
  EXPECT_EQ(log().Count(engine::LogChannel::Error, "重复遮罩ID和状态  gameObjectName b   groupID 4  coveringType Grey"),
            1u);
  EXPECT_EQ(coverings[4][1]->GetAssetName(), "covering4Grey");
}

TEST_F(MapEditorTest, TileScalesOnlyTheDiagonalOfItsRotation) {
  engine::GameObject* holder = world().CreateObject("tiles");
  (void)holder;
  KWTile tile;
  tile.rotation = {0, 0, 90};
  tile.scale = {2, 2, 1};
  // A quarter turn about z has cosines of 0 on the diagonal and sines of plus or minus 1 beside
  // it. The scale of 2 touches the diagonal, where 2 * 0 stays 0, so the other entries remain 1 in
  // size instead of becoming 2. The tolerance absorbs the rounding of the cosine.
  tile.RefreshMatrix();
  EXPECT_NEAR(tile.transform.at(0, 0), 0, 1e-6);
  EXPECT_NEAR(tile.transform.at(1, 1), 0, 1e-6);
  EXPECT_NEAR(std::abs(tile.transform.at(0, 1)), 1, 1e-6);
  EXPECT_NEAR(std::abs(tile.transform.at(1, 0)), 1, 1e-6);
  EXPECT_NEAR(tile.transform.at(2, 2), 1, 1e-6);
}

}  // namespace
}  // namespace kestrin::runtime
