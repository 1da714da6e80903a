// The bundle file formats: zip archives, the index, the manifest and source assets.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/bundle_index.h"
#include "engine/assets/bundle_manifest.h"
#include "engine/assets/bundle_writer.h"
#include "engine/assets/source_assets.h"
#include "engine/assets/zip_archive.h"
#include "engine/core/type_builder.h"

namespace kestrin::engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Turns a DataError into its text so that tests can match the message. The fixed "no error" makes
// a missing throw fail the match with a readable reason; other exception types pass through to the
// test framework.
std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const DataError& e) {
    return e.what();
  }
  return "no error";
}

TEST(ZipArchiveTest, EqualEntriesGiveEqualBytesAndReadBack) {
  // The second content starts with a zero byte, so its length is given explicitly; built from the
  // bare literal it would be an empty string. The two flags differ to cover both ways of storing
  // an entry.
  std::vector<ZipEntry> entries{{"a.txt", "alpha", true}, {"dir/b.bin", std::string("\0\1\2", 3), false}};
  std::string first = WriteZip(entries);
  EXPECT_EQ(first, WriteZip(entries));
  auto reader = ZipReader::OpenBytes(first, "mem.zip");
  EXPECT_TRUE(reader->Has("dir/b.bin"));
  EXPECT_FALSE(reader->Has("c"));
  EXPECT_EQ(reader->Read("a.txt"), "alpha");
  EXPECT_EQ(reader->Read("dir/b.bin"), std::string("\0\1\2", 3));
  EXPECT_THAT(ErrorOf([&] { reader->Read("c"); }), HasSubstr("mem.zip: c: no such entry"));
}

TEST(ZipArchiveTest, DamagedArchivesGiveClearErrors) {
  // With the flag false the run of x stands unpacked in the archive, where find can reach it. The
  // entry name holds no "xxxx", so the changed byte lies in the data and not in a header.
  std::string good = WriteZip({{"only.txt", std::string(1000, 'x'), false}});
  std::string flipped = good;
  flipped[flipped.find("xxxx") + 10] = 'y';  // stored data: the checksum no longer matches
  EXPECT_THAT(ErrorOf([&] { ZipReader::OpenBytes("garbage", "g.zip"); }), HasSubstr("g.zip: not a readable zip"));
  // A zip keeps its directory at the end, so the first half of the archive has lost it and opening
  // fails before anything is read.
  EXPECT_THAT(ErrorOf([&] { ZipReader::OpenBytes(good.substr(0, good.size() / 2), "t.zip"); }),
              HasSubstr("t.zip: not a readable zip"));
  // Opening succeeds because the directory is intact; the damage shows only when the entry is read
  // and its checksum compared.
  auto reader = ZipReader::OpenBytes(flipped, "f.zip");
  EXPECT_THAT(ErrorOf([&] { reader->Read("only.txt"); }), HasSubstr("f.zip: only.txt: damaged entry (bad checksum)"));
  // Only a checksum that matched is taken as read.
  EXPECT_THAT(ErrorOf([&] { reader->Read("only.txt"); }), HasSubstr("f.zip: only.txt: damaged entry (bad checksum)"));
  EXPECT_THAT(ErrorOf([] { ZipReader::Open("/nonexistent/x.zip", "x.zip"); }), HasSubstr("x.zip: no such file"));
}

// One asset of a kind without extra members, one with a size and one with sound data, so that a
// round trip covers the members that depend on the kind.
BundleIndex SampleIndex() {
  BundleIndex index;
  index.name = "ui.bundle";
  index.dependencies = {"common.bundle"};
  index.assets.push_back({"Main", AssetKind::Template, "assets/Main.prefab"});
  BundleAssetEntry icon{"icon", AssetKind::Texture, "assets/icon.png"};
  icon.width = 64;
  icon.height = 32;
  index.assets.push_back(icon);
  BundleAssetEntry click{"click", AssetKind::Audio, "assets/click.wav"};
  click.channels = 2;
  click.frequency = 44100;
  click.samples = 22050;
  index.assets.push_back(click);
  return index;
}

