#include "runtime/core/crypto/md5_helper.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "tests/runtime/core/crypto/crypto_test_support.h"
#include "tests/support/temp_folder.h"

namespace kestrin::runtime {
namespace {

using engine::LogChannel;

// RFC 1321, appendix A.5, in upper case.
struct Md5Case {
  const char* input;
  const char* digest;
};
const Md5Case kRfc1321[] = {
    {"", "D41D8CD98F00B204E9800998ECF8427E"},
    {"a", "0CC175B9C0F1B6A831C399E269772661"},
    {"abc", "900150983CD24FB0D6963F7D28E17F72"},
    {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
    {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57EDF4A22BE3C955AC49DA2E2107B67A"},
};

class Rfc1321 : public ::testing::TestWithParam<Md5Case> {};

TEST_P(Rfc1321, TextBytesAndFileGiveTheSameDigest) {
  const Md5Case& c = GetParam();
  testing::TempFolder folder;
  EXPECT_EQ(MD5Helper::GetMD5HashFromString(c.input), c.digest);
  EXPECT_EQ(MD5Helper::GetMD5HashFromBytes(testing::Bytes(c.input)), c.digest);
  EXPECT_EQ(MD5Helper::FileMD5(folder.Write("f.bin", c.input)), c.digest);
}

INSTANTIATE_TEST_SUITE_P(Vectors, Rfc1321, ::testing::ValuesIn(kRfc1321));

TEST(MD5HelperString, EachNonAsciiCharacterHashesAsAQuestionMark) {
  EXPECT_EQ(MD5Helper::GetMD5HashFromString("caf\xC3\xA9!"), MD5Helper::GetMD5HashFromString("caf?!"));
  EXPECT_EQ(MD5Helper::GetMD5HashFromString("\xE4\xB8\x96\xE7\x95\x8C"), MD5Helper::GetMD5HashFromString("??"));
  // A character beyond the 16-bit range is one character, not two.
  EXPECT_EQ(MD5Helper::GetMD5HashFromString("a\xF0\x9F\x98\x80"
                                            "b"),
            MD5Helper::GetMD5HashFromString("a?b"));
  EXPECT_EQ(MD5Helper::GetMD5HashFromString("a\xFF"
                                            "b"),
            MD5Helper::GetMD5HashFromString("a?b"));
}

TEST(MD5HelperFile, AMissingFileGivesEmptyTextWithoutAnError) {
  testing::TempFolder folder;
  engine::LogCapture log;
  EXPECT_EQ(MD5Helper::FileMD5(folder.path() / "absent.bin"), "");
  EXPECT_EQ(MD5Helper::FileMD5(folder.path() / "absent" / "deeper.bin"), "");
  EXPECT_TRUE(log.Texts(LogChannel::Error).empty());
}

TEST(MD5HelperFile, AnUnreadableFileGivesEmptyTextAndAnEngineError) {
  testing::TempFolder folder;
  engine::LogCapture log;
  EXPECT_EQ(MD5Helper::FileMD5(folder.path()), "");  // a folder opens but cannot be read
  EXPECT_TRUE(log.Contains(LogChannel::Error, "FileMD5"));
}

TEST(MD5HelperFile, ALargeFileIsHashedAcrossReadPieces) {
  testing::TempFolder folder;
  std::string content(3 * (1 << 20) + 123, '\0');
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 131 + (i >> 12));
  EXPECT_EQ(MD5Helper::FileMD5(folder.Write("big.bin", content)),
            MD5Helper::GetMD5HashFromBytes(testing::Bytes(content)));
}

}  // namespace
}  // namespace kestrin::runtime
