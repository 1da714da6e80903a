#include "engine/io/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include "tests/support/temp_folder.h"

namespace kestrin::engine {
namespace {

class WriteFileAtomicTest : public ::testing::Test {
 protected:
  ~WriteFileAtomicTest() override { files::SetWriteFaultForTests(nullptr); }

  // Every file name in the folder, to see that no temporary file is left behind.
  std::vector<std::string> Names(const std::filesystem::path& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  testing::TempFolder folder_;
};

TEST_F(WriteFileAtomicTest, CreatesMissingFoldersAndWritesEveryByte) {
  std::filesystem::path file = folder_.path() / "a" / "b" / "data.bin";
  const std::string bytes("zero\0byte\xff", 10);
  std::string error = "untouched";
  ASSERT_TRUE(files::WriteFileAtomic(file, bytes, &error));
  EXPECT_EQ(files::ReadFile(file), bytes);
  EXPECT_EQ(error, "untouched");
  ASSERT_TRUE(files::WriteFileAtomic(file, "shorter"));
  EXPECT_EQ(files::ReadFile(file), "shorter");
  EXPECT_EQ(Names(file.parent_path()), std::vector<std::string>{"data.bin"});
}

TEST_F(WriteFileAtomicTest, InjectedFailureKeepsTheOldFileAndLeavesNoTemporaryFile) {
  std::filesystem::path file = folder_.path() / "data.txt";
  ASSERT_TRUE(files::WriteFileAtomic(file, "old"));
  files::SetWriteFaultForTests([&](const std::filesystem::path& target) { return target == file; });
  std::string error;
  EXPECT_FALSE(files::WriteFileAtomic(file, "new", &error));
  EXPECT_EQ(error, "injected write failure for " + file.string());
  EXPECT_EQ(files::ReadFile(file), "old");
  EXPECT_EQ(Names(folder_.path()), std::vector<std::string>{"data.txt"});
  // Other files are not affected by the fault.
  EXPECT_TRUE(files::WriteFileAtomic(folder_.path() / "other.txt", "x"));
}

TEST_F(WriteFileAtomicTest, FailedRenameReportsWhyAndRemovesTheTemporaryFile) {
  std::filesystem::path target = folder_.path() / "taken";
  std::filesystem::create_directories(target / "inside");  // a non-empty folder cannot be replaced by a file
  std::string error;
  EXPECT_FALSE(files::WriteFileAtomic(target, "bytes", &error));
  EXPECT_EQ(error.rfind("cannot replace " + target.string() + ": ", 0), 0u) << error;
  EXPECT_EQ(Names(folder_.path()), std::vector<std::string>{"taken"});
}

// A pipe cannot be flushed to a disk; a file can. Either way the descriptor is closed.
TEST(SyncAndCloseTest, ClosesAlsoWhenTheFlushFailsAndReportsTheFirstError) {
  testing::TempFolder folder;
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  int file = ::open((folder.path() / "f").c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(file, 0);
  struct Case {
    const char* name;
    int fd;
    int failure;
  };
  const Case cases[] = {{"a pipe", pipeEnds[1], EINVAL}, {"a file", file, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(files::SyncAndClose(c.fd), c.failure);
    EXPECT_EQ(::fcntl(c.fd, F_GETFD), -1);  // closed
  }
  ::close(pipeEnds[0]);
}

TEST_F(WriteFileAtomicTest, ReadFileOfAMissingFileIsNothing) {
  EXPECT_EQ(files::ReadFile(folder_.path() / "missing"), std::nullopt);
}

TEST_F(WriteFileAtomicTest, ReadFileOfSomethingThatCannotBeReadIsNothing) {
  // A folder opens like a file and fails only when read, as a file with a disk error does.
  std::filesystem::create_directories(folder_.path() / "folder");
  EXPECT_EQ(files::ReadFile(folder_.path() / "folder"), std::nullopt);
}

using CopyFileAtomicTest = WriteFileAtomicTest;

TEST_F(CopyFileAtomicTest, ReplacesTheTargetWholeAndKeepsTheSource) {
  std::filesystem::path from = folder_.path() / "download.bin";
  std::filesystem::path to = folder_.path() / "live" / "bundle.bin";
  const std::string bytes(300'000, '\x5a');
  ASSERT_TRUE(files::WriteFileAtomic(from, bytes));
  ASSERT_TRUE(files::WriteFileAtomic(to, "old"));
  std::string error = "untouched";
  ASSERT_TRUE(files::CopyFileAtomic(from, to, &error));
  EXPECT_EQ(error, "untouched");
  EXPECT_EQ(files::ReadFile(to), bytes);
  EXPECT_EQ(files::ReadFile(from), bytes);
  EXPECT_EQ(Names(to.parent_path()), std::vector<std::string>{"bundle.bin"});
  // Removing the source afterwards (the download area goes) leaves the target whole.
  std::filesystem::remove(from);
  EXPECT_EQ(files::ReadFile(to), bytes);
}

TEST_F(CopyFileAtomicTest, AFailureLeavesTheOldTargetAndNoTemporaryFile) {
  std::filesystem::path from = folder_.path() / "src" / "new.bin";
  std::filesystem::path to = folder_.path() / "dst" / "live.bin";
  ASSERT_TRUE(files::WriteFileAtomic(from, "new"));
  ASSERT_TRUE(files::WriteFileAtomic(to, "old"));
  files::SetWriteFaultForTests([&](const std::filesystem::path& target) { return target == to; });
  std::string error;
  EXPECT_FALSE(files::CopyFileAtomic(from, to, &error));
  EXPECT_EQ(error, "injected write failure for " + to.string());
  EXPECT_EQ(files::ReadFile(to), "old");
  EXPECT_EQ(Names(to.parent_path()), std::vector<std::string>{"live.bin"});
  files::SetWriteFaultForTests(nullptr);
  // A missing source is a failure too, and names the source.
  EXPECT_FALSE(files::CopyFileAtomic(folder_.path() / "gone", to, &error));
  EXPECT_NE(error.find("gone"), std::string::npos) << error;
  EXPECT_EQ(files::ReadFile(to), "old");
}

}  // namespace
}  // namespace kestrin::engine
