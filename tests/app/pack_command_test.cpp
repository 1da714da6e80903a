/*
 * Packs small game folders into temporary folders and checks the bundles, the manifest,
 * version.txt, the error texts and the decision to pack again. One fixture writes a base game; the
 * tests add to it or damage it, pack it through a helper that collects the errors, and read the
 * result back as files or through an engine. Where freshness is tested, time stamps are moved by
 * hand, because sources and output are written within moments of each other. A derived fixture
 * adds Lua scripts and the key record that their scrambling needs. The last tests call the command
 * entry points for their exit codes.
 */
#include "app/pack_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include "app/pack_staleness.h"
#include "app/run_command.h"
#include "engine/assets/bundle_assets.h"
#include "engine/assets/bundle_manifest.h"
#include "engine/assets/bundles.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/io/files.h"
#include "engine/io/folders.h"
#include "runtime/core/crypto/cipher_helper.h"
#include "runtime/resources/bundles/asset_bundle_config.h"
#include "runtime/resources/bundles/asset_bundle_name_util.h"
#include "runtime/root/runtime_registry.h"
#include "tests/support/file_access.h"
#include "tests/support/key_record.h"
#include "tests/support/temp_folder.h"

namespace kestrin::app {
namespace {

namespace fs = std::filesystem;
using runtime::AssetBundleConfig;
using runtime::AssetBundleNameUtil;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::UnorderedElementsAre;

std::string UpperMd5(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
  std::string text;
  for (unsigned int i = 0; i < length; ++i) {
    // The high half of the byte comes first: 0x3F gives '3' from the shift and 'F' from the mask.
    text += "0123456789ABCDEF"[digest[i] >> 4];
    text += "0123456789ABCDEF"[digest[i] & 15];
  }
  return text;
}

// The sources form a dependency chain, Prefabs to Common to Base, with Game2/Cards standing apart.
// Several tests depend on that shape, among them the transitive dependencies and the cycle error,
// so changing it means changing their expected texts.
class PackTest : public ::testing::Test {
 protected:
  PackTest() {
    // The constructor runs once per test, so this registration is repeated within one process.
    runtime::RegisterRuntimeTypes();
    // The version given here must come back as appVersion in version.txt.
    game_.Write("boot.json", R"({"application": {"version": "2.3.0"}, "objects": []})");
    game_.Write("Assets/Game/Prefabs/UIMain.prefab",
                R"({"template": {"name": "Panel", "children": [{"name": "Title"}]}})");
    game_.Write("Assets/Game/Prefabs/bundle.json", R"({"dependencies": ["Assets/Game/Common"]})");
    game_.Write("Assets/Game/Common/bundle.json", R"({"dependencies": ["Assets/Game/Base"]})");
    game_.Write("Assets/Game/Common/words.txt", "hello");
    game_.Write("Assets/Game/Common/Mixer.asset",
                R"({"type": "Engine.AudioMixer", "fields": {"groups": ["Master", "Master/Music"]}})");
    // The asset is later loaded as "main.lua": the last extension is dropped and the inner one
    // stays.
    game_.Write("Assets/Game/Base/main.lua.bytes", "return 1");
    // A folder directly below Game2 names a group, here "cards"; bundles below Assets/Game belong
    // to group "c".
    game_.Write("Assets/Game2/Cards/deck.json", R"({"cards": [1, 2]})");
    // Must leave no trace: the asset list of the prefabs bundle is expected to hold UIMain alone.
    game_.Write("Assets/Game/Prefabs/.hidden", "not packed");
  }

  fs::path Folder(const fs::path& out) const { return out / "AssetBundles/Android"; }
  // An unreadable file yields a marker text instead of ending the test, so a later comparison of
  // bytes or checksums reports it.
  std::string Read(const fs::path& file) const { return engine::files::ReadFile(file).value_or("<missing>"); }

  // Returns the errors, so success is tested as ElementsAre() with nothing in it. It also checks
  // on each call that Pack's result agrees with the list: true exactly when no error was added.
  std::vector<std::string> PackInto(const fs::path& out, int resVersion = 0) {
    std::vector<std::string> errors;
    bool packed = Pack(PackOptions{game_.path(), out, resVersion}, errors);
    EXPECT_EQ(packed, errors.empty());
    return errors;
  }

