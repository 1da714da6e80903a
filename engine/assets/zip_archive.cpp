#include "engine/assets/zip_archive.h"

#include <fcntl.h>
#include <libdeflate.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>

#include "engine/core/type_builder.h"

namespace kestrin::engine {
namespace {

std::unique_ptr<ZipReader> Fail(const std::string& shown, const std::string& reason) {
  throw DataError(shown + ": " + reason);
}

std::atomic<size_t> g_maxEntrySize{ZipReader::kDefaultMaxEntrySize};

// Deflate's largest expansion: 258 bytes from a length code of about two bits.
constexpr zip_uint64_t kMaxDeflateRatio = 1032;

// libdeflate's state is a few KiB, made once per thread that reads.
libdeflate_decompressor* Decompressor() {
  struct Owner {
    libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
    ~Owner() {
      if (decompressor) libdeflate_free_decompressor(decompressor);
    }
  };
  thread_local Owner owner;
  if (!owner.decompressor) throw std::bad_alloc();
  return owner.decompressor;
}

// Copies `length` bytes of entry `index` from `start` into `out`: its stored bytes when
// `packed`, else its content. False with `reason` when they cannot all be read.
bool CopyRange(zip_t* archive, zip_uint64_t index, bool packed, zip_uint64_t start, zip_uint64_t length, char* out,
               std::string& reason) {
  if (length == 0) return true;
  zip_source_t* source = packed ? zip_source_zip(archive, archive, index, ZIP_FL_COMPRESSED, 0, 0)
                                : zip_source_zip(archive, archive, index, 0, start, static_cast<zip_int64_t>(length));
  if (!source) {
    reason = zip_strerror(archive);
    return false;
  }
  if (zip_source_open(source) != 0) {
    reason = zip_error_strerror(zip_source_error(source));
    zip_source_free(source);
    return false;
  }
  zip_uint64_t done = 0;
  while (done < length) {
    zip_int64_t n = zip_source_read(source, out + done, length - done);
    if (n <= 0) break;
    done += static_cast<zip_uint64_t>(n);
  }
  if (done != length) reason = std::string("truncated: ") + zip_error_strerror(zip_source_error(source));
  zip_source_close(source);
  zip_source_free(source);
  return done == length;
}

// 1980-01-01 00:00, the earliest time a zip entry can carry.
constexpr zip_uint16_t kFixedDosTime = 0;
constexpr zip_uint16_t kFixedDosDate = (0 << 9) | (1 << 5) | 1;
constexpr zip_uint32_t kRegularFileMode = 0100644;

}  // namespace

// The file's bytes, mapped read-only; the descriptor is closed once the mapping exists.
class ZipReader::Mapping {
 public:
  // Null with `error` set when the file cannot be mapped.
  static std::unique_ptr<Mapping> Of(const std::filesystem::path& file, std::string& error) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      error = std::string("cannot be read (") + std::strerror(errno) + ")";
      return nullptr;
    }
    struct stat info {};
    void* address = MAP_FAILED;
    if (::fstat(fd, &info) != 0) {
      error = std::string("cannot be read (") + std::strerror(errno) + ")";
    } else if (info.st_size <= 0) {
      error = "not a readable zip archive (empty file)";
    } else {
      address = ::mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (address == MAP_FAILED) error = std::string("cannot be read (") + std::strerror(errno) + ")";
    }
    ::close(fd);
    if (address == MAP_FAILED) return nullptr;
    return std::unique_ptr<Mapping>(new Mapping(address, static_cast<size_t>(info.st_size)));
  }
  ~Mapping() { ::munmap(address_, size_); }
  Mapping(const Mapping&) = delete;
  Mapping& operator=(const Mapping&) = delete;
  std::string_view bytes() const { return {static_cast<const char*>(address_), size_}; }

 private:
  Mapping(void* address, size_t size) : address_(address), size_(size) {}
  void* address_;
  size_t size_;
};

