#include "engine/assets/image_encoder.h"

#include <png.h>

namespace kestrin::engine {

std::string EncodePng(int width, int height, int channels, const uint8_t* pixels, std::string* error) {
  auto fail = [error](const char* reason) {
    if (error) *error = reason;
    return std::string();
  };
  if (width < 1 || height < 1) return fail("PNG image without pixels");
  if (channels != 1 && channels != 3 && channels != 4) return fail("PNG image of an unsupported channel count");
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = channels == 1 ? PNG_FORMAT_GRAY : channels == 3 ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
  // The first pass only measures.
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr)) return fail(image.message);
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, nullptr)) return fail(image.message);
  out.resize(size);
  return out;
}

std::string EncodePng(const DecodedImage& image, std::string* error) {
  if (image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4 ||
      image.rgba.empty()) {
    if (error) *error = "the pixels do not fill the image";
    return "";
  }
  return EncodePng(image.width, image.height, 4, image.rgba.data(), error);
}

}  // namespace kestrin::engine
