#include "engine/assets/image_decoder.h"

#include <gtest/gtest.h>

#include "engine/assets/bundle_assets.h"
#include "engine/assets/image_encoder.h"
#include "tests/support/image_encode.h"

namespace kestrin::engine {
namespace {

using testing::EncodeJpeg;
using testing::EncodePng;

TEST(ImageDecoder, PngPixelsComeBackAsRgbaWhateverTheColourModel) {
  const std::vector<uint8_t> rgba = {255, 0,  0,  255, 0,  255, 0,  128, 0,  0,   255, 0,
                                     10,  20, 30, 40,  50, 60,  70, 80,  90, 100, 110, 120};
  std::optional<DecodedImage> image = DecodeImage(EncodePng(3, 2, 4, rgba));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 3);
  EXPECT_EQ(image->height, 2);
  EXPECT_EQ(image->rgba, rgba);

  std::optional<DecodedImage> grey = DecodeImage(EncodePng(2, 1, 1, {7, 200}));
  ASSERT_TRUE(grey);
  EXPECT_EQ(grey->rgba, (std::vector<uint8_t>{7, 7, 7, 255, 200, 200, 200, 255}));
}

TEST(ImageDecoder, JpegDecodesToOpaqueRgba) {
  struct Case {
    int channels;
    uint8_t r, g, b;
  };
  for (const Case& c : {Case{3, 200, 40, 90}, Case{1, 120, 120, 120}}) {
    std::optional<DecodedImage> image = DecodeImage(EncodeJpeg(9, 5, c.channels, c.r, c.g, c.b));
    ASSERT_TRUE(image) << c.channels;
    EXPECT_EQ(image->width, 9);
    EXPECT_EQ(image->height, 5);
    ASSERT_EQ(image->rgba.size(), 9u * 5 * 4);
    // Lossy: near the colour, fully opaque.
    EXPECT_NEAR(image->rgba[0], c.r, 6);
    EXPECT_NEAR(image->rgba[1], c.g, 6);
    EXPECT_NEAR(image->rgba[2], c.b, 6);
    EXPECT_EQ(image->rgba[3], 255);
  }
}

TEST(ImageDecoder, BadBytesGiveNoImageAndAReason) {
  std::string png = EncodePng(4, 4, 3, std::vector<uint8_t>(48, 9));
  std::string jpeg = EncodeJpeg(16, 16, 3, 1, 2, 3);
  std::string badCrc = png;
  badCrc[29] ^= 0x55;  // inside IHDR: its checksum no longer matches
  struct Case {
    std::string bytes, reason;
  };
  const Case cases[] = {
      {"", "neither a PNG nor a JPEG"},
      {"GIF89a....", "neither a PNG nor a JPEG"},
      {png.substr(0, 8), "damaged PNG"},
      {png.substr(0, png.size() / 2), "damaged PNG"},
      {badCrc, "damaged PNG"},
      {jpeg.substr(0, 20), "damaged JPEG"},
      {EncodePng(kMaxImageSide + 1, 1, 1, std::vector<uint8_t>(kMaxImageSide + 1)), "unsupported size"},
      {EncodeJpeg(1, kMaxImageSide + 1, 1, 0, 0, 0), "unsupported size"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(DecodeImage(c.bytes, &error)) << c.reason;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  EXPECT_TRUE(DecodeImage(EncodePng(kMaxImageSide, 1, 1, std::vector<uint8_t>(kMaxImageSide))));
}

TEST(ImageDecoder, TextureFromAnImageIsRgbaOfOneLevelAndKeepsNoPixels) {
  std::unique_ptr<Texture2D> texture = Texture2D::FromImage("t", *DecodeImage(EncodeJpeg(3, 7, 3, 0, 0, 0)));
  EXPECT_EQ(texture->width(), 3);
  EXPECT_EQ(texture->height(), 7);
  EXPECT_EQ(texture->format(), TextureFormat::RGBA32);
  EXPECT_EQ(texture->mipmapCount(), 1);
  EXPECT_FALSE(texture->isReadable());
}

TEST(ImageDecoder, EncodedImageDecodesToTheSamePixels) {
  DecodedImage image{2, 3, {}};
  for (int i = 0; i < 2 * 3 * 4; ++i) image.rgba.push_back(static_cast<uint8_t>(i * 10));
  std::optional<DecodedImage> decoded = DecodeImage(EncodePng(image));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, 2);
  EXPECT_EQ(decoded->height, 3);
  EXPECT_EQ(decoded->rgba, image.rgba);

  std::string error;
  image.rgba.pop_back();
  EXPECT_EQ(EncodePng(image, &error), "");
  EXPECT_EQ(error, "the pixels do not fill the image");
}

TEST(ImageDecoder, SpriteFromAnImageKeepsItsTextureAlive) {
  std::shared_ptr<Sprite> sprite = Sprite::FromImage("head", *DecodeImage(EncodeJpeg(4, 5, 3, 0, 0, 0)), Vec2{0, 0});
  Ref<Texture2D> texture(sprite->texture());
  ASSERT_TRUE(texture);
  EXPECT_EQ(sprite->rect().width, 4);
  EXPECT_EQ(sprite->rect().height, 5);
  EXPECT_EQ(sprite->pivot, (Vec2{0, 0}));
  sprite.reset();
  EXPECT_FALSE(texture);  // the last holder let go
}

}  // namespace
}  // namespace kestrin::engine
