#include "engine/assets/zip_archive.h"

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "engine/core/type_builder.h"

namespace kestrin::engine {
namespace {

std::string ErrorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

std::unique_ptr<ZipReader> Fail(const std::string& shown, const std::string& reason) {
  throw DataError(shown + ": " + reason);
}

// 1980-01-01 00:00, the earliest time a zip entry can carry.
constexpr zip_uint16_t kFixedDosTime = 0;
constexpr zip_uint16_t kFixedDosDate = (0 << 9) | (1 << 5) | 1;
constexpr zip_uint32_t kRegularFileMode = 0100644;

}  // namespace

ZipReader::ZipReader(struct zip* archive, std::string shown, std::string bytes)
    : archive_(archive), shown_(std::move(shown)), bytes_(std::move(bytes)) {}

ZipReader::~ZipReader() {
  if (archive_) zip_discard(archive_);
}

std::unique_ptr<ZipReader> ZipReader::Open(const std::filesystem::path& file, const std::string& shownName) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return Fail(shownName, "no such file");
  int code = 0;
  zip_t* archive = zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (!archive) return Fail(shownName, "not a readable zip archive (" + ErrorText(code) + ")");
  return std::unique_ptr<ZipReader>(new ZipReader(archive, shownName, {}));
}

std::unique_ptr<ZipReader> ZipReader::OpenBytes(std::string bytes, const std::string& shownName) {
  zip_error_t error;
  zip_error_init(&error);
  // The reader owns `bytes`; the source only borrows them, so build the reader first.
  auto reader = std::unique_ptr<ZipReader>(new ZipReader(nullptr, shownName, std::move(bytes)));
  zip_source_t* source = zip_source_buffer_create(reader->bytes_.data(), reader->bytes_.size(), 0, &error);
  zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
  if (!archive) {
    std::string reason = zip_error_strerror(&error);
    zip_error_fini(&error);
    if (source) zip_source_free(source);
    throw DataError(shownName + ": not a readable zip archive (" + reason + ")");
  }
  zip_error_fini(&error);
  reader->archive_ = archive;
  return reader;
}

bool ZipReader::Has(const std::string& entry) const {
  std::lock_guard lock(mutex_);
  return zip_name_locate(archive_, entry.c_str(), ZIP_FL_ENC_RAW) >= 0;
}

std::string ZipReader::Read(const std::string& entry) const {
  std::lock_guard lock(mutex_);
  auto fail = [&](const std::string& reason) -> std::string { throw DataError(shown_ + ": " + entry + ": " + reason); };
  zip_int64_t index = zip_name_locate(archive_, entry.c_str(), ZIP_FL_ENC_RAW);
  if (index < 0) return fail("no such entry");
  zip_stat_t stat;
  if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
    return fail("damaged entry (" + std::string(zip_strerror(archive_)) + ")");
  zip_file_t* file = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
  if (!file) return fail("damaged entry (" + std::string(zip_strerror(archive_)) + ")");
  std::string bytes;
  // A damaged header may claim any size: grow with the data actually read.
  bytes.reserve(static_cast<size_t>(std::min<zip_uint64_t>(stat.size, 16u << 20)));
  char buffer[64 * 1024];
  for (;;) {
    zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
    if (n < 0) {
      std::string reason = zip_file_strerror(file);
      zip_fclose(file);
      return fail("damaged entry (" + reason + ")");
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
    if (bytes.size() > stat.size) break;
  }
  int closed = zip_fclose(file);
  if (closed != 0) return fail("damaged entry (" + ErrorText(closed) + ")");
  if (bytes.size() != stat.size) return fail("damaged entry (size does not match its header)");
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
