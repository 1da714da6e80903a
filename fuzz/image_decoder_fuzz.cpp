// The image decoder on outside bytes (a downloaded body): an image of at most the size
// limit, or none with a reason; never a crash or a read past the input.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/assets/image_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  std::optional<kestrin::engine::DecodedImage> image =
      kestrin::engine::DecodeImage(std::string_view(reinterpret_cast<const char*>(data), size), &error);
  if (image) {
    if (image->width < 1 || image->height < 1 || image->width > kestrin::engine::kMaxImageSide ||
        image->height > kestrin::engine::kMaxImageSide ||
        image->rgba.size() != static_cast<size_t>(image->width) * image->height * 4)
      std::abort();
  } else if (error.empty()) {
    std::abort();
  }
  return 0;
}
