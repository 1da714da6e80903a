// Opening bundles, loading their assets and scenes, closing them.
#include "engine/assets/bundles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>

#include "engine/assets/bundle_assets.h"
#include "engine/assets/bundle_manifest.h"
#include "engine/assets/bundle_writer.h"
#include "engine/assets/zip_archive.h"
#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/io/files.h"
#include "engine/io/folders.h"
#include "tests/engine/assets/inflating_zip.h"
#include "tests/support/engine_fixture.h"

namespace kestrin::engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Shared by all BundleLink instances in the process, so the fixture sets it back to zero before
// each test.
int g_awakes = 0;

// A serialised reference inside a template, and an awake counter for scenes.
class BundleLink : public Behaviour {
  KESTRIN_OBJECT(BundleLink, Behaviour)

 public:
  Ref<GameObject> target;
  int value = 0;

 protected:
  void Awake() override { ++g_awakes; }
};
const TypeInfo& BundleLink::StaticType() {
  // The templates and scenes below find the type by this string and its fields by theirs, so a
  // rename here has to be repeated in those documents.
  static const TypeInfo type = TypeInfo::Make<BundleLink>("Tests.BundleLink", [](TypeBuilder<BundleLink>& t) {
    t.Field("target", &BundleLink::target).Field("value", &BundleLink::value);
  });
  return type;
}

class GameSettings : public DataAsset {
  KESTRIN_OBJECT(GameSettings, DataAsset)

 public:
  GameSettings() = default;
  std::string title;
};
const TypeInfo& GameSettings::StaticType() {
  static const TypeInfo type = TypeInfo::Make<GameSettings>(
      "Tests.GameSettings", [](TypeBuilder<GameSettings>& t) { t.Field("title", &GameSettings::title); });
  return type;
}

// The reference uses the child's id "title", not its name "Title". It also points forward, since
// the child is listed after the component that refers to it, so it can be resolved only once the
// whole tree is known.
constexpr const char* kTemplate = R"({"template": {"name": "Panel", "components": [
    {"type": "Tests.BundleLink", "fields": {"target": {"ref": "title"}, "value": 7}}],
  "children": [{"name": "Title", "id": "title"}]}})";
// The scene has a single BundleLink, so each activation raises g_awakes by exactly one.
constexpr const char* kScene = R"({"objects": [{"name": "Level", "components": [{"type": "Tests.BundleLink"}]}]})";

class BundlesTest : public testing::EngineTest {
 protected:
  // Both types must be registered before a test loads a document that names them; an unregistered
  // name is reported as an unknown type.
  BundlesTest() {
    TypeRegistry::Global().Add(BundleLink::StaticType());
    TypeRegistry::Global().Add(GameSettings::StaticType());
    g_awakes = 0;
  }

  Bundles& bundles() { return engine().bundles(); }

  // Writes a bundle named `name` holding `assets` (entry, kind, bytes) below the game folder.
  std::string WriteBundle(const std::string& file, const std::string& name,
                          const std::vector<std::tuple<std::string, AssetKind, std::string>>& assets) {
    BundleIndex index;
    index.name = name;
    std::vector<std::string> contents;
    // The index and the contents grow in step, because the archive writer matches them by
    // position.
    for (const auto& [assetName, kind, bytes] : assets) {
      BundleAssetEntry entry{assetName, kind, "assets/" + assetName};
      // The index supplies sizes and lengths, so the contents can be dummies such as "png". These
      // figures give the 8 by 4 sprite and the clip of 250 / 100 = 2.5 seconds that the tests
      // expect.
      if (kind == AssetKind::Texture) entry.width = 8, entry.height = 4;
      if (kind == AssetKind::Audio) entry.channels = 1, entry.frequency = 100, entry.samples = 250;
      index.assets.push_back(entry);
      contents.push_back(bytes);
    }
    return files_.Write(file, WriteBundleArchive(index, contents)).generic_string();
  }

  std::string WriteUiBundle() {
    return WriteBundle("ui.bundle", "ui.bundle",
                       {{"Panel", AssetKind::Template, kTemplate},
                        {"readme", AssetKind::Text, "hello"},
                        {"settings", AssetKind::Data, R"({"type": "Tests.GameSettings", "fields": {"title": "T"}})"},
                        {"icon", AssetKind::Texture, "png"},
                        {"click", AssetKind::Audio, "wav"},
                        {"Main", AssetKind::Font, "ttf"},
                        {"Level", AssetKind::Scene, kScene}});
  }

