/*
 * Checks the exact text a progress reporter writes by sending it to a temporary file and reading
 * that back, with the time passed in as an argument so that throttling and speeds don't depend on
 * a real clock.
 */
#include "app/download_progress.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace kestrin::app {
namespace {

// What a DownloadProgress wrote to its stream.
class ProgressOutput {
 public:
  ProgressOutput() : file_(std::tmpfile()) {}
  ~ProgressOutput() { std::fclose(file_); }
  std::FILE* file() { return file_; }
  std::string Text() {
    std::fflush(file_);
    // The stream is shared by writer and reader, so it must be flushed and repositioned before
    // reading may follow writing.
    std::rewind(file_);
    std::string text;
    // An int holds EOF apart from every byte value, which a char could not.
    for (int c; (c = std::fgetc(file_)) != EOF;) text += static_cast<char>(c);
    return text;
  }

 private:
  std::FILE* file_;
};

TEST(DownloadProgressTest, FormatsBytesBundlesAndSpeed) {
  // A megabyte here is 1024 * 1024 bytes, so 5 MB plus 512 KB prints as 5.5.
  EXPECT_EQ(DownloadProgress::Format(5 * 1024 * 1024 + 512 * 1024, 100 * 1024 * 1024, 11, 200, 2.5 * 1024 * 1024),
            "hot update: 5.5 / 100.0 MB, 11 / 200 bundles, 2.5 MB/s");
}

TEST(DownloadProgressTest, ATerminalGetsOneLineRewrittenInPlaceAndEndedOnce) {
  ProgressOutput out;
  DownloadProgress progress(out.file(), true);
  progress.Show(0, 2048 * 1024, 0, 2, false, 10.0);
  progress.Show(512 * 1024, 2048 * 1024, 0, 2, false, 10.05);  // too soon: not redrawn
  progress.Show(1024 * 1024, 2048 * 1024, 1, 2, false, 10.5);
  progress.Show(2048 * 1024, 2048 * 1024, 2, 2, true, 11.0);
  progress.Show(2048 * 1024, 2048 * 1024, 2, 2, true, 12.0);  // finished already
  std::string text = out.Text();
  // Each redraw returns to the line start and erases what is left of the old text; only the
  // finished one adds a newline.
  EXPECT_EQ(text,
            "\rhot update: 0.0 / 2.0 MB, 0 / 2 bundles, 0.0 MB/s\x1b[K"
            "\rhot update: 1.0 / 2.0 MB, 1 / 2 bundles, 2.0 MB/s\x1b[K"
            "\rhot update: 2.0 / 2.0 MB, 2 / 2 bundles, 2.0 MB/s\x1b[K\n");
}

TEST(DownloadProgressTest, OtherOutputGetsPlainLinesAtMostOneASecondAndTheLast) {
  ProgressOutput out;
  DownloadProgress progress(out.file(), false);
  progress.Show(0, 4 * 1024 * 1024, 0, 4, false, 0.0);
  progress.Show(1024 * 1024, 4 * 1024 * 1024, 1, 4, false, 0.5);  // within the second
  progress.Show(2048 * 1024, 4 * 1024 * 1024, 2, 4, false, 1.0);
  progress.Show(2048 * 1024, 4 * 1024 * 1024, 2, 4, false, 2.5);  // no bundle since
  progress.Show(4096 * 1024, 4 * 1024 * 1024, 4, 4, true, 2.6);
  // The last speed is the average since the first call: 4 MB in 2.6 s gives 1.5, where 2 MB in the
  // 1.6 s since the previous line would give 1.3.
  EXPECT_EQ(out.Text(),
            "hot update: 0.0 / 4.0 MB, 0 / 4 bundles, 0.0 MB/s\n"
            "hot update: 2.0 / 4.0 MB, 2 / 4 bundles, 2.0 MB/s\n"
            "hot update: 4.0 / 4.0 MB, 4 / 4 bundles, 1.5 MB/s\n");
}

}  // namespace
}  // namespace kestrin::app