ZipReader::ZipReader(std::string shown, std::string bytes, std::unique_ptr<Mapping> mapping)
    : shown_(std::move(shown)), bytes_(std::move(bytes)), mapping_(std::move(mapping)) {
  data_ = mapping_ ? mapping_->bytes() : std::string_view(bytes_);
}

ZipReader::~ZipReader() {
  if (archive_) zip_discard(archive_);
}

void ZipReader::OpenArchive() {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(data_.data(), data_.size(), 0, &error);
  zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
  if (!archive) {
    std::string reason = zip_error_strerror(&error);
    zip_error_fini(&error);
    if (source) zip_source_free(source);
    throw DataError(shown_ + ": not a readable zip archive (" + reason + ")");
  }
  zip_error_fini(&error);
  archive_ = archive;
  zip_int64_t count = zip_get_num_entries(archive_, 0);
  verified_ = std::make_unique<std::atomic<bool>[]>(static_cast<size_t>(std::max<zip_int64_t>(count, 0)));
}

std::unique_ptr<ZipReader> ZipReader::Open(const std::filesystem::path& file, const std::string& shownName) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return Fail(shownName, "no such file");
  std::string error;
  std::unique_ptr<Mapping> mapping = Mapping::Of(file, error);
  if (!mapping) return Fail(shownName, error);
  auto reader = std::unique_ptr<ZipReader>(new ZipReader(shownName, {}, std::move(mapping)));
  reader->OpenArchive();
  return reader;
}

std::unique_ptr<ZipReader> ZipReader::OpenBytes(std::string bytes, const std::string& shownName) {
  // The reader owns `bytes`; the source only borrows them, so build the reader first.
  auto reader = std::unique_ptr<ZipReader>(new ZipReader(shownName, std::move(bytes), nullptr));
  reader->OpenArchive();
  return reader;
}

bool ZipReader::Has(const std::string& entry) const {
  std::lock_guard lock(mutex_);
  return zip_name_locate(archive_, entry.c_str(), ZIP_FL_ENC_RAW) >= 0;
}

size_t ZipReader::MaxEntrySize() { return g_maxEntrySize.load(std::memory_order_relaxed); }
void ZipReader::SetMaxEntrySize(size_t bytes) { g_maxEntrySize.store(bytes, std::memory_order_relaxed); }