  // A file that cannot be read gives an empty string.
  static std::string ReadAll(const std::string& file) { return files::ReadFile(file).value_or(""); }

  // Finishes background loads in two steps: the workers run dry first, then one frame lets the
  // main thread take over their results. In the opposite order the frame could pass before a
  // worker is done and the request would stay open.
  void FinishWork() {
    engine().threadPool().WaitIdle();
    Frame();
  }

  testing::TempFolder files_;
};

TEST_F(BundlesTest, EveryAssetKindLoadsOnceAndAnswersToItsType) {
  AssetBundle* bundle = bundles().LoadFromFile(WriteUiBundle());
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(bundle->name(), "ui.bundle");
  // "Level" is absent here because scenes are listed apart, as scene paths.
  EXPECT_THAT(bundle->GetAllAssetNames(), ElementsAre("Panel", "readme", "settings", "icon", "click", "Main"));
  EXPECT_THAT(bundle->GetAllScenePaths(), ElementsAre("Level"));

  auto* text = bundle->LoadAsset<TextAsset>("readme");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), "hello");
  EXPECT_EQ(bundle->LoadAsset("readme"), text);  // one object per asset
  // Asking for a type the asset does not answer to gives null and, as the check at the end shows,
  // logs no error.
  EXPECT_EQ(bundle->LoadAsset<Texture2D>("readme"), nullptr);

  auto* settings = bundle->LoadAsset<GameSettings>("settings");
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->title, "T");
  EXPECT_EQ(settings->name(), "settings");

  auto* texture = bundle->LoadAsset<Texture2D>("icon");
  // One texture entry answers to two types. The sprite refers to the same texture object and
  // covers its full size, 8 by 4.
  auto* sprite = bundle->LoadAsset<Sprite>("icon");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->texture(), texture);
  EXPECT_EQ(sprite->rect(), (Rect{0, 0, 8, 4}));
  auto* clip = bundle->LoadAsset<AudioClip>("click");
  ASSERT_NE(clip, nullptr);
  EXPECT_FLOAT_EQ(clip->length(), 2.5f);
  EXPECT_NE(bundle->LoadAsset<Font>("Main"), nullptr);
  EXPECT_EQ(bundle->LoadAsset("Level"), nullptr);  // scenes load as scenes
  EXPECT_EQ(bundle->LoadAsset("missing"), nullptr);
  EXPECT_TRUE(log().Texts(LogChannel::Error).empty());
}

TEST_F(BundlesTest, TemplateInstancesRemapInnerReferencesAndOutliveTheBundle) {
  std::string file = WriteUiBundle();
  AssetBundle* bundle = bundles().LoadFromFile(file);
  auto* panel = bundle->LoadAsset<GameObject>("Panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->name(), "Panel");
  GameObject* instance = world().Instantiate(*panel);
  auto* link = instance->GetComponent<BundleLink>();
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->value, 7);
  // The reference must lead to the instance's own child. Were it copied unchanged, it would still
  // point into the template and go null when the bundle closes.
  EXPECT_EQ(link->target.Get(), instance->GetChild(0));

  // Unload destroys the template and the bundle, so the plain pointers must not be used after it;
  // the handles can still be asked and report null.
  Ref<GameObject> templateHandle(panel);
  Ref<AssetBundle> bundleHandle(bundle);
  bundle->Unload();
  EXPECT_TRUE(templateHandle.IsNull());
  EXPECT_TRUE(bundleHandle.IsNull());
  EXPECT_EQ(bundles().Find("ui.bundle"), nullptr);
  // The instance belongs to the world and not to the bundle, so it and its inner reference outlive
  // the unload.
  EXPECT_EQ(instance->GetComponent<BundleLink>()->target.Get(), instance->GetChild(0));
  // Closed bundles open again.
  EXPECT_NE(bundles().LoadFromFile(file), nullptr);
}

