/*
 * Checks the binary encoding under the saved data, byte by byte and in both directions: integers
 * in groups of seven bits, length-prefixed strings, and short strings masked with a key. Writers
 * append to a string, and readers take the same bytes back. Much of it concerns input that must be
 * refused, such as values with too many groups, data that ends early, and lengths larger than what
 * is left.
 */
#include "runtime/core/persist/kestrin_binary_extension.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "runtime/core/kestrin_exception.h"

namespace kestrin::runtime {
namespace {

using E = KestrinBinaryExtension;

std::string Encoded32(uint32_t value) {
  std::string bytes;
  BinaryWriter writer(bytes);
  E::Write7BitEncodedUInt32(writer, value);
  return bytes;
}

TEST(SevenBitIntTest, EncodesLeastSignificantGroupFirst) {
  struct Case {
    uint32_t value;
    std::string bytes;
  };
  // Each byte holds seven bits and its high bit says whether another follows. 0x7F just fits in
  // one byte and 0x80 needs two. 0xFFFFFFFF fills four groups with 28 bits and leaves four bits,
  // 0x0F, for the fifth.
  const Case cases[] = {
      {0, std::string("\x00", 1)},          {0x7F, "\x7F"}, {0x80, "\x80\x01"}, {300, "\xAC\x02"},
      {0xFFFFFFFF, "\xFF\xFF\xFF\xFF\x0F"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Encoded32(c.value), c.bytes) << c.value;
    std::string bytes = c.bytes;
    BinaryReader reader(bytes);
    EXPECT_EQ(E::Read7BitEncodedUInt32(reader), c.value);
    // The reader must stop exactly at the last group, or the next field would be read from the
    // wrong place.
    EXPECT_EQ(reader.Remaining(), 0u);
  }
}

TEST(SevenBitIntTest, NegativeValuesTakeTheirUnsignedForm) {
  std::string bytes;
  BinaryWriter writer(bytes);
  E::Write7BitEncodedInt32(writer, -1);
  EXPECT_EQ(bytes, "\xFF\xFF\xFF\xFF\x0F");
  E::Write7BitEncodedInt64(writer, std::numeric_limits<int64_t>::min());
  // The smallest int64_t has only bit 63 set. Nine groups cover bits 0 to 62, so a tenth is needed
  // for that one bit. The first five bytes are the -1 written before it.
  EXPECT_EQ(bytes.size(), 5u + 10u);
  BinaryReader reader(bytes);
  EXPECT_EQ(E::Read7BitEncodedInt32(reader), -1);
  EXPECT_EQ(E::Read7BitEncodedInt64(reader), std::numeric_limits<int64_t>::min());
}

TEST(SevenBitIntTest, TooManyGroupsAreRefused) {
  struct Case {
    const char* name;
    std::string bytes;
    bool wide;
  };
  // 32 bits need at most five groups and 64 bits at most ten. A continue bit on the last allowed
  // byte is an error, even when more data follows.
  const Case cases[] = {
      {"fifth byte continues", "\x80\x80\x80\x80\x80\x01", false},
      {"tenth byte continues", std::string(10, '\x80') + "\x01", true},
  };
  for (const Case& c : cases) {
    BinaryReader reader(c.bytes);
    try {
      if (c.wide)
        E::Read7BitEncodedUInt64(reader);
      else
        E::Read7BitEncodedUInt32(reader);
      ADD_FAILURE() << c.name;
    } catch (const KestrinException& e) {
      EXPECT_STREQ(e.what(), "7 bit encoded int 无效。") << c.name;
    }
  }
}

TEST(SevenBitIntTest, DataEndingMidValueIsBadData) {
  // Both bytes announce another one, and then the data ends.
  std::string bytes = "\x80\x80";
  BinaryReader reader(bytes);
  EXPECT_THROW(E::Read7BitEncodedUInt32(reader), BadDataError);
}

TEST(BinaryReaderTest, StringLengthPastTheEndIsRefusedBeforeAllocating) {
  // The lengths claim 5, 2147483647 and -1 bytes while three are there. The length has to be
  // compared with the remaining data first, or the second case would ask for about 2 GB.
  for (std::string bytes : {std::string("\x05"
                                        "abc"),
                            std::string("\xFF\xFF\xFF\xFF\x07"
                                        "abc"),
                            std::string("\xFF\xFF\xFF\xFF\x0F"
                                        "abc")}) {
    BinaryReader reader(bytes);
    EXPECT_THROW(reader.ReadString(), BadDataError);
  }
}

TEST(EncryptedStringTest, EmptyAndNullWriteOneZeroByteAndReadAsNull) {
  const std::vector<uint8_t> key = {1, 2, 3};
  // Null and "" share one encoding, so an empty string does not survive the round trip: it comes
  // back as null.
  for (const std::optional<std::string>& value : {std::optional<std::string>(), std::optional<std::string>("")}) {
    std::string bytes;
    BinaryWriter writer(bytes);
    E::WriteEncryptedString(writer, value, key);
    EXPECT_EQ(bytes, std::string(1, '\0'));
    BinaryReader reader(bytes);
    EXPECT_EQ(E::ReadEncryptedString(reader, key), std::nullopt);
  }
}

TEST(EncryptedStringTest, MasksUpTo255BytesAndRefuses256) {
  const std::vector<uint8_t> key = {0x5A, 0x00, 0xFF};
  // 255 is the most that the single length byte can express.
  std::string text(255, 'x');
  text[0] = 'a';
  std::string bytes;
  BinaryWriter writer(bytes);
  E::WriteEncryptedString(writer, text, key);
  ASSERT_EQ(bytes.size(), 256u);
  // The length byte is stored unmasked, and the key starts with the first text byte after it. So
  // bytes[3] is the third character and meets the third key byte, 0xFF.
  EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 255);
  EXPECT_EQ(static_cast<uint8_t>(bytes[1]), 'a' ^ 0x5A);
  EXPECT_EQ(static_cast<uint8_t>(bytes[3]), 'x' ^ 0xFF);
  BinaryReader reader(bytes);
  EXPECT_EQ(E::ReadEncryptedString(reader, key), text);

  std::string tooLong(256, 'y');
  std::string untouched;
  BinaryWriter other(untouched);
  try {
    E::WriteEncryptedString(other, tooLong, key);
    ADD_FAILURE();
  } catch (const KestrinException& e) {
    EXPECT_EQ(std::string(e.what()), "String '" + tooLong + "' is too long.");
  }
  // The length is checked before anything is written, so a refused string leaves no partial
  // output.
  EXPECT_TRUE(untouched.empty());
}

TEST(EncryptedStringTest, ShortDataIsBadData) {
  // Claims four bytes and supplies two.
  std::string bytes =
      "\x04"
      "ab";
  BinaryReader reader(bytes);
  EXPECT_THROW(E::ReadEncryptedString(reader, {1}), BadDataError);
}

}  // namespace
}  // namespace kestrin::runtime