  testing::TempFolder game_, out_;
};

TEST_F(PackTest, FoldersBecomeBundlesListedInTheManifestAndVersionFile) {
  ASSERT_THAT(PackInto(out_.path(), 7), ElementsAre());
  std::string error;
  auto config = AssetBundleConfig::FromJson(Read(Folder(out_.path()) / "version.txt"), &error);
  ASSERT_TRUE(config) << error;
  EXPECT_EQ(config->appVersion, "2.3.0");
  EXPECT_EQ(config->resVersion, 7);
  EXPECT_EQ(config->platform, "Android");
  std::vector<std::string> names;
  for (const auto& [name, info] : config->bundles) names.push_back(name);
  // The order of the listing is part of the check. By character code 'A' sorts before 'a' and '2'
  // before '@', which puts Android.bundle first and game2 ahead of game.
  EXPECT_THAT(names, ElementsAre("Android.bundle", "assets@game2@cards.bundle", "assets@game@base.bundle",
                                 "assets@game@common.bundle", "assets@game@prefabs.bundle"));
  // The name on disk is an encoded form of the bundle name, while size and checksum must describe
  // the bytes as they lie in the output folder.
  for (const auto& [name, info] : config->bundles) {
    std::string bytes = Read(Folder(out_.path()) / info.fileName);
    EXPECT_EQ(info.fileName, AssetBundleNameUtil::BundleNameEncode(name));
    EXPECT_EQ(info.md5, UpperMd5(bytes)) << name;
    EXPECT_EQ(info.size, bytes.size()) << name;
    EXPECT_FALSE(info.hash.empty());
  }
  EXPECT_EQ(config->bundles.Find("assets@game2@cards.bundle")->groupName, "cards");
  EXPECT_EQ(config->bundles.Find("assets@game@prefabs.bundle")->groupName, "c");
  EXPECT_EQ(config->allGroups, (std::vector<std::string>{"c", "cards"}));
  // No folder is marked onDemand here, so the built-in groups are all the groups.
  EXPECT_EQ(config->groupsInStreaming, config->allGroups);

  // The engine opens what was packed.
  engine::EngineOptions options;
  options.gameFolder = game_.path();
  // The built-in folder is the pack's output, so the engine reads the packed files in place,
  // without any copying.
  options.builtInFolder = out_.path();
  engine::Engine engine(options);
  auto file = [&](const std::string& name) {
    // The "!assets/" path leads to the built-in folder, so this names the same file as
    // Folder(out_.path()) does on disk.
    return engine.folders().DataPath() + "!assets/AssetBundles/Android/" + AssetBundleNameUtil::BundleNameEncode(name);
  };
  engine::AssetBundle* manifestBundle = engine.bundles().LoadFromFile(file("Android.bundle"));
  ASSERT_NE(manifestBundle, nullptr);
  auto* manifest = manifestBundle->LoadAsset<engine::AssetBundleManifest>("AssetBundleManifest");
  ASSERT_NE(manifest, nullptr);
  // Prefabs declares Common alone; Base is reached through Common's own bundle.json. The manifest
  // lists both, the nearer one first.
  EXPECT_THAT(manifest->GetAllDependencies("assets@game@prefabs.bundle"),
              ElementsAre("assets@game@common.bundle", "assets@game@base.bundle"));
  EXPECT_THAT(manifest->GetAllDependencies("assets@game@base.bundle"), ElementsAre());
  engine::AssetBundle* prefabs = engine.bundles().LoadFromFile(file("assets@game@prefabs.bundle"));
  ASSERT_NE(prefabs, nullptr);
  // Unlike the manifest, the bundle itself lists just its direct dependency.
  EXPECT_THAT(prefabs->dependencies(), ElementsAre("assets@game@common.bundle"));
  EXPECT_THAT(prefabs->GetAllAssetNames(), ElementsAre("UIMain"));
  auto* panel = prefabs->LoadAsset<engine::GameObject>("UIMain");
  ASSERT_NE(panel, nullptr);
  // The one child is "Title" from the prefab's template, which shows that the hierarchy survived
  // packing.
  EXPECT_EQ(panel->childCount(), 1u);
  engine::AssetBundle* base = engine.bundles().LoadFromFile(file("assets@game@base.bundle"));
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->LoadAsset<engine::TextAsset>("main.lua")->text(), "return 1");
  engine::AssetBundle* common = engine.bundles().LoadFromFile(file("assets@game@common.bundle"));
  ASSERT_NE(common, nullptr);
  auto* mixer = common->LoadAsset<engine::AudioMixer>("Mixer");
  ASSERT_NE(mixer, nullptr);
  // Finding the nested group by its full path shows that the mixer's fields were packed, not just
  // its name.
  EXPECT_EQ(mixer->FindMatchingGroups("Master/Music").size(), 1u);
}

// A group downloaded on demand is packed like any other, for the resource server, but is
// not among the built-in groups; its own folder says so, even when it holds no assets.
TEST_F(PackTest, GroupsMarkedOnDemandAreLeftOutOfTheBuiltInGroups) {
  // The mark covers the whole group, so Cards/Art below belongs to the same on-demand group.
  game_.Write("Assets/Game2/Cards/bundle.json", R"({"onDemand": true})");
  game_.Write("Assets/Game2/Cards/Art/back.txt", "card back");
  // An explicit false means the same as no mark, so "gem" stays among the built-in groups.
  game_.Write("Assets/GameGroups/Gem/bundle.json", R"({"onDemand": false})");
  game_.Write("Assets/GameGroups/Gem/Texts/welcome.txt", "gems");
  // Ore itself holds nothing but this bundle.json. That is accepted because its group has an asset
  // in the Texts subfolder.
  game_.Write("Assets/GameGroups/Ore/bundle.json", R"({"onDemand": true})");
  game_.Write("Assets/GameGroups/Ore/Texts/welcome.txt", "ore");
  ASSERT_THAT(PackInto(out_.path()), ElementsAre());
  auto config = AssetBundleConfig::FromJson(Read(Folder(out_.path()) / "version.txt"));
  ASSERT_TRUE(config);
  EXPECT_EQ(config->allGroups, (std::vector<std::string>{"c", "cards", "gem", "ore"}));
  EXPECT_EQ(config->groupsInStreaming, (std::vector<std::string>{"c", "gem"}));
  for (const char* name :
       {"assets@game2@cards.bundle", "assets@game2@cards@art.bundle", "assets@gamegroups@ore@texts.bundle"}) {
    const AssetBundleConfig::BundleInfo* bundle = config->bundles.Find(name);
    ASSERT_NE(bundle, nullptr) << name;
    // A missing file would be read as "<missing>", whose checksum does not match, so this also
    // proves that the bundle was written.
    EXPECT_EQ(UpperMd5(Read(Folder(out_.path()) / bundle->fileName)), bundle->md5) << name;
  }
}

TEST_F(PackTest, AnOutputThatCannotBeWrittenIsNamedByTheBundleNeverByItsStagingFile) {
  fs::path bundles = out_.path() / "AssetBundles";
  fs::create_directories(bundles);
  // The folder can be read and entered but not written to, so the pack cannot create its output
  // below it.
  fs::permissions(bundles, fs::perms::owner_read | fs::perms::owner_exec);
  std::vector<std::string> errors;
  {
    // The scope limits the enforced permissions to the pack itself; they are over before the
    // folder is made writable again.
    testing::EnforcedPermissions enforced;
    errors = PackInto(out_.path());
  }
  // Restored ahead of the assertions, which may leave the test early, so the temporary folder can
  // still be cleaned up.
  fs::permissions(bundles, fs::perms::owner_all);
  // Must be an ASSERT, as errors[0] is read next and does not exist in an empty list.
  ASSERT_EQ(errors.size(), 1u);
  // The manifest's plain-named copy (the mini runtime's) is the first file written.
  EXPECT_THAT(errors[0], HasSubstr((bundles / "Android" / "Android.bundle").generic_string() +
                                   ": cannot be written (the manifest bundle Android.bundle): "));
  // The message has to name the final path a user knows, without the temporary names used while
  // writing.
  EXPECT_THAT(errors[0], Not(HasSubstr(".packing")));
  EXPECT_THAT(errors[0], Not(HasSubstr(".tmp")));
}

TEST_F(PackTest, MiniGameBundlesKeepTheirPlainNameAndTheManifestIsUnderBothNames) {
  game_.Write("Assets/GameGroups/Puzzle/LuacScripts/mini_bridges.lua.bytes", "masked");
  ASSERT_THAT(PackInto(out_.path()), ElementsAre());
  std::string error;
  auto config = AssetBundleConfig::FromJson(Read(Folder(out_.path()) / "version.txt"), &error);
  ASSERT_TRUE(config) << error;
  const auto* mini = config->bundles.Find("assets@gamegroups@puzzle@luacscripts.bundle");
  ASSERT_NE(mini, nullptr);
  // This bundle's file name equals its bundle name, while the ordinary bundle checked below has
  // the encoded one.
  EXPECT_EQ(mini->fileName, "assets@gamegroups@puzzle@luacscripts.bundle");
  EXPECT_TRUE(fs::is_regular_file(Folder(out_.path()) / mini->fileName));
  EXPECT_EQ(config->bundles.Find("assets@game@base.bundle")->fileName,
            AssetBundleNameUtil::BundleNameEncode("assets@game@base.bundle"));
  std::string encoded = Read(Folder(out_.path()) / AssetBundleNameUtil::BundleNameEncode("Android.bundle"));
  EXPECT_EQ(Read(Folder(out_.path()) / "Android.bundle"), encoded);
  // Two missing files would both read as "<missing>" and compare equal above; this rules that out.
  EXPECT_NE(encoded, "<missing>");
}

TEST_F(PackTest, EqualSourcesGiveByteIdenticalOutput) {
  testing::TempFolder second;
  ASSERT_THAT(PackInto(out_.path()), ElementsAre());
  // Newer time stamps on the sources change nothing.
  fs::last_write_time(game_.path() / "Assets/Game/Common/words.txt",
                      fs::file_time_type::clock::now() + std::chrono::hours(1));
  ASSERT_THAT(PackInto(second.path()), ElementsAre());
  std::vector<std::string> files;
  // Walking the first folder finds files that are missing or different in the second; the count at
  // the end finds extra ones there.
  for (const auto& entry : fs::directory_iterator(Folder(out_.path()))) {
    files.push_back(entry.path().filename().string());
    EXPECT_EQ(Read(entry.path()), Read(Folder(second.path()) / entry.path().filename())) << entry.path();
  }
  EXPECT_EQ(files.size(), 7u);  // five bundles, the manifest's plain-named copy and version.txt
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder(second.path())), fs::directory_iterator()), 7);
}