TEST_F(BundlesTest, DamagedBundlesAndAssetsAreLoggedWithFileAndReason) {
  std::string good = WriteUiBundle();
  std::string notZip = files_.Write("garbage.bundle", "not a zip").generic_string();
  std::string empty = files_.Write("empty.bundle", "").generic_string();
  // The first 100 bytes lack the zip directory, which stands at the end of the file.
  std::string truncated = files_.Write("cut.bundle", ReadAll(good).substr(0, 100)).generic_string();
  std::string noIndex = files_.Write("noindex.bundle", WriteZip({{"x", "y", false}})).generic_string();
  std::string badIndex = files_.Write("badindex.bundle", WriteZip({{"index.json", "{}", false}})).generic_string();
  std::string missingEntry =
      files_
          .Write("missing.bundle",
                 WriteZip({{"index.json",
                            R"({"name": "m", "assets": [{"name": "a", "type": "text", "entry": "gone"}]})", false}}))
          .generic_string();
  struct Case {
    std::string file;
    std::string error;
  };
  const Case cases[] = {
      {files_.path().generic_string() + "/absent.bundle", "absent.bundle: no such file"},
      {notZip, "garbage.bundle: not a readable zip archive"},
      {empty, "empty.bundle: not a readable zip archive"},
      {truncated, "cut.bundle: not a readable zip archive"},
      {noIndex, "noindex.bundle: index.json: no such entry"},
      {badIndex, "badindex.bundle: index.json: missing \"name\""},
      {missingEntry, "missing.bundle: the index names a missing entry 'gone'"},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that a message left by an earlier file cannot satisfy the check.
    log().Clear();
    EXPECT_EQ(bundles().LoadFromFile(c.file), nullptr) << c.file;
    EXPECT_TRUE(log().Contains(LogChannel::Error, c.error)) << c.error;
  }

  // The archive and its index are in order here and only the assets are bad. The bundle therefore
  // opens, and each fault is reported when that asset is loaded.
  AssetBundle* broken = bundles().LoadFromFile(
      WriteBundle("broken.bundle", "broken.bundle",
                  {{"Bad", AssetKind::Template, R"({"template": {"components": [{"type": "No.Such"}]}})"},
                   {"Cut", AssetKind::Data, "{"}}));
  ASSERT_NE(broken, nullptr);
  log().Clear();
  EXPECT_EQ(broken->LoadAsset("Bad"), nullptr);
  // The message leads from the bundle file to the entry and on to the place inside its document.
  EXPECT_TRUE(log().Contains(LogChannel::Error, "broken.bundle: assets/Bad: template.components[0]: unknown type"));
  EXPECT_EQ(broken->LoadAsset("Cut"), nullptr);
  EXPECT_TRUE(log().Contains(LogChannel::Error, "broken.bundle: assets/Cut: bad JSON at byte 2"));
  // Assets that fail to load are left out of the result, not returned as null entries.
  EXPECT_TRUE(broken->LoadAllAssets().empty());
  log().Clear();
  EXPECT_TRUE(broken->LoadAllAssets(TextAsset::StaticType()).empty());  // nothing of that type is read
  EXPECT_TRUE(log().Texts(LogChannel::Error).empty());
}

