#include "engine/io/files.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>
#include <random>

namespace kestrin::engine::files {
namespace {

constexpr std::string_view kTempMark = ".tmp";

std::mutex g_faultMutex;
std::function<bool(const std::filesystem::path&)> g_fault;
WriteFault g_faultKind = WriteFault::kFailBeforeRename;

bool Faulted(const std::filesystem::path& file, WriteFault kind) {
  std::lock_guard lock(g_faultMutex);
  return g_fault && g_faultKind == kind && g_fault(file);
}

std::string TempName(const std::filesystem::path& file) {
  static std::atomic<unsigned> counter{0};
  return file.filename().string() + std::string(kTempMark) + std::to_string(::getpid()) + "_" +
         std::to_string(counter++);
}

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A temporary file of TempName: the name of the file it was to replace, and the writer's pid.
struct TempFile {
  std::string_view target;
  pid_t pid;
};

std::optional<TempFile> ParseTempName(std::string_view name) {
  size_t mark = name.rfind(kTempMark);
  if (mark == std::string_view::npos || mark == 0) return std::nullopt;
  std::string_view numbers = name.substr(mark + kTempMark.size());
  size_t underscore = numbers.find('_');
  if (underscore == std::string_view::npos) return std::nullopt;
  std::string_view pid = numbers.substr(0, underscore);
  if (!AllDigits(pid) || !AllDigits(numbers.substr(underscore + 1)) || pid.size() > 9) return std::nullopt;
  return TempFile{name.substr(0, mark), static_cast<pid_t>(std::stol(std::string(pid)))};
}

bool IsRunning(pid_t pid) { return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM); }

// A rename reaches the disk only with the folder that holds it. Returns errno or 0.
int SyncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int failure = SyncAndClose(fd);
  // Some file systems cannot flush a folder at all; there is nothing more to wait for.
  return failure == EINVAL ? 0 : failure;
}

}  // namespace

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  // The stream's buffer throws a read error rather than setting the stream's state.
  try {
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
  } catch (const std::ios_base::failure&) {
    return std::nullopt;
  }
}

int SyncAndClose(int fd) {
  int failure = ::fsync(fd) == 0 ? 0 : errno;
  if (::close(fd) != 0 && failure == 0) failure = errno;
  return failure;
}

bool WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::filesystem::path temp = file.parent_path() / TempName(file);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("cannot create " + temp.string() + ": " + std::strerror(errno));
  const char* data = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      std::string why = std::strerror(errno);
      ::close(fd);
      std::filesystem::remove(temp, ec);
      return fail("cannot write " + temp.string() + ": " + why);
    }
    data += written;
    left -= static_cast<size_t>(written);
  }
  if (int failure = SyncAndClose(fd); failure != 0) {
    std::filesystem::remove(temp, ec);
    return fail("cannot flush " + temp.string() + ": " + std::strerror(failure));
  }
  if (Faulted(file, WriteFault::kFailBeforeRename)) {
    std::filesystem::remove(temp, ec);
    return fail("injected write failure for " + file.string());
  }
  if (Faulted(file, WriteFault::kKilledBeforeRename)) return fail("injected kill before replacing " + file.string());
  if (::rename(temp.c_str(), file.c_str()) != 0) {
    std::string why = std::strerror(errno);
    std::filesystem::remove(temp, ec);
    return fail("cannot replace " + file.string() + ": " + why);
  }
  int failure = Faulted(file, WriteFault::kFolderFlushFails) ? EIO : SyncFolder(file.parent_path());
  if (failure != 0) return fail("cannot flush the folder of " + file.string() + ": " + std::strerror(failure));
  return true;
}

