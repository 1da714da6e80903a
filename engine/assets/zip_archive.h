#pragma once
// Zip archives over libzip: a reader whose entries may be read from any thread, and a
// writer whose output depends only on the entries it is given.

#include <atomic>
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
  // zip archive. The file is mapped and its descriptor closed at once, so open readers
  // hold no descriptors; the file must be replaced by renaming over it, never rewritten
  // in place, while a reader of it lives.
  static std::unique_ptr<ZipReader> Open(const std::filesystem::path& file, const std::string& shownName);
  // The same over bytes held in memory (the archive keeps its own copy).
  static std::unique_ptr<ZipReader> OpenBytes(std::string bytes, const std::string& shownName);
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  const std::string& shownName() const { return shown_; }
  bool Has(const std::string& entry) const;
  // The entry's bytes; DataError "<shownName>: <entry>: <reason>" for a missing entry or
  // one whose data is damaged (bad checksum, truncated, unknown compression, encrypted),
  // and for one whose declared size passes MaxEntrySize or whose data inflate to more or
  // fewer bytes than it declares: nothing larger than the declared size is ever made.
  // The checksum is checked on an entry's first read from this reader; later reads rely
  // on it.
  std::string Read(const std::string& entry) const;

  // The largest entry any reader reads; 256 MiB unless set. Any thread.
  static constexpr size_t kDefaultMaxEntrySize = size_t{256} << 20;
  static size_t MaxEntrySize();
  static void SetMaxEntrySize(size_t bytes);

 private:
  class Mapping;
  ZipReader(std::string shown, std::string bytes, std::unique_ptr<Mapping> mapping);
  // Opens the archive over `data_`.
  void OpenArchive();

  mutable std::mutex mutex_;  // libzip allows one thread at a time per archive
  struct zip* archive_ = nullptr;
  std::string shown_;
  std::string bytes_;                 // backing store of OpenBytes
  std::unique_ptr<Mapping> mapping_;  // backing store of Open
  std::string_view data_;             // the archive's bytes, from either
  // One flag per entry: its checksum matched on an earlier read.
  std::unique_ptr<std::atomic<bool>[]> verified_;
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