// A downloaded bundle is outside input: a template entry of a megabyte that inflates to a
// gigabyte is refused as damage, by the size it declares or once it inflates past that
// size, and the gigabyte is never made.
TEST_F(BundlesTest, AnEntryInflatingPastItsBoundIsRefusedWithinBoundedMemory) {
  const std::string index =
      R"({"name": "bomb.bundle", "assets": [{"name": "Main", "type": "template", "entry": "assets/Main"}]})";
  const std::string json = R"({"template": {"name": "Main"}})";
  // The whole entry is the small JSON text plus 64 filler blocks, and this sum is the size the
  // first error must quote.
  const uint64_t inflated = json.size() + 64 * testing::kSpaceBlock;
  struct Case {
    const char* file;
    uint64_t declared;
    std::string error;
  };
  // Zero makes the archive declare its true size, as the first message shows, so the bound of 256
  // MiB refuses it. The second declares 1 MiB, which is within the bound, so only counting the
  // bytes while inflating can reveal the excess.
  const Case cases[] = {
      {"declared.bundle", 0,
       "declared.bundle: assets/Main: damaged entry (declares " + std::to_string(inflated) +
           " bytes, more than the bound of 268435456)"},
      {"lying.bundle", 1 << 20, "lying.bundle: assets/Main: damaged entry (inflates past its declared size)"},
  };
  // On Linux ru_maxrss is the process's highest memory use so far, in KiB, and never falls. The
  // difference is thus the growth of the peak, which must stay under 128 * 1024 KiB, or 128 MiB.
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  for (const Case& c : cases) {
    std::string file =
        files_.Write(c.file, testing::InflatingZip(index, "assets/Main", json, 64, c.declared)).generic_string();
    AssetBundle* bundle = bundles().LoadFromFile(file);
    // Opening reads the index only, so it succeeds; the oversized entry is met when "Main" is
    // loaded.
    ASSERT_NE(bundle, nullptr) << log().Texts(LogChannel::Error).back();
    log().Clear();
    EXPECT_EQ(bundle->LoadAsset("Main"), nullptr);
    EXPECT_TRUE(log().Contains(LogChannel::Error, c.error)) << c.error;
    // Both files hold a bundle named bomb.bundle, and a second one of that name would be refused
    // while the first is open.
    bundle->Unload();
  }
  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 128 * 1024) << "KiB more at the peak";

  // The same kind of archive within the bound reads whole: what was refused above was
  // the size, not a fault of the archive.
  auto small = ZipReader::OpenBytes(testing::InflatingZip(index, "assets/Main", json, 2), "small.bundle");
  std::string text = small->Read("assets/Main");
  EXPECT_EQ(text.size(), json.size() + 2 * testing::kSpaceBlock);
  EXPECT_EQ(text.substr(0, json.size()), json);
}

// The hot update switches a bundle in by renaming the new file over the old one, knowing
// nothing of kept archives; equal sizes and time stamps leave only the inode to tell.
TEST_F(BundlesTest, ABundleReplacedOnDiskIsReadAfresh) {
  std::string file = WriteBundle("ui.bundle", "ui.bundle", {{"readme", AssetKind::Text, "first"}});
  // Writes the new bundle under another name and renames it over the old one, so the path leads to
  // a different inode while the old file's contents are left untouched. The texts used are all
  // five letters long.
  auto replace = [&](const std::string& text) {
    std::string next = WriteBundle("ui.next", "ui.bundle", {{"readme", AssetKind::Text, text}});
    std::filesystem::rename(next, file);
  };
  // One full open, read and close. The text is copied into a string before Unload, because the
  // asset goes away with its bundle.
  auto readme = [&] {
    AssetBundle* bundle = bundles().LoadFromFile(file);
    if (!bundle) return std::string("not opened");
    std::string text(bundle->LoadAsset<TextAsset>("readme")->text());
    bundle->Unload();
    return text;
  };
  EXPECT_EQ(readme(), "first");
  // Opening an unchanged file again must give the same text, whether or not its archive was kept.
  EXPECT_EQ(readme(), "first");
  replace("again");
  EXPECT_EQ(readme(), "again");

  // Replaced while open: the open bundle reads what it opened, the next open the new file.
  AssetBundle* open = bundles().LoadFromFile(file);
  replace("third");
  EXPECT_EQ(open->LoadAsset<TextAsset>("readme")->text(), "again");
  open->Unload();
  EXPECT_EQ(readme(), "third");
  // With an unreadable file now at the path, an archive kept from the earlier opens must not
  // answer in its place.
  files_.Write("ui.bundle", "not a zip");
  EXPECT_EQ(readme(), "not opened");
}

TEST_F(BundlesTest, OpenBundlesHoldNoDescriptors) {
  // Listing the folder itself takes a descriptor, but it does so in both counts and cancels out.
  auto descriptors = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator());
  };
  std::vector<std::string> files;
  // Each bundle gets its own name, since two open bundles cannot share one.
  for (int i = 0; i < 40; ++i) {
    std::string name = "b" + std::to_string(i) + ".bundle";
    files.push_back(WriteBundle(name, name, {{"readme", AssetKind::Text, "text"}}));
  }
  auto before = descriptors();
  for (const std::string& file : files) ASSERT_NE(bundles().LoadFromFile(file), nullptr);
  // Forty bundles are open at this point, so even one descriptor kept for each would raise the
  // count by forty.
  EXPECT_EQ(descriptors(), before);
}