TEST(BundleIndexTest, WrittenIndexReadsBackEqual) {
  BundleIndex index = SampleIndex();
  EXPECT_EQ(ReadBundleIndex(WriteBundleIndex(index), "i"), index);
}

TEST(BundleIndexTest, RefusesDocumentsItCannotTrust) {
  struct Case {
    const char* document;
    const char* error;
  };
  // Each document breaks one rule, and the expected text gives the label "i" followed by the path
  // of the faulty member. The last three cases belong together: a texture must have both width and
  // height, each in range, while a text asset may have neither.
  const Case cases[] = {
      {"[1", "i: not a JSON document"},
      {"[]", "i: expected a JSON object"},
      {R"({"assets": []})", "i: missing \"name\""},
      {R"({"name": "", "assets": []})", "i: name: expected a non-empty string"},
      {R"({"name": "b", "assets": {}})", "i: assets: expected an array"},
      {R"({"name": "b", "extra": 1, "assets": []})", "i: extra: unknown member"},
      {R"({"name": "b", "dependencies": [3], "assets": []})", "i: dependencies[0]: expected a non-empty string"},
      {R"({"name": "b", "assets": [{"name": "a", "type": "movie", "entry": "e"}]})",
       "i: assets[0].type: unknown asset type 'movie'"},
      {R"({"name": "b", "assets": [{"name": "a", "type": "text", "entry": "index.json"}]})",
       "i: assets[0].entry: the index is not an asset"},
      {R"({"name": "b", "assets": [{"name": "a", "type": "text", "entry": "e"}, {"name": "a", "type": "text", "entry": "f"}]})",
       "i: assets[1]: a second asset named 'a'"},
      {R"({"name": "b", "assets": [{"name": "a", "type": "texture", "entry": "e", "width": -1, "height": 2}]})",
       "i: assets[0].width: expected a whole number in range"},
      {R"({"name": "b", "assets": [{"name": "a", "type": "texture", "entry": "e", "width": 1}]})",
       "i: assets[0]: missing \"height\""},
      {R"({"name": "b", "assets": [{"name": "a", "type": "text", "entry": "e", "width": 1}]})",
       "i: assets[0].width: unknown member"},
  };
  for (const Case& c : cases)
    EXPECT_THAT(ErrorOf([&] { ReadBundleIndex(c.document, "i"); }), HasSubstr(c.error)) << c.document;
}

TEST(BundleManifestTest, KeepsListsAsWrittenAndRefusesUnknownDependencies) {
  std::vector<BundleManifestEntry> bundles{
      {"a.bundle", {"b.bundle", "c.bundle"}}, {"b.bundle", {"c.bundle"}}, {"c.bundle", {}}};
  EXPECT_EQ(ReadBundleManifest(WriteBundleManifest(bundles), "m"), bundles);
  // A cycle is data, not damage: the loader decides what it means.
  auto cyclic = ReadBundleManifest(R"({"bundles": [{"name": "x", "dependencies": ["x", "y"]},
                                                    {"name": "y", "dependencies": ["x"]}]})",
                                   "m");
  AssetBundleManifest manifest(cyclic);
  EXPECT_THAT(manifest.GetAllAssetBundles(), ElementsAre("x", "y"));
  EXPECT_THAT(manifest.GetAllDependencies("x"), ElementsAre("x", "y"));
  // A name the manifest does not list gives an empty list, not an error.
  EXPECT_TRUE(manifest.GetAllDependencies("unknown").empty());

  // A dependency must itself be listed as a bundle; here "z" is not, and the message names both
  // the entry and the missing name.
  EXPECT_THAT(ErrorOf([] { ReadBundleManifest(R"({"bundles": [{"name": "a", "dependencies": ["z"]}]})", "m"); }),
              HasSubstr("m: bundles[0]: dependency 'z' is not a listed bundle"));
  EXPECT_THAT(ErrorOf([] { ReadBundleManifest(R"({"bundles": [{"name": "a"}, {"name": "a"}]})", "m"); }),
              HasSubstr("m: bundles[1]: a second bundle named 'a'"));
  EXPECT_THAT(ErrorOf([] { ReadBundleManifest(R"({"bundles": [{"dependencies": []}]})", "m"); }),
              HasSubstr("m: bundles[0]: missing \"name\""));
}

