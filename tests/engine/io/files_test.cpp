/*
 * Checks file writes and copies that replace their target through a temporary file and a rename,
 * along with reading, flushing and clearing up leftovers. Most tests write in a temporary folder,
 * then look at three things: the returned result, the error text, and which names and bytes are on
 * disk. Failures are brought about by a fault hook that is asked about the target path and can
 * stop the work at different stages. What must hold differs by stage: before the rename the old
 * content stays, after it the new content is already in place.
 */
#include "engine/io/files.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tests/support/temp_folder.h"

namespace kestrin::engine {
namespace {

class WriteFileAtomicTest : public ::testing::Test {
 protected:
  // The fault is kept outside the fixture, and the predicates set below capture locals of the test
  // by reference. Clearing it keeps a later test from calling one whose captures are gone.
  ~WriteFileAtomicTest() override { files::SetWriteFaultForTests(nullptr); }

  static std::vector<std::string> Names(const std::filesystem::path& folder) { return testing::FileNames(folder); }

  testing::TempFolder folder_;
};

TEST_F(WriteFileAtomicTest, CreatesMissingFoldersAndWritesEveryByte) {
  std::filesystem::path file = folder_.path() / "a" / "b" / "data.bin";
  // The length is given because the text contains a zero byte, at which a plain C string would
  // end: 4 + 1 + 4 + 1 = 10.
  const std::string bytes("zero\0byte\xff", 10);
  std::string error = "untouched";
  ASSERT_TRUE(files::WriteFileAtomic(file, bytes, &error));
  EXPECT_EQ(files::ReadFile(file), bytes);
  // Success leaves the caller's error text alone, so callers must go by the result and not by
  // whether the text is empty.
  EXPECT_EQ(error, "untouched");
  // Writing fewer bytes over a longer file shows that the content is replaced whole, with no old
  // tail left behind.
  ASSERT_TRUE(files::WriteFileAtomic(file, "shorter"));
  EXPECT_EQ(files::ReadFile(file), "shorter");
  EXPECT_EQ(Names(file.parent_path()), std::vector<std::string>{"data.bin"});
}

TEST_F(WriteFileAtomicTest, InjectedFailureKeepsTheOldFileAndLeavesNoTemporaryFile) {
  std::filesystem::path file = folder_.path() / "data.txt";
  ASSERT_TRUE(files::WriteFileAtomic(file, "old"));
  // The predicate compares with the final path, not the temporary one, so a fault can be aimed at
  // a single file.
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
  // Only the start is compared, since the system's reason that follows can differ between
  // platforms.
  EXPECT_EQ(error.rfind("cannot replace " + target.string() + ": ", 0), 0u) << error;
  EXPECT_EQ(Names(folder_.path()), std::vector<std::string>{"taken"});
}

// Stands in for a process that dies between writing the temporary file and renaming it, so unlike
// an ordinary failure nothing is cleaned up.
TEST_F(WriteFileAtomicTest, AKillBeforeTheRenameLeavesTheOldFileAndTheTemporaryFile) {
  std::filesystem::path file = folder_.path() / "data.txt";
  ASSERT_TRUE(files::WriteFileAtomic(file, "old"));
  files::SetWriteFaultForTests([&](const std::filesystem::path& target) { return target == file; },
                               files::WriteFault::kKilledBeforeRename);
  EXPECT_FALSE(files::WriteFileAtomic(file, "new"));
  EXPECT_EQ(files::ReadFile(file), "old");
  std::vector<std::string> names = Names(folder_.path());
  ASSERT_EQ(names.size(), 2u);
  // Index 1 relies on the names being listed in order: "data.txt" sorts before the longer name
  // that begins with it.
  EXPECT_THAT(names[1], ::testing::MatchesRegex("data\\.txt\\.tmp[0-9]+_[0-9]+"));
  EXPECT_EQ(files::ReadFile(folder_.path() / names[1]), "new");
}

// A false result does not mean the old content is still there: here the rename has already
// happened when the flush of the folder fails.
TEST_F(WriteFileAtomicTest, AFolderThatCannotBeFlushedFailsTheWriteAfterTheRename) {
  std::filesystem::path file = folder_.path() / "data.txt";
  files::SetWriteFaultForTests([&](const std::filesystem::path& target) { return target == file; },
                               files::WriteFault::kFolderFlushFails);
  std::string error;
  EXPECT_FALSE(files::WriteFileAtomic(file, "new", &error));
  EXPECT_EQ(error, "cannot flush the folder of " + file.string() + ": " + std::strerror(EIO));
  EXPECT_EQ(files::ReadFile(file), "new");  // in place, only not yet certain to survive a power loss
}

// A leftover is named after its target, then ".tmp", a process id, "_" and a number. It goes only
// if the target is one the predicate accepts and the process is this one or no longer runs. The
// parent process stands for another process that is still alive.
TEST_F(WriteFileAtomicTest, OnlyStaleTemporaryFilesOfOwnedFilesAreRemoved) {
  const std::string self = std::to_string(::getpid());
  const std::string running = std::to_string(::getppid());
  const std::string gone = "999999999";  // beyond any system's highest pid
  struct Case {
    std::string name;
    bool removed;
  };
  const Case cases[] = {
      {"data.txt.tmp" + self + "_3", true},
      {"data.txt.tmp" + gone + "_0", true},
      {"data.txt.tmp" + running + "_0", false},  // its save may still be under way
      {"other.txt.tmp" + self + "_0", false},    // not a file of this owner
      {"data.txt.tmp" + self, false},
      {"data.txt.tmpx_1", false},
      {"data.txt.tmp_1", false},
      {"data.txt", false},
  };
  for (const Case& c : cases) testing::WriteFile(folder_.path() / c.name, "x");
  // The names of this folder and this link have the same form as the first case, which is removed,
  // so it is their kind alone that keeps them.
  std::filesystem::create_directory(folder_.path() / ("data.txt.tmp" + self + "_8"));
  std::filesystem::create_symlink(folder_.path() / "data.txt", folder_.path() / ("data.txt.tmp" + self + "_9"));

  files::RemoveStaleTempFiles(folder_.path(), [](std::string_view target) { return target == "data.txt"; });
  for (const Case& c : cases) EXPECT_EQ(std::filesystem::exists(folder_.path() / c.name), !c.removed) << c.name;
  EXPECT_TRUE(std::filesystem::is_directory(folder_.path() / ("data.txt.tmp" + self + "_8")));
  // is_symlink looks at the link itself; exists would follow it to data.txt.
  EXPECT_TRUE(std::filesystem::is_symlink(folder_.path() / ("data.txt.tmp" + self + "_9")));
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
  // fsync on a pipe fails with EINVAL, which gives a flush error without a faulty disk. The result
  // is the error number, or 0 on success.
  const Case cases[] = {{"a pipe", pipeEnds[1], EINVAL}, {"a file", file, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The call takes over the descriptor, so the test closes only the read end of the pipe itself.
    EXPECT_EQ(files::SyncAndClose(c.fd), c.failure);
    EXPECT_EQ(::fcntl(c.fd, F_GETFD), -1);  // closed
  }
  ::close(pipeEnds[0]);
}

// A missing file gives no value, which callers can tell apart from an empty file's empty string.
TEST_F(WriteFileAtomicTest, ReadFileOfAMissingFileIsNothing) {
  EXPECT_EQ(files::ReadFile(folder_.path() / "missing"), std::nullopt);
}

TEST_F(WriteFileAtomicTest, ReadFileOfSomethingThatCannotBeReadIsNothing) {
  // A folder opens like a file and fails only when read, as a file with a disk error does.
  std::filesystem::create_directories(folder_.path() / "folder");
  EXPECT_EQ(files::ReadFile(folder_.path() / "folder"), std::nullopt);
}

using CopyFileAtomicTest = WriteFileAtomicTest;

// This suite is an alias of the write fixture, so its fault is cleared in the same way after each
// test.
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

// Source and target lie in separate folders, so listing the target's folder shows any temporary
// file without the source in the way.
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
