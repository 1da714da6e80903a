/*
 * Uses a minimal one-byte format to check how the serializer base picks a callback by version and
 * guards its header. Output starts with the three header bytes and the version, and the callback
 * for that version handles the rest. Serialize and Deserialize raise when something is missing,
 * whereas TryGetValue answers false for the same problems.
 */
#include "runtime/core/persist/kestrin_serializer.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrin::runtime {
namespace {

// A one-byte payload format, header "ABC".
class ByteSerializer : public KestrinSerializer<int> {
 protected:
  const std::array<uint8_t, 3>& GetHeader() const override {
    // Static, because a reference to it is returned and must outlive the call.
    static constexpr std::array<uint8_t, 3> kHeader = {'A', 'B', 'C'};
    return kHeader;
  }
};

std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const KestrinException& e) {
    return e.what();
  }
  return "(no exception)";
}

TEST(KestrinSerializerTest, WritesTheLatestVersionAndReadsAnyRegisteredOne) {
  ByteSerializer serializer;
  // Version 2 is registered before 0, so writing with 2 shows that the latest version is the
  // highest number and not the last one added.
  for (uint8_t version : {uint8_t{2}, uint8_t{0}}) {
    serializer.RegisterSerializeCallback(version, [version](BinaryWriter& w, const int& data, const std::string&) {
      w.WriteByte(static_cast<uint8_t>(data + version));
      return true;
    });
    serializer.RegisterDeserializeCallback(
        version, [version](BinaryReader& r, const std::string&) { return r.ReadByte() - version; });
  }
  std::string bytes;
  EXPECT_TRUE(serializer.Serialize(bytes, 7, "flag"));
  // Version 2 stores 7 + 2 = 9, and its reader subtracts 2 again. The data below has version 0 and
  // holds a plain 7, so each reader has to be matched to the version byte.
  EXPECT_EQ(bytes, std::string("ABC\x02\x09", 5));
  EXPECT_EQ(serializer.Deserialize(bytes, "flag"), 7);
  EXPECT_EQ(serializer.Deserialize(std::string("ABC\x00\x07", 5), "flag"), 7);
}

TEST(KestrinSerializerTest, ReportsMissingCallbacksAndBadHeaders) {
  ByteSerializer serializer;
  std::string bytes;
  EXPECT_EQ(MessageOf([&] { serializer.Serialize(bytes, 1, ""); }), "无注册过的序列化回调函数。");
  EXPECT_EQ(MessageOf([&] { serializer.RegisterSerializeCallback(0, nullptr); }), "序列化回调函数无效。");
  EXPECT_EQ(MessageOf([&] { serializer.RegisterDeserializeCallback(0, nullptr); }), "Deserialize callback 无效。");
  EXPECT_EQ(MessageOf([&] { serializer.RegisterTryGetValueCallback(0, nullptr); }),
            "尝试从指定流获取指定键的值回调函数无效。");
  serializer.RegisterSerializeCallback(0, [](BinaryWriter&, const int&, const std::string&) { return true; });
  // A version asked for explicitly must exist; there is no fallback to the registered 0.
  EXPECT_EQ(MessageOf([&] { serializer.Serialize(bytes, 1, 5, ""); }), "序列化回调函数'5'不存在。");
  EXPECT_EQ(MessageOf([&] { serializer.Deserialize("ABD\x00", ""); }), "数据头标识无效。");
  EXPECT_EQ(MessageOf([&] { serializer.Deserialize(std::string("ABC\x01", 4), ""); }), "反序列化回调函数'1'不存在。");
  // Two bytes cannot hold the header, which counts as data ending early and not as a wrong mark.
  EXPECT_THROW(serializer.Deserialize("AB", ""), BadDataError);

  std::any value = 3;
  EXPECT_FALSE(serializer.TryGetValue("XYZ\x00", "k", value));
  // Failure also clears the caller's value: the 3 set above is gone.
  EXPECT_FALSE(value.has_value());
  EXPECT_FALSE(serializer.TryGetValue("A", "k", value));
  EXPECT_FALSE(serializer.TryGetValue(std::string("ABC\x00", 4), "k", value));  // no try-get-value callback
}

}  // namespace
}  // namespace kestrin::runtime