TEST(BundleWriterTest, EqualInputGivesEqualBytes) {
  BundleIndex index = SampleIndex();
  // Contents pair with the index's assets by position: "png" is second here because the icon is
  // second in SampleIndex, which is why it reads back under assets/icon.png.
  std::vector<std::string> contents{R"({"template": {}})", "png", "wav"};
  std::string bytes = WriteBundleArchive(index, contents);
  EXPECT_EQ(bytes, WriteBundleArchive(index, contents));
  auto reader = ZipReader::OpenBytes(bytes, "b");
  // The index travels as an entry of the same archive, so a reader needs nothing beside the bundle
  // file.
  EXPECT_EQ(ReadBundleIndex(reader->Read(kBundleIndexEntry), "i"), index);
  EXPECT_EQ(reader->Read("assets/icon.png"), "png");
}

// Builds just the start of a PNG: the 8-byte signature, the header chunk's length of 13 and its
// name, then width and height with the highest byte first, so 64 becomes 0 0 0 64. The five zeros
// complete the 13 header bytes. The length of 16 is explicit because the literal contains zero
// bytes.
std::string Png(uint32_t width, uint32_t height) {
  std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  for (uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<char>((v >> shift) & 0xff));
  return b + std::string(5, '\0');
}

// Writes the lowest byte first, as WAVE and Ogg fields need: Le(22050, 4) gives the bytes 0x22
// 0x56 0 0.
std::string Le(uint64_t value, int bytes) {
  std::string b;
  for (int i = 0; i < bytes; ++i) b.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
  return b;
}

// Builds a 16-bit PCM file: a sample takes 2 bytes, so a frame takes channels * 2 and a second
// takes frequency times that. The RIFF size counts what follows it: 4 for "WAVE", 8 + 16 for the
// format chunk, 8 for the data chunk's head, and the data.
std::string Wave(int channels, int frequency, uint32_t dataBytes) {
  std::string fmt =
      Le(1, 2) + Le(channels, 2) + Le(frequency, 4) + Le(frequency * channels * 2, 4) + Le(channels * 2, 2) + Le(16, 2);
  return "RIFF" + Le(4 + 8 + 16 + 8 + dataBytes, 4) + "WAVE" + "fmt " + Le(16, 4) + fmt + "data" + Le(dataBytes, 4) +
         std::string(dataBytes, '\0');
}

// Builds a first page, flagged 2 as the start of the stream, with the Vorbis identification
// header, and a last page, flagged 4 as its end. A Vorbis page's granule position counts samples
// up to that page, so the last one carries the length. The checksum fields stay zero.
std::string Ogg(int channels, int frequency, uint64_t lastGranule) {
  std::string page = "OggS" + std::string(1, '\0') + std::string(1, '\2') + Le(0, 8) + Le(1, 4) + Le(0, 4) + Le(0, 4) +
                     std::string(1, '\1') + std::string(1, '\x1e');
  std::string id = std::string("\x01vorbis", 7) + Le(0, 4) + Le(channels, 1) + Le(frequency, 4) + std::string(15, '\0');
  std::string last = "OggS" + std::string(1, '\0') + std::string(1, '\4') + Le(lastGranule, 8) + std::string(14, '\0');
  return page + id + last;
}

