#pragma once
// An inspector caption for a field; editor display only.

#include <string>

namespace kestrin::runtime {

class KestrinTitleAttribute {
 public:
  explicit KestrinTitleAttribute(std::string name) : title_(std::move(name)) {}
  const std::string& Title() const { return title_; }
  void SetTitle(std::string title) { title_ = std::move(title); }

 private:
  std::string title_;
};

}  // namespace kestrin::runtime
