/*
 * Helps tests meet file permission errors and paths longer than PATH_MAX, whatever rights the
 * process has. EnforcedPermissions drops the calling thread's capabilities to bypass file modes
 * and puts them back when destroyed, so both ends must run on the same thread. The folder
 * functions work relative to open descriptors, because the kernel refuses an overlong path but
 * accepts its parts one at a time.
 */
#include "tests/support/file_access.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <stdexcept>
#include <string>

namespace kestrin::testing {
namespace {

// The capability calls of the kernel act on one thread; libc's wrappers would act on all.
bool CapGet(__user_cap_data_struct (&data)[2]) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  return ::syscall(SYS_capget, &header, data) == 0;
}

bool CapSet(__user_cap_data_struct (&data)[2]) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  return ::syscall(SYS_capset, &header, data) == 0;
}

// Unlinks everything inside the open folder `fd`, which it closes.
void RemoveInside(int fd) {
  // From here the stream owns `fd`, and closedir closes it; only a failed fdopendir leaves that to
  // this function.
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    ::close(fd);
    return;
  }
  while (dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    // Without AT_REMOVEDIR this removes files and symbolic links but fails on folders, which go on
    // to the recursion below.
    if (::unlinkat(fd, name.c_str(), 0) == 0) continue;
    int child = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (child >= 0) RemoveInside(child);
    ::unlinkat(fd, name.c_str(), AT_REMOVEDIR);
    ::rewinddir(dir);
  }
  ::closedir(dir);
}

}  // namespace

EnforcedPermissions::EnforcedPermissions() {
  __user_cap_data_struct data[2];
  if (!CapGet(data)) return;
  for (int i = 0; i < 2; ++i) saved_[i] = data[i].effective;
  // Only the effective set changes. The permitted set keeps both bits, which is what lets the
  // destructor raise them again.
  for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) data[CAP_TO_INDEX(cap)].effective &= ~CAP_TO_MASK(cap);
  if (!CapSet(data)) throw std::runtime_error("cannot drop the file access capabilities");
}

EnforcedPermissions::~EnforcedPermissions() {
  __user_cap_data_struct data[2];
  if (!CapGet(data)) return;
  for (int i = 0; i < 2; ++i) data[i].effective = saved_[i];
  CapSet(data);
}

std::filesystem::path MakeFoldersBeyondThePathLimit(const std::filesystem::path& base) {
  std::filesystem::create_directories(base);
  const std::string name(200, 'd');
  std::filesystem::path deepest = base;
  int fd = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Each level adds 201 characters. From a 6-character base, 20 levels give 4026, still within
  // 4096, and the 21st gives 4227. A level that already exists makes mkdirat fail and ends in the
  // exception.
  while (fd >= 0 && deepest.native().size() <= PATH_MAX) {
    int child =
        ::mkdirat(fd, name.c_str(), 0755) == 0 ? ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    ::close(fd);
    fd = child;
    deepest /= name;
  }
  if (fd < 0) throw std::runtime_error("cannot make folders beyond the path limit below " + base.string());
  ::close(fd);
  return deepest;
}

void RemoveDeepFolder(const std::filesystem::path& folder) {
  // Takes the short top folder, as open would reject the deepest path itself. O_NOFOLLOW keeps a
  // symbolic link's target untouched, and a missing folder is silently ignored.
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) RemoveInside(fd);
  ::rmdir(folder.c_str());
}

}  // namespace kestrin::testing
