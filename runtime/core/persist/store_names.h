#pragma once
// Rules for the names of stored groups and items: the order every store keeps them in,
// and which names may become a file name.

#include <string_view>

namespace kestrin::runtime {

// The one order of names in the preference index, the fragment maps and fragment files:
// case-insensitive first, then lower case before upper case, then code point. It never
// depends on a locale, and two distinct names never compare equal. Case folding covers
// ASCII letters; other characters compare by code point. Bytes that are not UTF-8 count
// as code points of their own.
struct NameLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};

// The longest name that may become a file name, in bytes. The file systems allow 255;
// the rest is kept for the extension and the suffix of the temporary file that replaces
// it ("Save1.dat.tmp<pid>_<n>").
inline constexpr size_t kMaxFileNameComponentBytes = 200;

// True when `name` is one non-empty path component of at most kMaxFileNameComponentBytes:
// no "/", "\" or NUL, and neither "." nor "..". Names that become file names must pass.
bool IsFileNameComponent(std::string_view name);

// The extension of the files the stores write: fragment files and group backups.
inline constexpr std::string_view kStoreFileExtension = ".dat";

// True for "<name>.dat" whose name passes IsFileNameComponent: a file a store may own.
bool IsStoreFileName(std::string_view fileName);

}  // namespace kestrin::runtime
