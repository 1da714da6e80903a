/*
 * Wraps RE2, whose own space and word classes cover ASCII only, by rewriting the pattern before it
 * is compiled. Find then reports byte offsets into the whole text, which callers can turn into
 * character counts with CodePoints.
 */
#include "runtime/presentation/widgets/text/markup_regex.h"

#include <re2/re2.h>

#include <stdexcept>

namespace kestrin::runtime {

namespace {
// Written without brackets, so that Widen can also paste the sets into a class that is already
// open.
constexpr std::string_view kSpaceSet = R"(\t\n\x{0B}\f\r\x{85}\p{Z})";
constexpr std::string_view kWordSet = R"(\p{L}\p{M}\p{Nd}\p{Pc})";

// Writes \s and \w as the Unicode sets, inside and outside brackets.
std::string Widen(std::string_view pattern) {
  std::string out;
  bool inClass = false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (c == '\\' && i + 1 < pattern.size()) {
      // An escape is consumed as a pair, so an escaped bracket does not change inClass and an
      // escaped backslash followed by s is not taken for a space class.
      char next = pattern[++i];
      if (next == 's' || next == 'w') {
        std::string_view set = next == 's' ? kSpaceSet : kWordSet;
        if (inClass)
          out.append(set);
        else
          out.append("[").append(set).append("]");
      } else {
        out.push_back('\\');
        out.push_back(next);
      }
      continue;
    }
    if (c == '[')
      inClass = true;
    else if (c == ']')
      inClass = false;
    out.push_back(c);
  }
  return out;
}
}  // namespace

struct MarkupRegex::Compiled {
  explicit Compiled(const std::string& pattern) : re(pattern, RE2::Quiet) {}
  RE2 re;
};

MarkupRegex::MarkupRegex(std::string_view pattern) : compiled_(std::make_unique<Compiled>(Widen(pattern))) {
  // Checked before the group count is read, since Find sizes its array from that count.
  if (!compiled_->re.ok()) throw std::invalid_argument("bad markup pattern: " + compiled_->re.error());
  groups_ = compiled_->re.NumberOfCapturingGroups();
}

// Defined here because unique_ptr needs the complete Compiled type to delete it.
MarkupRegex::~MarkupRegex() = default;

bool MarkupRegex::Find(std::string_view text, size_t from, size_t to, Match& match) const {
  if (from > to || to > text.size()) return false;
  std::vector<re2::StringPiece> pieces(static_cast<size_t>(groups_) + 1);
  if (!compiled_->re.Match(re2::StringPiece(text.data(), text.size()), from, to, RE2::UNANCHORED, pieces.data(),
                           static_cast<int>(pieces.size())))
    return false;
  // The pieces point into text, so offsets count from its start, not from `from`. The group views
  // are valid only while that text lives unchanged.
  match.begin = static_cast<size_t>(pieces[0].data() - text.data());
  match.end = match.begin + pieces[0].size();
  match.groups.clear();
  for (size_t g = 1; g < pieces.size(); ++g) match.groups.emplace_back(pieces[g].data(), pieces[g].size());
  return true;
}

size_t CodePoints(std::string_view text, size_t from, size_t to) {
  size_t n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte and a
  // three-byte character count as 2.
  for (size_t i = from; i < to && i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace kestrin::runtime
