#pragma once
// File helpers shared by every store that must survive a kill or a full disk.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kestrin::engine::files {

// The whole file, or nullopt when it cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& file);

// Writes `bytes` to a temporary file "<file name>.tmp<pid>_<n>" in the same folder, flushes
// it, renames it over `file` and flushes the folder, so that the new file survives a power
// loss. On a failure before the rename the old file is left as it was, the temporary file
// is removed, `error` (when given) says why, and the result is false; when only the flush
// of the folder fails, the new file is in place but the result is still false. Creates
// missing folders. A process killed in between leaves its temporary file behind: see
// RemoveStaleTempFiles.
bool WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes, std::string* error = nullptr);

// Puts the content of `from` at `to` so that `to` is at every moment either its old file
// or the whole new one, even across a kill: a hard link (or, across file systems, a copy)
// under a temporary name in `to`'s folder is written to the disk and renamed over `to`.
// `from` stays. Neither the link's data nor the folder is flushed with a barrier of its
// own (one per file would cost more than a download): the next WriteFileAtomic into the
// same folder makes both durable. On failure `to` and `from` are as they were, `error`
// says why, the result is false; a kill leaves the temporary file, as WriteFileAtomic's
// (RemoveStaleTempFiles). Creates missing folders. SetWriteFaultForTests applies to `to`.
bool CopyFileAtomic(const std::filesystem::path& from, const std::filesystem::path& to, std::string* error = nullptr);

// Flushes the file's data to the disk; "" or why it failed.
std::string FlushFile(const std::filesystem::path& file);
// Starts writing the file's data to the disk and returns at once, so that a later flush
// (CopyFileAtomic's) finds little left to wait for. Failures are ignored.
void StartFlush(const std::filesystem::path& file);

// Removes from `folder` the temporary files that WriteFileAtomic left there when its
// process was killed, for each file name `owned` accepts (the name of the file the write
// was to replace). Files of any other name, and those of a process still running (other
// than this one, whose writes never outlive their call), are left. For the store that
// owns the files, when it starts; a failure to remove one is ignored.
void RemoveStaleTempFiles(const std::filesystem::path& folder, const std::function<bool(std::string_view)>& owned);

// Flushes the open file `fd` to the disk and then closes it, also when the flush failed.
// Returns the errno of the first failure, or 0.
int SyncAndClose(int fd);

// How an injected fault strikes a write.
enum class WriteFault {
  kFailBeforeRename,    // fails after the temporary file was written, as a full disk would
  kKilledBeforeRename,  // stops there, as a killed process would: the temporary file stays
  kFolderFlushFails,    // the rename is done, the flush of the folder fails
};

// Tests make writes fail: while set, a write whose target the predicate accepts is struck
// by `kind`; the write then returns false.
void SetWriteFaultForTests(std::function<bool(const std::filesystem::path&)> fault,
                           WriteFault kind = WriteFault::kFailBeforeRename);

// Forward slashes on every platform, as the framework's paths are written.
std::string ToGenericString(const std::filesystem::path& path);

}  // namespace kestrin::engine::files
