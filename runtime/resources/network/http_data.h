#pragma once
// One HTTP answer as the HTTP layer delivers it, on the main thread. When delivered,
// IsError is the opposite of IsSuccess.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/lua/fwd.h"

namespace kestrin::engine {
class Texture2D;
}

namespace kestrin::runtime {

class HttpData {
 public:
  // Not set by the framework: always 0.
  int Code = 0;
  bool IsSuccess = false;
  bool IsError = false;
  // Not set by the framework: always false.
  bool IsNetError = false;
  // Milliseconds since 1970-01-01 UTC from the response's "Date"; 0 when absent or bad.
  int64_t ServerTime = 0;

  // The decoded response body; none when there is no body or it could not be decoded.
  const std::optional<std::string>& Data() const { return data_; }
  // Replaces the body and drops the text made from the old one.
  void SetData(std::optional<std::string> data);
  // The body decoded as UTF-8 (ill-formed sequences become U+FFFD); empty without a
  // body. Made on first use and kept when not empty.
  const std::string& DataAsText();
  // The body decoded as a PNG or JPEG image into an RGBA texture of one level that keeps
  // no pixels; made on first use and kept. None without a body; for a body that is not
  // such an image, none and a warning with the reason.
  std::shared_ptr<engine::Texture2D> DataAsTexture2D();

  static void BindLua(engine::lua::State& lua);

 private:
  std::optional<std::string> data_;
  std::string text_;
  bool hasText_ = false;
  std::shared_ptr<engine::Texture2D> texture_;
  bool triedTexture_ = false;
};

}  // namespace kestrin::runtime