TEST_F(PackTest, AnAssetsFolderThatIsALinkPacksUnderItsOwnName) {
  testing::TempFolder elsewhere;
  // The real folder is now called Shared and only the link is called Assets, so a name taken from
  // the resolved path would give other bundle names. A rename works within one file system, so
  // both temporary folders must lie on the same one.
  fs::rename(game_.path() / "Assets", elsewhere.path() / "Shared");
  fs::create_directory_symlink(elsewhere.path() / "Shared", game_.path() / "Assets");
  // A link to another of the linked folder's files stays within the game's sources.
  fs::create_symlink(elsewhere.path() / "Shared/Game/Common/words.txt",
                     elsewhere.path() / "Shared/Game/Base/words.txt");
  ASSERT_THAT(PackInto(out_.path()), ElementsAre());
  EXPECT_TRUE(fs::exists(Folder(out_.path()) / AssetBundleNameUtil::BundleNameEncode("assets@game@prefabs.bundle")));
}

TEST_F(PackTest, FoldersThatCannotBeReadFailThePackAndMakeTheOutputStale) {
  ASSERT_THAT(PackInto(out_.path()), ElementsAre());
  fs::path version = Folder(out_.path()) / "version.txt";
  // Moves the output's time ahead of the sources, which gives a fresh starting point that does not
  // depend on the clock's resolution.
  fs::last_write_time(version, fs::last_write_time(version) + std::chrono::seconds(10));
  ASSERT_FALSE(NeedsPack(game_.path(), out_.path()));
  fs::path locked = game_.path() / "Assets/Game/Locked";
  // Written now, this folder is still older than the version file moved 10 seconds ahead. The
  // stale result below therefore comes from the folder being unreadable, not from its time.
  game_.Write("Assets/Game/Locked/secret.txt", "x");
  fs::permissions(locked, fs::perms::none);
  {
    testing::EnforcedPermissions enforced;
    testing::TempFolder out;
    EXPECT_THAT(PackInto(out.path()), ElementsAre("Assets/Game/Locked: cannot be read: Permission denied"));
    // A failed pack must not even leave an empty output folder behind.
    EXPECT_FALSE(fs::exists(out.path() / "AssetBundles"));
    EXPECT_TRUE(NeedsPack(game_.path(), out_.path()));  // what it holds is unknown
  }
  // Access has to come back before remove_all, which needs to list the folder.
  fs::permissions(locked, fs::perms::owner_all);

  fs::remove_all(locked);
  // Covers the other way reading can fail: a path longer than the system accepts, where
  // permissions play no part.
  fs::path deepest = testing::MakeFoldersBeyondThePathLimit(game_.path() / "Assets/Game/Deep");
  testing::TempFolder out;
  std::vector<std::string> errors = PackInto(out.path());
  // Removed before the checks, so the deep folders are gone whatever the checks find.
  testing::RemoveDeepFolder(game_.path() / "Assets/Game/Deep");
  EXPECT_THAT(errors, ElementsAre(HasSubstr(": cannot be read: File name too long")));
  EXPECT_FALSE(fs::exists(out.path() / "AssetBundles"));
}