namespace {

// Copies the bytes of `from` into the new file `temp`, flushed. Returns the reason of a failure, or "".
std::string CopyInto(const std::filesystem::path& from, const std::filesystem::path& temp) {
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return "cannot open " + from.string() + ": " + std::strerror(errno);
  int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) {
    std::string why = std::strerror(errno);
    ::close(in);
    return "cannot create " + temp.string() + ": " + why;
  }
  std::string failure;
  char buffer[1 << 16];
  while (failure.empty()) {
    ssize_t got = ::read(in, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) failure = "cannot read " + from.string() + ": " + std::strerror(errno);
    if (got <= 0) break;
    for (ssize_t done = 0; done < got && failure.empty();) {
      ssize_t written = ::write(out, buffer + done, static_cast<size_t>(got - done));
      if (written < 0 && errno != EINTR) failure = "cannot write " + temp.string() + ": " + std::strerror(errno);
      if (written > 0) done += written;
    }
  }
  ::close(in);
  if (int flushFailure = SyncAndClose(out); flushFailure != 0 && failure.empty())
    failure = "cannot flush " + temp.string() + ": " + std::strerror(flushFailure);
  return failure;
}

}  // namespace

std::string FlushFile(const std::filesystem::path& file) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "cannot open " + file.string() + ": " + std::strerror(errno);
  int failure = SyncAndClose(fd);
  return failure == 0 ? "" : "cannot flush " + file.string() + ": " + std::strerror(failure);
}

namespace {

// Waits until the file's data is written to the device, without the cache flush of an
// fsync: one such barrier per bundle would cost more than the download. The journal
// commit of the rename (or the next fsync, that of the saved configuration) makes it
// durable; the file system writes data before the metadata that names it.
std::string WaitWritten(const std::filesystem::path& file) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "cannot open " + file.string() + ": " + std::strerror(errno);
  constexpr unsigned kWait = SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER;
  std::string failure = ::sync_file_range(fd, 0, 0, kWait) == 0
                            ? ""
                            : "cannot write " + file.string() + " to the disk: " + std::strerror(errno);
  ::close(fd);
  return failure;
}

}  // namespace

void StartFlush(const std::filesystem::path& file) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  ::close(fd);
}

bool CopyFileAtomic(const std::filesystem::path& from, const std::filesystem::path& to, std::string* error) {
  std::error_code ec;
  if (to.has_parent_path()) std::filesystem::create_directories(to.parent_path(), ec);
  std::filesystem::path temp = to.parent_path() / TempName(to);
  // A link costs no copy of a large file; the download it names is never written again.
  std::string failure = ::link(from.c_str(), temp.c_str()) == 0 ? WaitWritten(temp) : CopyInto(from, temp);
  if (failure.empty() && Faulted(to, WriteFault::kFailBeforeRename))
    failure = "injected write failure for " + to.string();
  if (failure.empty() && Faulted(to, WriteFault::kKilledBeforeRename)) {
    if (error) *error = "injected kill before replacing " + to.string();
    return false;
  }
  if (failure.empty() && ::rename(temp.c_str(), to.c_str()) != 0)
    failure = "cannot replace " + to.string() + ": " + std::strerror(errno);
  if (failure.empty()) return true;
  std::filesystem::remove(temp, ec);
  if (error) *error = failure;
  return false;
}

void RemoveStaleTempFiles(const std::filesystem::path& folder, const std::function<bool(std::string_view)>& owned) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    std::optional<TempFile> temp = ParseTempName(name);
    if (!temp || !owned(temp->target) || (temp->pid != ::getpid() && IsRunning(temp->pid))) continue;
    // WriteFileAtomic makes plain files only; a link or folder of that name is someone else's.
    std::error_code kind;
    if (std::filesystem::is_regular_file(it->symlink_status(kind))) std::filesystem::remove(it->path(), kind);
  }
}

void SetWriteFaultForTests(std::function<bool(const std::filesystem::path&)> fault, WriteFault kind) {
  std::lock_guard lock(g_faultMutex);
  g_fault = std::move(fault);
  g_faultKind = kind;
}

std::string ToGenericString(const std::filesystem::path& path) { return path.generic_string(); }

}  // namespace kestrin::engine::files
