#pragma once
// Zip archives over libzip: a reader whose entries may be read from any thread (one read
// at a time), and a writer whose output depends only on the entries it is given.

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct zip;

namespace kestrin::engine {

class ZipReader {
 public:
  // Opens `file`; DataError "<shownName>: <reason>" when it is missing or not a readable
  // zip archive.
  static std::unique_ptr<ZipReader> Open(const std::filesystem::path& file, const std::string& shownName);
  // The same over bytes held in memory (the archive keeps its own copy).
  static std::unique_ptr<ZipReader> OpenBytes(std::string bytes, const std::string& shownName);
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  const std::string& shownName() const { return shown_; }
  bool Has(const std::string& entry) const;
  // The entry's bytes; DataError "<shownName>: <entry>: <reason>" for a missing entry or
  // one whose data is damaged (bad checksum, truncated, unknown compression).
  std::string Read(const std::string& entry) const;

 private:
  ZipReader(struct zip* archive, std::string shown, std::string bytes);

  mutable std::mutex mutex_;  // libzip allows one thread at a time per archive
  struct zip* archive_;
  std::string shown_;
  std::string bytes_;  // backing store of OpenBytes
};

struct ZipEntry {
  std::string name;
  std::string bytes;
  bool compress = true;  // deflate; stored as is otherwise
};

// The bytes of a zip archive holding `entries` in the given order. Every entry gets the
// same time stamp and attributes, so equal entries give equal bytes. Throws
// std::runtime_error when libzip refuses (a duplicate entry name, for one).
std::string WriteZip(const std::vector<ZipEntry>& entries);

}  // namespace kestrin::engine