TEST(SourceAssetsTest, KindAndRecordFollowTheFile) {
  // Only the last extension is removed, so "main.lua.bytes" keeps its inner one in the asset's
  // name.
  BundleAssetEntry text = DescribeSourceAsset("main.lua.bytes", "print(1)", "s");
  EXPECT_EQ(text.name, "main.lua");
  EXPECT_EQ(text.kind, AssetKind::Text);
  EXPECT_EQ(DescribeSourceAsset("UIMain.prefab", R"({"template": {}})", "s").kind, AssetKind::Template);
  EXPECT_EQ(DescribeSourceAsset("Level.scene", R"({"objects": []})", "s").kind, AssetKind::Scene);
  EXPECT_EQ(DescribeSourceAsset("Key.asset", R"({"type": "X"})", "s").kind, AssetKind::Data);
  // The upper-case extension shows that the kind is matched without regard to case, while the name
  // keeps its spelling.
  BundleAssetEntry image = DescribeSourceAsset("Icon.PNG", Png(64, 32), "s");
  EXPECT_EQ(image.kind, AssetKind::Texture);
  EXPECT_EQ(image.width, 64);
  EXPECT_EQ(image.height, 32);
  BundleAssetEntry wave = DescribeSourceAsset("click.wav", Wave(2, 22050, 400), "s");
  EXPECT_EQ(wave.kind, AssetKind::Audio);
  EXPECT_EQ(wave.channels, 2);
  EXPECT_EQ(wave.frequency, 22050);
  // Samples are counted per channel: 400 bytes at 2 channels of 2 bytes are 100.
  EXPECT_EQ(wave.samples, 100u);
  BundleAssetEntry ogg = DescribeSourceAsset("music.ogg", Ogg(1, 48000, 96000), "s");
  EXPECT_EQ(ogg.channels, 1);
  EXPECT_EQ(ogg.frequency, 48000);
  EXPECT_EQ(ogg.samples, 96000u);
  // The leading bytes 0 1 0 0 are the TrueType version mark; the explicit length keeps the zeros.
  EXPECT_EQ(DescribeSourceAsset("Main.ttf", std::string("\0\1\0\0rest", 8), "s").kind, AssetKind::Font);
}

TEST(SourceAssetsTest, FilesItCannotPackAreNamedWithTheReason) {
  struct Case {
    const char* file;
    // A std::string and not a C string, because the image and sound cases contain zero bytes.
    std::string bytes;
    const char* error;
  };
  // The extension picks the kind first and the content is then checked against it, so a GIF named
  // .png is refused and not packed as something else. The lone "{" fails at byte 2, one past its
  // end when counting from 1. Cutting the WAVE file at 36 bytes (12 + 8 + 16) leaves the format
  // chunk whole and removes the data chunk.
  const Case cases[] = {
      {"notes.docx", "x", "s: unknown asset kind '.docx'"},
      {"README", "x", "s: a file without an extension is no asset kind"},
      {"broken.prefab", "{", "s: bad JSON at byte 2"},
      {"wrong.prefab", R"({"objects": []})", "s: a template needs a \"template\" object"},
      {"wrong.scene", R"({"objects": [], "more": 1})", "s: unknown member \"more\" of a scene"},
      {"wrong.asset", R"({"fields": {}})", "s: a data asset needs a \"type\""},
      {"fake.png", "GIF89a", "s: not a PNG image"},
      {"empty.png", Png(0, 5), "s: PNG image of an impossible size"},
      {"fake.wav", "RIFF....AVI ", "s: not a WAVE file"},
      {"nodata.wav", Wave(1, 8000, 0).substr(0, 36), "s: WAVE file without format or data chunk"},
      {"opus.ogg", "OggS" + std::string(40, '\0'), "s: not an Ogg Vorbis file"},
      {"font.ttf", "wOFF", "s: not a TrueType or OpenType font"},
  };
  for (const Case& c : cases)
    EXPECT_THAT(ErrorOf([&] { DescribeSourceAsset(c.file, c.bytes, "s"); }), HasSubstr(c.error)) << c.file;
}

}  // namespace
}  // namespace kestrin::engine
