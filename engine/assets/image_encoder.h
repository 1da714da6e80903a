#pragma once
// Pixels into PNG bytes, for images the game keeps on disk (a downloaded picture that is
// cached for the next run).

#include <cstdint>
#include <string>

#include "engine/assets/image_decoder.h"

namespace kestrin::engine {

// `channels` bytes a pixel (1 grey, 3 RGB, 4 RGBA), rows top to bottom. Empty, with the
// reason in `error`, for a side below 1, another channel count, or a failure of the
// encoder. REQUIRES: `pixels` holds width * height * channels bytes.
std::string EncodePng(int width, int height, int channels, const uint8_t* pixels, std::string* error = nullptr);
// A decoded image as RGBA PNG; empty as above, also for pixels that do not fill it.
std::string EncodePng(const DecodedImage& image, std::string* error = nullptr);

}  // namespace kestrin::engine
