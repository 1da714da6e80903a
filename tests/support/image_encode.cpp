#include "tests/support/image_encode.h"

#include <jpeglib.h>

#include <cstdlib>
#include <stdexcept>

#include "engine/assets/image_encoder.h"

namespace kestrin::testing {

std::string EncodePng(int width, int height, int channels, const std::vector<uint8_t>& pixels) {
  std::string error;
  std::string out = engine::EncodePng(width, height, channels, pixels.data(), &error);
  if (out.empty()) throw std::runtime_error(error);
  return out;
}

std::string EncodeJpeg(int width, int height, int channels, uint8_t r, uint8_t g, uint8_t b) {
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = channels;
  info.in_color_space = channels == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row(static_cast<size_t>(width) * channels);
  for (size_t i = 0; i < row.size(); i += channels) {
    row[i] = r;
    if (channels == 3) row[i + 1] = g, row[i + 2] = b;
  }
  while (info.next_scanline < info.image_height) {
    JSAMPROW line = row.data();
    jpeg_write_scanlines(&info, &line, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string out(reinterpret_cast<char*>(buffer), size);
  std::free(buffer);
  return out;
}

}  // namespace kestrin::testing