// The entry's stored bytes are copied out under the lock, as libzip wants; inflating and
// the checksum need no lock. Only the checksum's first pass is skipped later: the bytes
// come from a mapping of a file that is never rewritten in place, or from memory.
std::string ZipReader::Read(const std::string& entry) const {
  auto fail = [&](const std::string& reason) -> std::string { throw DataError(shown_ + ": " + entry + ": " + reason); };
  zip_stat_t stat;
  zip_uint64_t index = 0;
  std::string bytes;   // the entry's content
  std::string packed;  // its deflated form
  {
    std::lock_guard lock(mutex_);
    zip_int64_t found = zip_name_locate(archive_, entry.c_str(), ZIP_FL_ENC_RAW);
    if (found < 0) return fail("no such entry");
    index = static_cast<zip_uint64_t>(found);
    zip_stat_init(&stat);
    if (zip_stat_index(archive_, index, 0, &stat) != 0)
      return fail("damaged entry (" + std::string(zip_strerror(archive_)) + ")");
    constexpr zip_uint64_t kNeeded =
        ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC | ZIP_STAT_ENCRYPTION_METHOD;
    if ((stat.valid & kNeeded) != kNeeded) return fail("damaged entry (incomplete header)");
    if (stat.encryption_method != ZIP_EM_NONE) return fail("damaged entry (encrypted)");
    if (stat.comp_method != ZIP_CM_STORE && stat.comp_method != ZIP_CM_DEFLATE)
      return fail("damaged entry (unknown compression)");
    if (stat.size > MaxEntrySize())
      return fail("damaged entry (declares " + std::to_string(stat.size) + " bytes, more than the bound of " +
                  std::to_string(MaxEntrySize()) + ")");
    if (stat.comp_size > data_.size()) return fail("damaged entry (larger than its archive)");
    const bool deflated = stat.comp_method == ZIP_CM_DEFLATE;
    // Deflate cannot expand data by more than 1032 to 1.
    if (deflated ? stat.size / kMaxDeflateRatio > stat.comp_size : stat.size != stat.comp_size)
      return fail("damaged entry (size does not match its header)");
    std::string& target = deflated ? packed : bytes;
    target.resize(stat.comp_size);
    std::string reason;
    // libzip checks the checksum of every whole read of a stored entry, which this reader
    // does once itself: a stored entry is copied as two parts, which libzip leaves alone.
    bool copied = deflated || stat.size < 2
                      ? CopyRange(archive_, index, deflated, 0, stat.comp_size, target.data(), reason)
                      : CopyRange(archive_, index, false, 0, 1, target.data(), reason) &&
                            CopyRange(archive_, index, false, 1, stat.size - 1, target.data() + 1, reason);
    if (!copied) return fail("damaged entry (" + reason + ")");
  }
  if (stat.comp_method == ZIP_CM_DEFLATE) {
    bytes.resize(stat.size);
    libdeflate_result result = libdeflate_deflate_decompress(Decompressor(), packed.data(), packed.size(), bytes.data(),
                                                             bytes.size(), nullptr);
    if (result == LIBDEFLATE_INSUFFICIENT_SPACE) return fail("damaged entry (inflates past its declared size)");
    if (result == LIBDEFLATE_SHORT_OUTPUT) return fail("damaged entry (inflates short of its declared size)");
    if (result != LIBDEFLATE_SUCCESS) return fail("damaged entry (bad compressed data)");
  }
  std::atomic<bool>& verified = verified_[index];
  if (!verified.load(std::memory_order_acquire)) {
    if (libdeflate_crc32(0, bytes.data(), bytes.size()) != stat.crc) return fail("damaged entry (bad checksum)");
    verified.store(true, std::memory_order_release);
  }
  return bytes;
}

std::string WriteZip(const std::vector<ZipEntry>& entries) {
  if (entries.empty()) throw std::runtime_error("a zip archive needs at least one entry");
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!target) throw std::runtime_error(zip_error_strerror(&error));
  zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
  if (!archive) {
    std::string reason = zip_error_strerror(&error);
    zip_source_free(target);
    throw std::runtime_error(reason);
  }
  zip_source_keep(target);
  auto fail = [&](const std::string& what) {
    std::string reason = what + ": " + zip_strerror(archive);
    zip_discard(archive);
    zip_source_free(target);
    throw std::runtime_error(reason);
  };
  for (const ZipEntry& entry : entries) {
    zip_source_t* source = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
    if (!source) fail(entry.name);
    zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(source);
      fail(entry.name);
    }
    auto i = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(archive, i, entry.compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0) != 0 ||
        zip_file_set_dostime(archive, i, kFixedDosTime, kFixedDosDate, 0) != 0 ||
        zip_file_set_external_attributes(archive, i, 0, ZIP_OPSYS_UNIX, kRegularFileMode << 16) != 0)
      fail(entry.name);
  }
  if (zip_close(archive) != 0) fail("closing the archive");

  std::string bytes;
  if (zip_source_open(target) != 0) {
    zip_source_free(target);
    throw std::runtime_error("cannot read the written archive");
  }
  char buffer[64 * 1024];
  for (zip_int64_t n; (n = zip_source_read(target, buffer, sizeof buffer)) > 0;)
    bytes.append(buffer, static_cast<size_t>(n));
  zip_source_close(target);
  zip_source_free(target);
  return bytes;
}

}  // namespace kestrin::engine
