#include "engine/assets/image_decoder.h"

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace kestrin::engine {
namespace {

bool SideFits(uint64_t width, uint64_t height) {
  return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide;
}

bool IsPng(std::string_view b) { return b.size() >= 8 && b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8); }
bool IsJpeg(std::string_view b) { return b.size() >= 3 && b.substr(0, 3) == std::string_view("\xFF\xD8\xFF", 3); }

std::optional<DecodedImage> DecodePng(std::string_view bytes, std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    error = std::string("damaged PNG: ") + image.message;
    return std::nullopt;
  }
  if (!SideFits(image.width, image.height)) {
    png_image_free(&image);
    error = "PNG image of an unsupported size";
    return std::nullopt;
  }
  image.format = PNG_FORMAT_RGBA;
  DecodedImage out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
    error = std::string("damaged PNG: ") + image.message;
    png_image_free(&image);
    return std::nullopt;
  }
  return out;
}

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps
// back to DecodeJpegInto. Only C frames lie between, so no destructor is skipped.
struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void JpegErrorExit(j_common_ptr info) {
  auto* error = reinterpret_cast<JpegError*>(info->err);
  info->err->format_message(info, error->message);
  std::longjmp(error->jump, 1);
}

// Warnings (a corrupt but decodable stream) would otherwise go to stderr.
void JpegSilent(j_common_ptr) {}

// Plain data only in this frame: longjmp leaves it without running destructors.
bool DecodeJpegInto(std::string_view bytes, DecodedImage& out, JpegError& error) {
  jpeg_decompress_struct info{};
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JpegErrorExit;
  error.manager.output_message = JpegSilent;
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  if (!SideFits(info.image_width, info.image_height)) {
    std::snprintf(error.message, sizeof error.message, "JPEG image of an unsupported size");
    jpeg_destroy_decompress(&info);
    return false;
  }
  info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&info);
  out.width = static_cast<int>(info.output_width);
  out.height = static_cast<int>(info.output_height);
  size_t stride = static_cast<size_t>(out.width) * 4;
  out.rgba.resize(stride * static_cast<size_t>(out.height));
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = out.rgba.data() + stride * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

std::optional<DecodedImage> DecodeJpeg(std::string_view bytes, std::string& error) {
  DecodedImage out;
  JpegError jpegError{};
  if (!DecodeJpegInto(bytes, out, jpegError)) {
    error = std::string("damaged JPEG: ") + jpegError.message;
    return std::nullopt;
  }
  return out;
}

}  // namespace

std::optional<DecodedImage> DecodeImage(std::string_view bytes, std::string* error) {
  std::string reason;
  std::optional<DecodedImage> image;
  if (IsPng(bytes))
    image = DecodePng(bytes, reason);
  else if (IsJpeg(bytes))
    image = DecodeJpeg(bytes, reason);
  else
    reason = "neither a PNG nor a JPEG image";
  if (!image && error) *error = reason;
  return image;
}

}  // namespace kestrin::engine
