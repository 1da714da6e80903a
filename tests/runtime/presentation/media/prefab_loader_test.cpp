// The template loader: when it loads, where the instance goes and how it is placed.

#include "runtime/presentation/media/prefab_loader.h"

#include <gtest/gtest.h>

#include "engine/assets/bundle_assets.h"
#include "engine/core/game_object.h"
#include "tests/runtime/resources/assets/asset_fixture.h"

namespace kestrin::runtime {
namespace {

using engine::Vec3;

constexpr const char* kProps = "Assets/Scene/Props";
constexpr const char* kTree = R"({"template": {"name": "Tree", "children": [{"name": "Leaves"}]}})";

class PrefabLoaderTest : public testing::AssetTest {
 protected:
  PrefabLoaderTest() {
    // The bundle is registered before Start, so the template can be found by the time a loader
    // wakes.
    folder.Add(kProps, {{"Tree", engine::AssetKind::Template, kTree}});
    Start();
  }
  PrefabLoader* MakeLoader(const char* assetName, bool loadOnAwake, engine::Transform* parent = nullptr,
                           Vec3 scale = {1, 1, 1}) {
    engine::GameObject* object = world().CreateObject("Loader");
    // The loader may load during activation, so path, name, parent and placement have to be set
    // while the object is inactive.
    object->SetActive(false);
    auto* loader = object->AddComponent<PrefabLoader>();
    loader->abPath = kProps;
    loader->assetName = assetName;
    loader->loadOnAwake = loadOnAwake;
    loader->parent = parent;
    loader->offset = {10, 0, 1};
    loader->localScale = scale;
    object->SetActive(true);
    return loader;
  }
};

TEST_F(PrefabLoaderTest, AnAwakeLoadPlacesTheInstanceUnderTheLoaderWithOffsetAndScale) {
  PrefabLoader* loader = MakeLoader("Tree", true, nullptr, {3, 1, 1});
  // No frame has run yet: with loadOnAwake set, the instance exists as soon as MakeLoader
  // activates the object. The null parent makes the loader's own object the parent.
  engine::GameObject* tree = loader->instance();
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->parent(), loader->gameObject());
  // The facade places the instance at its parent's origin; the loader moves it from there.
  EXPECT_EQ(tree->transform()->localPosition(), (Vec3{10, 0, 1}));
  EXPECT_EQ(tree->transform()->localScale(), (Vec3{3, 1, 1}));
  // These frames give the loader's start phase a chance to run; a second load there would raise
  // the child count to 2.
  Frame(2);
  EXPECT_EQ(loader->gameObject()->childCount(), 1u);  // once only
}

TEST_F(PrefabLoaderTest, ALateLoadWaitsForStartAndAUnitScaleWithinToleranceIsNotApplied) {
  engine::GameObject* shelf = world().CreateObject("Shelf");
  // The y scale is off by about one millionth, which counts as a unit scale, so the instance keeps
  // the scale of its template.
  PrefabLoader* loader = MakeLoader("Tree", false, shelf->transform(), {1, 1.000001f, 1});
  // Nothing is loaded during activation this time; the instance appears with the first frame,
  // under the shelf instead of the loader.
  EXPECT_EQ(loader->instance(), nullptr);
  Frame();
  engine::GameObject* tree = loader->instance();
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->parent(), shelf);
  EXPECT_EQ(tree->transform()->localScale(), (Vec3{1, 1, 1}));
  EXPECT_EQ(tree->transform()->localPosition(), (Vec3{10, 0, 1}));
}

TEST_F(PrefabLoaderTest, AMissingTemplateIsLeftToTheAssetComponentsReport) {
  // "Bush" is not in the bundle. The loader is left without an instance or a child, and the test
  // asks for some logged error without fixing its wording.
  PrefabLoader* loader = MakeLoader("Bush", true);
  EXPECT_EQ(loader->instance(), nullptr);
  EXPECT_EQ(loader->gameObject()->childCount(), 0u);
  EXPECT_FALSE(log().Texts(engine::LogChannel::Error).empty());
}

}  // namespace
}  // namespace kestrin::runtime
