#pragma once
// PNG and JPEG bytes into 32-bit RGBA pixels, for images that arrive at run time (a
// download, a server answer) rather than through a bundle.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin::engine {

struct DecodedImage {
  int width = 0;
  int height = 0;
  // Rows top to bottom, four bytes (R, G, B, A) per pixel.
  std::vector<uint8_t> rgba;
};

// The widest and tallest image decoded: the largest texture a mobile GPU takes, and a
// bound on what a hostile header can make us allocate (16384² RGBA is 1 GiB).
inline constexpr int kMaxImageSide = 16384;

// The image, or none with the reason in `error`: bytes that are neither PNG nor JPEG, a
// damaged or cut-short file, a colour model without an RGBA form, a side above the limit.
std::optional<DecodedImage> DecodeImage(std::string_view bytes, std::string* error = nullptr);

}  // namespace kestrin::engine
