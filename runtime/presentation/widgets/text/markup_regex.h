#pragma once
// Regular expressions over UTF-8 text with the Unicode meaning of "\s" (tab, LF, VT, FF,
// CR, U+0085 and the separators) and "\w" (letters, marks, decimal digits, connectors),
// matched in linear time, with code-point positions.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin::runtime {

class MarkupRegex {
 public:
  // `pattern` may use \s, \S-free classes written as [^\s...] and \w; they are widened to
  // their Unicode sets before compiling. Throws std::invalid_argument for a bad pattern.
  explicit MarkupRegex(std::string_view pattern);
  ~MarkupRegex();
  MarkupRegex(const MarkupRegex&) = delete;
  MarkupRegex& operator=(const MarkupRegex&) = delete;

  struct Match {
    size_t begin = 0, end = 0;             // bytes
    std::vector<std::string_view> groups;  // 1..n
  };
  // The first match in text[from, to), or false.
  bool Find(std::string_view text, size_t from, size_t to, Match& match) const;

 private:
  struct Compiled;
  std::unique_ptr<Compiled> compiled_;
  int groups_ = 0;
};

// Code points in text[from, to) (bytes).
size_t CodePoints(std::string_view text, size_t from, size_t to);

}  // namespace kestrin::runtime
