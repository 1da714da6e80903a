#pragma once
// Tests of files that cannot be read: permissions that hold even for root, and paths
// longer than the system allows.

#include <filesystem>

namespace kestrin::testing {

// While it lives, file permissions hold for the calling thread (and the threads it
// starts) even when the tests run as root, whose capabilities pass every check. Does
// nothing for a user without them.
class EnforcedPermissions {
 public:
  EnforcedPermissions();
  ~EnforcedPermissions();
  EnforcedPermissions(const EnforcedPermissions&) = delete;
  EnforcedPermissions& operator=(const EnforcedPermissions&) = delete;

 private:
  unsigned saved_[2] = {0, 0};  // the effective capability sets before
};

// Creates folders "<base>/<200 letters>/..." until their path is longer than the system's
// limit (PATH_MAX), and returns the path of the deepest, which no path-based call accepts.
std::filesystem::path MakeFoldersBeyondThePathLimit(const std::filesystem::path& base);

// Removes `folder` with everything below it, however deep, one level at a time.
void RemoveDeepFolder(const std::filesystem::path& folder);

}  // namespace kestrin::testing