TEST_F(BundlesTest, ASecondBundleOfTheSameNameIsRefused) {
  std::string first = WriteUiBundle();
  // A bundle is known by the name in its index, not by its file name, so copy.bundle clashes with
  // the open ui.bundle.
  std::string copy = WriteBundle("copy.bundle", "ui.bundle", {{"readme", AssetKind::Text, "x"}});
  ASSERT_NE(bundles().LoadFromFile(first), nullptr);
  EXPECT_EQ(bundles().LoadFromFile(copy), nullptr);
  EXPECT_TRUE(log().Contains(LogChannel::Error, "copy.bundle: a bundle named 'ui.bundle' is open already"));
  EXPECT_EQ(bundles().GetAllLoadedAssetBundles().size(), 1u);
}

TEST_F(BundlesTest, BuiltInFormNamesTheBuiltInFolder) {
  // A path made of the data path, "!assets/" and a relative part stands for a file in the built-in
  // folder. Other paths, like the one under /data, come back unchanged.
  std::string builtIn = engine().folders().DataPath() + "!assets/AssetBundles/Android/x.bundle";
  EXPECT_EQ(bundles().ResolveFile(builtIn), engine().folders().builtIn() / "AssetBundles/Android/x.bundle");
  EXPECT_EQ(bundles().ResolveFile("/data/x.bundle"), std::filesystem::path("/data/x.bundle"));
  testing::WriteFile(engine().folders().builtIn() / "AssetBundles/Android/x.bundle",
                     WriteBundleArchive(BundleIndex{"x.bundle", {}, {}}, {}));
  EXPECT_NE(bundles().LoadFromFile(builtIn), nullptr);
}

TEST_F(BundlesTest, AsyncOpenCompletesAtALaterStepOrWhenRead) {
  std::string file = WriteUiBundle();
  auto request = bundles().LoadFromFileAsync(file);
  ASSERT_NE(request, nullptr);
  EXPECT_FALSE(request->isDone());
  engine().threadPool().WaitIdle();
  EXPECT_FALSE(request->isDone());  // the main thread has not seen it yet
  Frame();
  EXPECT_TRUE(request->isDone());
  ASSERT_NE(request->assetBundle(), nullptr);
  EXPECT_EQ(request->assetBundle()->name(), "ui.bundle");
  request->assetBundle()->Unload();
  // After the unload the finished request gives null, not a pointer to the destroyed bundle.
  EXPECT_EQ(request->assetBundle(), nullptr);

  auto forced = bundles().LoadFromFileAsync(file);
  // Reading the result completes the open on the spot, while the worker may still be busy with the
  // same file. Its later result has to be dropped, or the bundle would be opened twice; hence the
  // count of 1 below.
  ASSERT_NE(forced->assetBundle(), nullptr);  // read before done: finished at once
  EXPECT_TRUE(forced->isDone());
  FinishWork();  // the worker's late hand-over changes nothing
  EXPECT_EQ(bundles().GetAllLoadedAssetBundles().size(), 1u);

  // A file that cannot be opened still gives a request, which ends with no bundle and a logged
  // error. An empty path gives no request at all, so callers must check for null.
  auto failed = bundles().LoadFromFileAsync("/nonexistent.bundle");
  FinishWork();
  EXPECT_TRUE(failed->isDone());
  EXPECT_EQ(failed->assetBundle(), nullptr);
  EXPECT_TRUE(log().Contains(LogChannel::Error, "/nonexistent.bundle: no such file"));
  EXPECT_EQ(bundles().LoadFromFileAsync(""), nullptr);
}

