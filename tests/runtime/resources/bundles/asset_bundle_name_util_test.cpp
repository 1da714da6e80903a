/*
 * Checks the pure text functions that turn asset paths into bundle names, encode those names for
 * the disk and derive a bundle's group. The results of the path and group functions are also
 * looked up in their caches.
 */
#include "runtime/resources/bundles/asset_bundle_name_util.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kestrin::runtime {
namespace {

using N = AssetBundleNameUtil;

TEST(AssetBundleNameUtilTest, FormatAbPathLowerCasesAsciiAndRemembersEachInput) {
  EXPECT_EQ(N::FormatAbPath("Assets/LuacScripts/Frameworks"), "assets@luacscripts@frameworks.bundle");
  EXPECT_EQ(N::FormatAbPath("assets/LUACSCRIPTS/frameworks"), "assets@luacscripts@frameworks.bundle");
  // The cache is keyed by the exact input, so two spellings of one path give two entries with the
  // same value.
  EXPECT_EQ(N::BundleNameCache().at("Assets/LuacScripts/Frameworks"), "assets@luacscripts@frameworks.bundle");
  EXPECT_EQ(N::BundleNameCache().at("assets/LUACSCRIPTS/frameworks"), "assets@luacscripts@frameworks.bundle");
  // Only ASCII letters change case: the same name on every device whatever its culture.
  EXPECT_EQ(N::FormatAbPath("Assets/\xC3\x84rger"), "assets@\xC3\x84rger.bundle");
}

TEST(AssetBundleNameUtilTest, EncodingIsItsOwnInverseAndKeepsLengthAndExtension) {
  // Characters are swapped one for one through a table: a and _, b and -, c and 9.
  EXPECT_EQ(N::NameEncode("abc"), "_-9");
  EXPECT_EQ(N::BundleNameEncode("abc.bundle"), "_-9.bundle");
  EXPECT_EQ(N::BundleNameEncode("abc.txt"), "_-9.SOS");  // no bundle extension: the whole text
  EXPECT_EQ(N::NameEncode("@.@"), "@.@");                // outside the table: unchanged
  // The names include an empty one, one with the extension twice, one without any and one with
  // bytes outside ASCII; for each of them encoding twice must give the name back.
  for (std::string name :
       {"assets@ui@main.bundle", "Android.bundle", "x", "", "A-b_9.bundle.bundle", "\xE4\xB8\xAD@.bundle", "noext"}) {
    std::string code = N::BundleNameEncode(name);
    EXPECT_EQ(code.size(), name.size()) << name;
    EXPECT_EQ(N::BundleNameDecode(code), name) << name;
    EXPECT_EQ(N::BundleNameEncode(code), name) << name;
    EXPECT_EQ(N::NameDecode(N::NameEncode(name)), name) << name;
  }
}

TEST(AssetBundleNameUtilTest, PathEncodingChangesOnlyTheLastElement) {
  EXPECT_EQ(N::BundlePathEncode("root/abc/abc.bundle"), "root/abc/_-9.bundle");
  // Both separators end a folder part, and the one in use is kept.
  EXPECT_EQ(N::BundlePathEncode("root\\abc\\abc.bundle"), "root\\abc\\_-9.bundle");
  EXPECT_EQ(N::BundlePathEncode("abc.bundle"), "_-9.bundle");
  EXPECT_EQ(N::BundlePathDecode("root/abc/_-9.bundle"), "root/abc/abc.bundle");
}

TEST(AssetBundleNameUtilTest, GroupFollowsThePrefixConvention) {
  const std::pair<const char*, const char*> cases[] = {
      {"assets@gamegroups@forest@trees.bundle", "forest"},
      {"assets@game2@cards.bundle", "cards"},
      {"assets@ui@main.bundle", "c"},
      {"assets@game2@.bundle", "c"},  // nothing left after the prefix
      {"assets@gamegroups@sea.bundle", "sea"},
      {"Assets@game2@cards.bundle", "c"},  // the prefix test is ordinal
  };
  for (const auto& [name, group] : cases) EXPECT_EQ(N::GetBundleGroupName(name), group) << name;
  EXPECT_EQ(N::GroupNameCache().at("assets@game2@cards.bundle"), "cards");
}

}  // namespace
}  // namespace kestrin::runtime
