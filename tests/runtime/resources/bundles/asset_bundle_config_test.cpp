/*
 * Checks how a bundle configuration is written to JSON and read back. One test saves a filled
 * configuration and compares what returns, including the order of the bundles; another reads a
 * sparse document to see which values stay empty and how the version is built. The last one feeds
 * documents that are each broken in a single way and expects both a refusal and a matching reason.
 * Small builders produce bundle entries whose parts agree, so that a test changes just the part it
 * is about.
 */
#include "runtime/resources/bundles/asset_bundle_config.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "runtime/resources/bundles/asset_bundle_name_util.h"

namespace kestrin::runtime {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// 32 upper-case hex digits, the one digest form the reader accepts.
constexpr const char* kDigest = "0123456789ABCDEF0123456789ABCDEF";

AssetBundleConfig::BundleInfo Info(const std::string& name, const std::string& group = "c") {
  // The file name must be the encoded or the plain form of the bundle name, or reading the entry
  // back would fail.
  return {name, "h-" + name, kDigest, group, 42, AssetBundleNameUtil::BundleNameEncode(name)};
}

// A document of one bundle entry under `key`.
std::string Document(const std::string& key, const nlohmann::json& entry) {
  nlohmann::json document = {{"appVersion", "1.0"}, {"resVersion", 1}, {"bundles", {{key, entry}}}};
  return document.dump();
}
nlohmann::json Entry(const std::string& name, const std::string& fileName, const std::string& md5) {
  // Carries just enough members to be accepted; the last check of the refusal test shows that such
  // an entry reads.
  return {{"name", name}, {"md5", md5}, {"fileName", fileName}, {"size", 3}};
}
nlohmann::json WithSize(nlohmann::json entry, nlohmann::json size) {
  // Takes JSON rather than a number so that values such as -1 and 1.5 can be put in.
  entry["size"] = std::move(size);
  return entry;
}

TEST(AssetBundleConfigTest, SavedDocumentReadsBackInDocumentOrder) {
  AssetBundleConfig config;
  config.platform = "Android";
  config.appVersion = "1.4.2";
  config.resVersion = 37;
  // Added in reverse alphabetical order on purpose: a container that sorts its keys would return
  // "a.bundle" first and fail the order check below.
  config.bundles.Set("z.bundle", Info("z.bundle"));
  config.bundles.Set("a.bundle", Info("a.bundle", "forest"));
  config.forceCompareAssets = true;
  config.allGroups = std::vector<std::string>{"c", "forest"};
  std::string text = config.ToJson();
  // The version is the application version and the resource version joined by a dot: "1.4.2" and
  // 37.
  EXPECT_THAT(text, HasSubstr(R"("version": "1.4.2.37")"));
  // Members are written in a fixed order, not alphabetically; sorted keys would put "appVersion"
  // before "platform".
  EXPECT_LT(text.find("\"platform\""), text.find("\"appVersion\""));
  EXPECT_LT(text.find("\"groupsInStreaming\""), text.find("\"version\""));

  std::string error;
  auto read = AssetBundleConfig::FromJson(text, &error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->platform, "Android");
  EXPECT_EQ(read->resVersion, 37);
  EXPECT_TRUE(read->forceCompareAssets);
  EXPECT_EQ(read->bundles, config.bundles);
  std::vector<std::string> order;
  for (const auto& [key, info] : read->bundles) order.push_back(key);
  EXPECT_THAT(order, ElementsAre("z.bundle", "a.bundle"));
  EXPECT_EQ(read->allGroups, config.allGroups);
  EXPECT_FALSE(read->groupsInStreaming);  // written as null, read as no list
  EXPECT_TRUE(read->IsExistGroup("forest"));
  EXPECT_FALSE(read->IsExistGroup("Forest"));
}

TEST(AssetBundleConfigTest, MissingAndNullMembersKeepEmptyValuesAndVersionIsDerived) {
  auto read = AssetBundleConfig::FromJson(
      R"({"appVersion": "2.0", "resVersion": 5, "version": "9.9.9", "groupsInStreaming": null, "extra": [1]})");
  ASSERT_TRUE(read);
  EXPECT_FALSE(read->forceCompareAssets);
  EXPECT_FALSE(read->groupsInStreaming);
  EXPECT_FALSE(read->allGroups);
  // Without a group list no group exists, not even "c".
  EXPECT_FALSE(read->IsExistGroup("c"));
  EXPECT_TRUE(read->bundles.empty());
  // Built from "2.0" and 5; the "9.9.9" in the document is ignored.
  EXPECT_EQ(read->version(), "2.0.5");
  read->resVersion = 6;
  EXPECT_EQ(read->version(), "2.0.5");  // fixed at the first read
}

TEST(AssetBundleConfigTest, DocumentsThatCouldMisleadAreUnreadable) {
  const std::string good = AssetBundleNameUtil::BundleNameEncode("a.bundle");
  struct Case {
    std::string document;
    const char* reason;
  };
  // The entries with unusable names carry the matching encoded file name and a good digest, so
  // nothing but the name check can refuse them. The name with a zero byte is given its length of
  // 10, because a plain literal would end at that byte. 2147483648 is one more than a 32-bit
  // signed integer can hold.
  const Case cases[] = {
      {"{", "not a JSON document"},
      {"[]", "expected a JSON object"},
      {Document("../x.bundle", Entry("../x.bundle", AssetBundleNameUtil::BundleNameEncode("../x.bundle"), kDigest)),
       "not a bundle file name"},
      {Document("/x.bundle", Entry("/x.bundle", AssetBundleNameUtil::BundleNameEncode("/x.bundle"), kDigest)),
       "not a bundle file name"},
      {Document("a\\b.bundle", Entry("a\\b.bundle", AssetBundleNameUtil::BundleNameEncode("a\\b.bundle"), kDigest)),
       "not a bundle file name"},
      {Document(std::string("..\0.bundle", 10),
                Entry(std::string("..\0.bundle", 10),
                      AssetBundleNameUtil::BundleNameEncode(std::string("..\0.bundle", 10)), kDigest)),
       "not a bundle file name"},
      {Document("a.txt", Entry("a.txt", AssetBundleNameUtil::BundleNameEncode("a.txt"), kDigest)),
       "not a bundle file name"},
      {Document("a.bundle", Entry("a.bundle", "../../x", kDigest)), "neither the encoded nor the plain bundle name"},
      {Document("a.bundle", Entry("a.bundle", good, "0123456789abcdef0123456789abcdef")),
       "expected 32 upper-case hex digits"},
      {Document("a.bundle", Entry("a.bundle", good, "../../x")), "expected 32 upper-case hex digits"},
      {Document("b.bundle", Entry("a.bundle", good, kDigest)), "differs from its key"},
      {Document("a.bundle", WithSize(Entry("a.bundle", good, kDigest), -1)), "expected a whole number of bytes"},
      {Document("a.bundle", WithSize(Entry("a.bundle", good, kDigest), 1.5)), "expected a whole number of bytes"},
      {Document("a.bundle", nlohmann::json::array()), "expected an object"},
      {R"({"resVersion": 2147483648})", "resVersion: out of range"},
      {R"({"resVersion": "3"})", "resVersion: expected an integer"},
      {R"({"appVersion": 1})", "appVersion: expected a string"},
      {R"({"bundles": []})", "bundles: expected an object"},
      {R"({"forceCompareAssets": "yes"})", "forceCompareAssets: expected a boolean"},
      {R"({"allGroups": ["c", 1]})", "allGroups: expected an array of strings"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(AssetBundleConfig::FromJson(c.document, &error)) << c.document;
    // Comparing the reason proves that the document was refused for its intended defect and not
    // for some other one.
    EXPECT_THAT(error, HasSubstr(c.reason)) << c.document;
  }
  // The same parts, unchanged, are accepted. FromJson may also be called without an error string.
  EXPECT_TRUE(AssetBundleConfig::FromJson(Document("a.bundle", Entry("a.bundle", good, kDigest))));
}

}  // namespace
}  // namespace kestrin::runtime