TEST_F(BundlesTest, AsyncAssetLoadsWaitForAStepEvenWhenCached) {
  AssetBundle* bundle = bundles().LoadFromFile(WriteUiBundle());
  auto request = bundle->LoadAssetAsync("readme", TextAsset::StaticType());
  EXPECT_FALSE(request->isDone());
  FinishWork();
  ASSERT_TRUE(request->isDone());
  EXPECT_EQ(request->asset(), bundle->LoadAsset("readme"));

  // The asset is already loaded, yet the request stays open until the next frame. Callers can thus
  // rely on a new request not being done when it is returned.
  auto cached = bundle->LoadAssetAsync("readme");
  EXPECT_FALSE(cached->isDone());
  Frame();
  EXPECT_TRUE(cached->isDone());
  EXPECT_EQ(cached->asset(), request->asset());

  auto sprite = bundle->LoadAssetAsync("icon", Sprite::StaticType());
  EXPECT_NE(dynamic_cast<Sprite*>(sprite->asset()), nullptr);  // forced

  // An unknown name gives a request that finishes with null, so only the asset tells failure from
  // success.
  auto missing = bundle->LoadAssetAsync("nothing");
  Frame();
  EXPECT_TRUE(missing->isDone());
  EXPECT_EQ(missing->asset(), nullptr);

  // The bundle closes while its load is under way. The request must still finish, with null, or
  // code waiting for it would hang.
  auto orphan = bundle->LoadAssetAsync("Panel");
  bundle->Unload();
  FinishWork();
  EXPECT_TRUE(orphan->isDone());
  EXPECT_EQ(orphan->asset(), nullptr);
}

TEST_F(BundlesTest, ScenesLoadAdditivelyAndUnloadByName) {
  bundles().LoadFromFile(WriteUiBundle());
  Scene* scene = bundles().LoadScene("Level");
  ASSERT_NE(scene, nullptr);
  EXPECT_TRUE(scene->isLoaded());
  EXPECT_EQ(g_awakes, 1);
  EXPECT_NE(world().Find("Level"), nullptr);
  EXPECT_NE(&world().ActiveScene(), scene);  // additive: the active scene stays

  auto unload = bundles().UnloadSceneAsync("Level");
  ASSERT_NE(unload, nullptr);
  // The request only schedules the unload: the scene can still be found until the next frame
  // removes it.
  EXPECT_NE(world().FindScene("Level"), nullptr);
  Frame();
  EXPECT_TRUE(unload->isDone());
  EXPECT_EQ(world().FindScene("Level"), nullptr);

  auto load = bundles().LoadSceneAsync("Level");
  ASSERT_NE(load, nullptr);
  // The first frame builds the scene's objects without waking them, so the counter stays at 1. The
  // second activates the scene, which runs Awake and completes the request.
  FinishWork();
  EXPECT_FALSE(load->isDone());  // built, active from the next frame start
  EXPECT_EQ(g_awakes, 1);
  Frame();
  EXPECT_TRUE(load->isDone());
  ASSERT_NE(load->scene(), nullptr);
  EXPECT_TRUE(load->scene()->isLoaded());
  EXPECT_EQ(g_awakes, 2);

  EXPECT_EQ(bundles().LoadScene("Nowhere"), nullptr);
  EXPECT_EQ(bundles().LoadSceneAsync("Nowhere"), nullptr);
  // Null here means that nothing was started, so no request will ever complete.
  EXPECT_EQ(bundles().UnloadSceneAsync("Main"), nullptr);  // not a bundle's scene
  EXPECT_TRUE(log().Contains(LogChannel::Error, "no open bundle holds the scene 'Nowhere'"));
}

TEST_F(BundlesTest, ManifestIsTheManifestBundlesAsset) {
  // The asset's name in the index has to equal AssetBundleManifest::kAssetName, by which it is
  // loaded below.
  BundleIndex index{"Android.bundle", {}, {{"AssetBundleManifest", AssetKind::Manifest, "assets/manifest.json"}}};
  // The manifest asset's content is simply the written manifest document, stored as the bundle's
  // one entry beside the index.
  std::string file =
      files_.Write("m.bundle", WriteBundleArchive(index, {WriteBundleManifest({{"a.bundle", {}}})})).generic_string();
  AssetBundle* bundle = bundles().LoadFromFile(file);
  auto* manifest = bundle->LoadAsset<AssetBundleManifest>(AssetBundleManifest::kAssetName);
  ASSERT_NE(manifest, nullptr);
  EXPECT_THAT(manifest->GetAllAssetBundles(), ElementsAre("a.bundle"));
}

}  // namespace
}  // namespace kestrin::engine
