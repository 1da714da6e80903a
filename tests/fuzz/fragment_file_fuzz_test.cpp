// The fragment-file harness, run on its corpus by the normal test build: it must hold
// its own checks and leave nothing in the temporary folder when its run ends.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/io/files.h"
#include "tests/support/temp_folder.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace kestrin {
namespace {

// As libFuzzer drives a harness: set up once, every input, then the process ends.
[[noreturn]] void RunCorpusAndExit(const std::filesystem::path& temp) {
  ::setenv("TMPDIR", temp.c_str(), 1);
  LLVMFuzzerInitialize(nullptr, nullptr);
  int inputs = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(KESTRIN_FUZZ_CORPUS) / "fragment_file")) {
    std::string bytes = engine::files::ReadFile(entry.path()).value();
    if (LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()) != 0) std::exit(2);
    ++inputs;
  }
  std::exit(inputs > 0 ? 0 : 3);
}

TEST(FragmentFileFuzzTest, TheCorpusPassesAndTheRunLeavesNoFolderBehind) {
  testing::TempFolder temp;
  EXPECT_EXIT(RunCorpusAndExit(temp.path()), ::testing::ExitedWithCode(0), "");
  EXPECT_TRUE(testing::FileNames(temp.path()).empty());
}

}  // namespace
}  // namespace kestrin
