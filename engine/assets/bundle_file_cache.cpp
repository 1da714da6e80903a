/*
 * Opens bundle archives through a list of recently read ones, matched by key and file identity.
 * Open takes the identity first, looks in the list under the lock, reads the archive without it,
 * then locks again to store the result.
 */
#include "engine/assets/bundle_file_cache.h"

#include <sys/stat.h>

#include "engine/core/type_builder.h"

namespace kestrin::engine {

detail::Opened BundleFileCache::Read(const std::filesystem::path& file, const std::string& shown) {
  detail::Opened opened;
  try {
    opened.reader = ZipReader::Open(file, shown);
    opened.index = ReadBundleIndex(opened.reader->Read(kBundleIndexEntry), shown + ": " + kBundleIndexEntry);
    for (const BundleAssetEntry& entry : opened.index.assets)
      if (!opened.reader->Has(entry.entry))
        throw DataError(shown + ": the index names a missing entry '" + entry.entry + "'");
  } catch (const DataError& e) {
    // A null reader is how callers recognise failure; an archive that opened but has a bad index
    // must not keep its reader.
    opened.reader.reset();
    opened.error = e.what();
  }
  return opened;
}

detail::Opened BundleFileCache::Open(const std::filesystem::path& file, const std::string& shown) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return Read(file, shown);
  // Taken before the read: if the file is replaced in between, the stored identity is the old one
  // and the next open reads again.
  Identity identity{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
                    static_cast<int64_t>(info.st_size),
                    static_cast<int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec,
                    static_cast<int64_t>(info.st_ctim.tv_sec) * 1'000'000'000 + info.st_ctim.tv_nsec};
  // A path cannot contain a zero byte, so two different pairs never join into the same key.
  std::string key = file.native() + '\0' + shown;
  {
    std::lock_guard lock(mutex_);
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
      if (it->key != key) continue;
      if (it->identity == identity) {
        kept_.splice(kept_.begin(), kept_, it);
        return detail::Opened{it->reader, it->index, {}};
      }
      kept_.erase(it);
      break;
    }
  }
  // Read outside the lock: opening one bundle does not wait for another.
  detail::Opened opened = Read(file, shown);
  if (!opened.reader) return opened;
  std::lock_guard lock(mutex_);
  // Another thread may have stored the same key while the lock was free; the newer read replaces
  // it.
  std::erase_if(kept_, [&](const Kept& kept) { return kept.key == key; });
  kept_.push_front(Kept{std::move(key), identity, opened.reader, opened.index});
  while (kept_.size() > capacity_) kept_.pop_back();
  return opened;
}

size_t BundleFileCache::size() const {
  std::lock_guard lock(mutex_);
  return kept_.size();
}

}  // namespace kestrin::engine
