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

// Writes `bytes` to a temporary file in the same folder, flushes it and renames it over
// `file`. On any failure the old file is left as it was, the temporary file is removed,
// `error` (when given) says why, and the result is false. Creates missing folders.
bool WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes, std::string* error = nullptr);

// Puts the content of `from` at `to` so that `to` is at every moment either its old file
// or the whole new one, even across a kill: a hard link (or, across file systems, a copy)
// under a temporary name in `to`'s folder is written to the disk and renamed over `to`.
// `from` stays. A link's data is waited for without a cache flush of its own; the next
// flush of the file system (WriteFileAtomic's, say) makes it durable.
// On failure `to` and `from` are as they were, `error` says why, the result is false.
// Creates missing folders. The write fault of SetWriteFaultForTests applies to `to`.
bool CopyFileAtomic(const std::filesystem::path& from, const std::filesystem::path& to, std::string* error = nullptr);

// Flushes the file's data to the disk; "" or why it failed.
std::string FlushFile(const std::filesystem::path& file);
// Starts writing the file's data to the disk and returns at once, so that a later flush
// (CopyFileAtomic's) finds little left to wait for. Failures are ignored.
void StartFlush(const std::filesystem::path& file);

// Flushes the open file `fd` to the disk and then closes it, also when the flush failed.
// Returns the errno of the first failure, or 0.
int SyncAndClose(int fd);

// Tests make writes fail: while set, a write whose target the predicate accepts fails
// after the temporary file was written, before the rename.
void SetWriteFaultForTests(std::function<bool(const std::filesystem::path&)> fault);

// Forward slashes on every platform, as the framework's paths are written.
std::string ToGenericString(const std::filesystem::path& path);

}  // namespace kestrin::engine::files