TEST_F(PackTest, OutputIsStaleWhenItNoLongerHoldsWhatTheLastPackWrote) {
  ASSERT_THAT(PackInto(out_.path()), ElementsAre());
  fs::path version = Folder(out_.path()) / "version.txt";
  // One fixed time, later than the sources, is put back after each change to a file. With the time
  // ruled out, NeedsPack can react to content alone.
  const auto packed = fs::last_write_time(version) + std::chrono::seconds(10);
  fs::last_write_time(version, packed);
  ASSERT_FALSE(NeedsPack(game_.path(), out_.path()));
  const fs::path bundle = Folder(out_.path()) / AssetBundleNameUtil::BundleNameEncode("assets@game@common.bundle");
  const std::string bytes = Read(bundle), text = Read(version);
  std::string flipped = bytes;
  // Changes the lowest bit of the middle byte. The size stays the same, so a check by size would
  // not notice.
  flipped[flipped.size() / 2] ^= 1;
  struct Case {
    const char* name;
    fs::path file;
    std::optional<std::string> damaged;  // none: deleted
  };
  const Case cases[] = {
      {"a bundle deleted", bundle, std::nullopt},
      {"a bundle cut short", bundle, bytes.substr(0, bytes.size() - 1)},
      {"a bundle of the same size with other bytes", bundle, flipped},
      {"a version file that cannot be read", version, "{"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string before = Read(c.file);
    if (c.damaged)
      testing::WriteFile(c.file, *c.damaged);
    else
      fs::remove(c.file);
    // Writing the version file gives it the current time. Setting the stamp again matters for the
    // case that damages this very file, both here and after the repair.
    fs::last_write_time(version, packed);
    EXPECT_TRUE(NeedsPack(game_.path(), out_.path()));
    // Putting the old bytes back must make the output fresh again, which proves that the damage
    // was the sole cause and gives the next case a good start.
    testing::WriteFile(c.file, before);
    fs::last_write_time(version, packed);
    EXPECT_FALSE(NeedsPack(game_.path(), out_.path()));
  }
}

TEST_F(PackTest, RepackingReplacesTheWholeOutputFolder) {
  ASSERT_THAT(PackInto(out_.path()), ElementsAre());
  // Takes away the sources of one bundle, so a pack that merely wrote over the old output would
  // leave that bundle behind.
  fs::remove_all(game_.path() / "Assets/Game2");
  ASSERT_THAT(PackInto(out_.path()), ElementsAre());
  EXPECT_FALSE(fs::exists(Folder(out_.path()) / AssetBundleNameUtil::BundleNameEncode("assets@game2@cards.bundle")));
  // The single entry is the Android folder; no staging folder or earlier output may remain beside
  // it.
  EXPECT_EQ(std::distance(fs::directory_iterator(out_.path() / "AssetBundles"), fs::directory_iterator()), 1);
}

TEST_F(PackTest, AssetsItCannotPackAreNamedWithTheReasonAndNothingIsWritten) {
  struct Case {
    const char* file;
    const char* bytes;
    const char* error;
  };
  // Byte positions count from 1: `{"template": {},}` fails at its 17th byte, the brace after the
  // trailing comma, and "{" at byte 2, just past its end. The cycle closes because the fixture
  // already links Prefabs to Common to Base. The words clash arises because names drop their
  // extension; words.json sorts first, so words.txt is reported as the second.
  const Case cases[] = {
      {"Assets/Game/Docs/notes.docx", "x", "Assets/Game/Docs/notes.docx: unknown asset kind '.docx'"},
      {"Assets/Game/Prefabs/Broken.prefab", R"({"template": {},})",
       "Assets/Game/Prefabs/Broken.prefab: bad JSON at byte 17: [json.exception.parse_error.101] parse error at line "
       "1, column 17"},
      {"boot.json", "{", "boot.json: bad JSON at byte 2"},
      {"Assets/Game/Base/bundle.json", "[1,", "Assets/Game/Base/bundle.json: bad JSON at byte 4"},
      {"Assets/Game/Prefabs/Alien.prefab", R"({"template": {"components": [{"type": "No.Such"}]}})",
       "Assets/Game/Prefabs/Alien.prefab: template.components[0]: unknown type 'No.Such'"},
      {"Assets/Game/Common/Mixer.asset", R"({"type": "Engine.AudioMixer", "fields": {"groups": ["Master", "A/B"]}})",
       "Assets/Game/Common/Mixer.asset: fields.groups[1]: 'A/B' needs its parent group listed before it"},
      {"Assets/Game/Levels/One.scene", R"({"objects": [{"name": 3}]})",
       "Assets/Game/Levels/One.scene: objects[0].name"},
      {"Assets/Game/Common/words.json", "{}",
       "Assets/Game/Common/words.txt: a second asset named 'words' in its folder, after words.json"},
      {"Assets/Game/Base/bundle.json", R"({"dependencies": ["Assets/Nowhere"]})",
       "Assets/Game/Base/bundle.json: dependency 'Assets/Nowhere' is not a folder of assets"},
      {"Assets/Game/Base/bundle.json", R"({"dependencies": ["Assets/Game/Prefabs"]})",
       "dependency cycle Assets/Game/Base -> Assets/Game/Prefabs -> Assets/Game/Common -> Assets/Game/Base"},
      {"Assets/Game/Base/bundle.json", R"({"group": "x"})", "Assets/Game/Base/bundle.json: unknown member \"group\""},
      {"Assets/Game/Empty/bundle.json", "{}", "Assets/Game/Empty/bundle.json: the folder holds no assets"},
      {"Assets/Game2/Cards/bundle.json", R"({"onDemand": 1})",
       "Assets/Game2/Cards/bundle.json: onDemand: expected true or false"},
      {"Assets/Game/Base/bundle.json", R"({"onDemand": true})",
       "Assets/Game/Base/bundle.json: onDemand: only the folder that names a group"},
      {"Assets/Game2/Cards/Art/bundle.json", R"({"onDemand": true})",
       "Assets/Game2/Cards/Art/bundle.json: onDemand: only the folder that names a group"},
      {"Assets/Game2/Empty/bundle.json", R"({"onDemand": true})",
       "Assets/Game2/Empty/bundle.json: onDemand: the group 'empty' holds no assets"},
      {"Assets/Game2/Empty/bundle.json", R"({"onDemand": true, "dependencies": ["Assets/Game/Base"]})",
       "Assets/Game2/Empty/bundle.json: the folder holds no assets"},
  };
  for (const Case& c : cases) {
    fs::path file = game_.path() / c.file;
    // Some cases overwrite a fixture file and others add a new one. The old content, or its
    // absence, is remembered so that the file can be restored or removed afterwards.
    std::optional<std::string> before = engine::files::ReadFile(file);
    game_.Write(c.file, c.bytes);
    testing::TempFolder out;
    // Contains lets a case cause further errors, as long as the expected one is among them.
    EXPECT_THAT(PackInto(out.path()), ::testing::Contains(HasSubstr(c.error))) << c.file;
    EXPECT_FALSE(fs::exists(out.path() / "AssetBundles")) << c.file;
    if (before)
      game_.Write(c.file, *before);
    else
      fs::remove(file);
  }
  // Assets is the tree that the pack reads its sources from, so output there would mix with the
  // input.
  EXPECT_THAT(PackInto(game_.path() / "Assets/build"), ElementsAre(HasSubstr("the output may not lie inside Assets")));
}

TEST_F(PackTest, OutputIsStaleWhenMissingOrNotNewerThanASource) {
  // Nothing has been packed yet, and missing output counts as stale.
  EXPECT_TRUE(NeedsPack(game_.path(), out_.path()));
  ASSERT_THAT(PackInto(out_.path()), ElementsAre());
  fs::path version = Folder(out_.path()) / "version.txt";
  fs::path script = game_.path() / "Assets/Game/Base/main.lua.bytes";
  // The sources were written moments ago; the file system's clock may give them the pack's own time.
  auto packed = fs::last_write_time(version) + std::chrono::seconds(10);
  fs::last_write_time(version, packed);
  EXPECT_FALSE(NeedsPack(game_.path(), out_.path()));
  // Equal time stamps count as stale: a source saved in the same tick may have changed after the
  // pack read it.
  fs::last_write_time(script, packed);  // saved within the same clock tick as the pack
  EXPECT_TRUE(NeedsPack(game_.path(), out_.path()));
  fs::last_write_time(script, packed + std::chrono::seconds(10));
  EXPECT_TRUE(NeedsPack(game_.path(), out_.path()));
  ASSERT_THAT(PackInto(out_.path()), ElementsAre());
  // The script's time is now 20 seconds past the first version file's, so the new one is moved
  // ahead by 30 to be later than every source.
  packed = fs::last_write_time(version) + std::chrono::seconds(30);
  fs::last_write_time(version, packed);
  EXPECT_FALSE(NeedsPack(game_.path(), out_.path()));
  fs::remove(game_.path() / "Assets/Game2/Cards/deck.json");  // a removal touches its folder
  // The stamp is set by hand because the version file lies 30 seconds ahead, later than the time
  // the removal itself gives the folder. No remaining file is newer, so the folder's own time has
  // to be compared.
  fs::last_write_time(game_.path() / "Assets/Game2/Cards", packed + std::chrono::seconds(10));
  EXPECT_TRUE(NeedsPack(game_.path(), out_.path()));
}

// Adds what scripts need to the base game: the key record and two script folders. It is a separate
// fixture because the key record is required once there are scripts, and the plain tests have
// neither.
class ScriptPackTest : public PackTest {
 protected:
  ScriptPackTest() {
    game_.Write("resources/Aes.json", testing::KeyRecordDocument().dump());
    game_.Write("Assets/LuaScripts/Logics/UI/Shop.lua", "return 'shop, scrambled on the way'");
    game_.Write("Assets/LuaScripts/Frameworks/main.lua", "require 'Shop'");
  }
  // CipherHelper is used through static calls, so its state would outlive the test; the reset
  // keeps it from reaching the next one.
  ~ScriptPackTest() override { runtime::CipherHelper::ResetForTests(); }
};

TEST_F(ScriptPackTest, ScriptFoldersBecomeScrambledCompiledScriptBundles) {
  ASSERT_THAT(PackInto(out_.path()), ElementsAre());
  testing::TempFolder data;
  engine::EngineOptions options;
  options.gameFolder = game_.path();
  options.dataFolder = data.path();
  options.builtInFolder = out_.path();
  engine::Engine engine(options);
  engine::AssetBundle* logics = engine.bundles().LoadFromFile(
      (Folder(out_.path()) / AssetBundleNameUtil::BundleNameEncode("assets@luacscripts@logics.bundle")).string());
  ASSERT_TRUE(logics);
  // Script assets are named by their path inside the bundle's folder, in lower case and with
  // .bytes added: UI/Shop.lua becomes ui/shop.lua.bytes.
  EXPECT_THAT(logics->GetAllAssetNames(), ElementsAre("ui/shop.lua.bytes"));
  std::string bytes = logics->LoadAsset<engine::TextAsset>("ui/shop.lua.bytes")->bytes();
  // Has to be checked before decrypting, which changes this local copy of the bytes in place.
  EXPECT_NE(bytes, "return 'shop, scrambled on the way'");
  runtime::CipherHelper::DecryptLuaCodes(std::span<uint8_t>(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()));
  EXPECT_EQ(bytes, "return 'shop, scrambled on the way'");
  EXPECT_TRUE(engine.bundles().LoadFromFile(
      (Folder(out_.path()) / AssetBundleNameUtil::BundleNameEncode("assets@luacscripts@frameworks.bundle")).string()));
  // The source folder must not be packed a second time as an ordinary bundle with readable
  // scripts.
  EXPECT_FALSE(fs::exists(Folder(out_.path()) / AssetBundleNameUtil::BundleNameEncode("assets@luascripts.bundle")));
}

TEST_F(ScriptPackTest, ScriptSourcesItCannotPackAreNamed) {
  struct Case {
    const char* file;
    const char* error;
  };
  // A module is known by its file name in lower case, without its folder. Both
  // Tables/deep/shop.lua and Logics/ui/SHOP.lua therefore clash with the fixture's
  // Logics/UI/Shop.lua, the first one even across bundles.
  const Case cases[] = {
      {"Assets/LuaScripts/Logics/notes.txt", "Assets/LuaScripts/Logics/notes.txt: only .lua files"},
      {"Assets/LuaScripts/loose.lua", "Assets/LuaScripts/loose.lua: script sources go into a folder per script bundle"},
      {"Assets/LuaScripts/Tables/deep/shop.lua", "Assets/LuaScripts/Tables/deep/shop.lua: the module 'shop' is also"},
      {"Assets/LuaScripts/Logics/ui/SHOP.lua", "the module 'shop' is also"},
  };
  for (const Case& c : cases) {
    game_.Write(c.file, "return 1");
    testing::TempFolder out;
    EXPECT_THAT(PackInto(out.path()), ::testing::Contains(HasSubstr(c.error))) << c.file;
    fs::remove(game_.path() / c.file);
  }
  // The patch may shadow a base script; that is what it is for.
  game_.Write("Assets/LuaScripts/Patch/shop.lua", "return 'patched'");
  EXPECT_THAT(PackInto(out_.path()), ElementsAre());
  // The sources are still those that just packed, so the missing key record is the one cause of
  // the error.
  fs::remove(game_.path() / "resources/Aes.json");
  EXPECT_THAT(PackInto(out_.path()), ElementsAre(HasSubstr("resources/Aes.json: no key record")));
}

TEST_F(ScriptPackTest, LinksToFilesOutsideTheGameAreRefusedNamingBoth) {
  testing::TempFolder outside;
  // The error names the link's resolved target. The temporary folder's own path may contain links,
  // so it is resolved here as well before comparing.
  fs::path secret = fs::canonical(outside.Write("secret.txt", "not the game's"));
  fs::path module = fs::canonical(outside.Write("leak.lua", "return 'not the game's'"));
  fs::create_symlink(secret, game_.path() / "Assets/Game/Common/leak.txt");
  fs::create_symlink(module, game_.path() / "Assets/LuaScripts/Logics/leak.lua");
  // Both links must be reported by a single pack, in whichever order they are found.
  EXPECT_THAT(PackInto(out_.path()), UnorderedElementsAre("Assets/Game/Common/leak.txt: a link to " +
                                                              secret.generic_string() + ", outside the game folder",
                                                          "Assets/LuaScripts/Logics/leak.lua: a link to " +
                                                              module.generic_string() + ", outside the game folder"));
  EXPECT_FALSE(fs::exists(out_.path() / "AssetBundles"));

  // Inside the game folder a link is one more name for one of its files.
  fs::remove(game_.path() / "Assets/Game/Common/leak.txt");
  fs::remove(game_.path() / "Assets/LuaScripts/Logics/leak.lua");
  // A relative target is resolved from the link's own folder, so this leads to
  // Assets/Game/Base/main.lua.bytes.
  fs::create_symlink("../Base/main.lua.bytes", game_.path() / "Assets/Game/Common/copy.bytes");
  // The target lies outside Assets but inside the game folder, and the game folder is the limit
  // that counts.
  fs::create_symlink(game_.path() / "resources/Aes.json", game_.path() / "Assets/Game/Common/keys.json");
  // The link needs a name of its own: as shop.lua it would be refused as a second module 'shop'.
  fs::create_symlink(game_.path() / "Assets/LuaScripts/Logics/UI/Shop.lua",
                     game_.path() / "Assets/LuaScripts/Frameworks/shop_again.lua");
  EXPECT_THAT(PackInto(out_.path()), ElementsAre());
}

// The key record lies outside Assets, so comparing the times of the asset sources alone would miss
// a change to it.
TEST_F(ScriptPackTest, OutputIsStaleWhenTheScriptKeyRecordIsNewer) {
  ASSERT_THAT(PackInto(out_.path()), ElementsAre());
  fs::path version = Folder(out_.path()) / "version.txt";
  fs::last_write_time(version, fs::last_write_time(version) + std::chrono::seconds(10));
  EXPECT_FALSE(NeedsPack(game_.path(), out_.path()));
  // The scripts were scrambled under the old key: a run must not read them with the new one.
  fs::last_write_time(game_.path() / "resources/Aes.json", fs::last_write_time(version) + std::chrono::seconds(10));
  EXPECT_TRUE(NeedsPack(game_.path(), out_.path()));
}

TEST_F(PackTest, CommandLineReportsEachError) {
  // A bad command line ends with 2, here for the missing output folder and below for the values
  // "x" and "". A pack that starts and fails on its sources ends with 1.
  EXPECT_EQ(PackCommand({game_.path().string()}), 2);
  EXPECT_EQ(PackCommand({game_.path().string(), out_.path().string(), "--res-version", "x"}), 2);
  EXPECT_EQ(PackCommand({game_.path().string(), out_.path().string(), "--res-version", ""}), 2);
  EXPECT_EQ(PackCommand({game_.path().string(), out_.path().string(), "--res-version", "3"}), 0);
  game_.Write("Assets/Game/Docs/notes.docx", "x");
  EXPECT_EQ(PackCommand({game_.path().string(), out_.path().string()}), 1);
}

TEST_F(PackTest, RunRefusesAnEmptyNumberOrAFrameThatNeverComes) {
  testing::TempFolder data;
  for (const std::vector<std::string>& numbers :
       {std::vector<std::string>{"--frames", ""}, std::vector<std::string>{"--event", ":quit"},
        std::vector<std::string>{"--event", "0:quit"}}) {
    // The case under test is appended after a valid `--frames 1`, which would end the run after
    // one frame if a bad event were accepted.
    std::vector<std::string> args{game_.path().string(), "--fast", "--data", data.path().string(), "--frames", "1"};
    args.insert(args.end(), numbers.begin(), numbers.end());
    // Each case is a bad command line: an empty frame limit, an event without a frame number, and
    // frame 0, which never comes because frames count from 1.
    EXPECT_EQ(RunCommand(args), 2) << numbers[0];
  }
}

}  // namespace
}  // namespace kestrin::app
