#pragma once
// Whole-file reads for the bundle configurations: a local or packaged file, or a remote
// address over the engine's HTTP client. The awaiter resumes on the main thread in a
// later pass, never inside the call. Transport problems never throw: the result is null.

#include <optional>
#include <string>

#include "engine/core/task.h"

namespace kestrin::runtime {

class FileDownloader {
 public:
  FileDownloader() = delete;

  // The text at `url`: with `fromLocal` a path or "file://" address read from disk (an
  // empty file gives ""), otherwise a GET whose time-out is `timeout` seconds (60 when
  // `timeout` <= 0) and whose successful body is the text. Null when the read failed.
  static engine::Task<std::optional<std::string>> DownloadTextAsync(std::string url, int timeout, bool fromLocal);
  // The same read as bytes.
  static engine::Task<std::optional<std::string>> DownloadBytesAsync(std::string url, int timeout, bool fromLocal);
};

}  // namespace kestrin::runtime
