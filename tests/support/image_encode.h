#pragma once
// Small PNG and JPEG files made in memory, for the decoders to read.

#include <cstdint>
#include <string>
#include <vector>

namespace kestrin::testing {

// `channels` bytes a pixel (1 grey, 3 RGB, 4 RGBA), rows top to bottom.
std::string EncodePng(int width, int height, int channels, const std::vector<uint8_t>& pixels);
// Every pixel the same colour; `channels` 1 (grey, from r) or 3.
std::string EncodeJpeg(int width, int height, int channels, uint8_t r, uint8_t g, uint8_t b);

}  // namespace kestrin::testing
