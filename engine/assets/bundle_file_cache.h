#pragma once
// Bundle archives with their index, kept after their bundle closes so that opening the
// same file again reads nothing. An entry is used only while the file's size, modification
// and change times, inode and device are those it was read with, one stat per open: a
// bundle replaced by renaming over it is read afresh, and whoever replaces it need not
// know of the cache. Readers hold no descriptors (zip_archive.h); the cache keeps at most
// `capacity` archives, the least recently opened going first (an open bundle keeps its
// own). Any thread.

#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <mutex>
#include <string>

#include "engine/assets/bundle_jobs.h"

namespace kestrin::engine {

class BundleFileCache {
 public:
  explicit BundleFileCache(size_t capacity = 32) : capacity_(capacity) {}
  BundleFileCache(const BundleFileCache&) = delete;
  BundleFileCache& operator=(const BundleFileCache&) = delete;

  // The archive of `file` and its index, checked to name only entries the archive holds;
  // `shown` names the file in messages. On failure the result has no reader and its error
  // says why ("<shown>: <reason>"); failures are not kept.
  detail::Opened Open(const std::filesystem::path& file, const std::string& shown);

  // Archives kept (tests).
  size_t size() const;

 private:
  struct Identity {
    uint64_t device = 0, inode = 0;
    int64_t size = 0;
    int64_t modified = 0, changed = 0;  // ns
    friend bool operator==(const Identity&, const Identity&) = default;
  };
  struct Kept {
    std::string key;
    Identity identity;
    std::shared_ptr<ZipReader> reader;
    BundleIndex index;
  };

  static detail::Opened Read(const std::filesystem::path& file, const std::string& shown);

  const size_t capacity_;
  mutable std::mutex mutex_;
  std::list<Kept> kept_;  // most recently used first
};

}  // namespace kestrin::engine
