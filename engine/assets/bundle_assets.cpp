/*
 * Gives the media types of a bundle their type descriptors, textures their pixel storage and
 * sprites their geometry. Only Texture2D::Create fills pixels_; GetPixels and SetPixels both go
 * through CheckBlock, which turns away a texture without them. A Sprite refers to its texture
 * through a Ref, so rect() looks it up on each call and innerUV() builds on that answer.
 */
#include "engine/assets/bundle_assets.h"

#include <stdexcept>
#include <string>

#include "engine/core/type_builder.h"

namespace kestrin::engine {

const TypeInfo& TextAsset::StaticType() {
  static const TypeInfo type = TypeInfo::Make<TextAsset>("Engine.TextAsset");
  return type;
}

const TypeInfo& Texture2D::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Texture2D>("Engine.Texture2D");
  return type;
}

// Takes only the size from the image: pixels_ stays empty, so isReadable() is false and GetPixels
// throws.
std::unique_ptr<Texture2D> Texture2D::FromImage(std::string name, const DecodedImage& image) {
  auto texture = std::make_unique<Texture2D>(std::move(name), image.width, image.height);
  texture->format_ = TextureFormat::RGBA32;
  return texture;
}

std::unique_ptr<Texture2D> Texture2D::Create(std::string name, int width, int height) {
  if (width < 1 || width > kMaxSize || height < 1 || height > kMaxSize)
    throw std::invalid_argument("Texture2D: a side outside 1.." + std::to_string(kMaxSize));
  auto texture = std::make_unique<Texture2D>(std::move(name), width, height);
  texture->format_ = TextureFormat::RGBA32;
  texture->pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), Color{0, 0, 0, 0});
  return texture;
}

void Texture2D::CheckBlock(int x, int y, int blockWidth, int blockHeight) const {
  if (pixels_.empty()) throw std::out_of_range("Texture2D: the texture is not readable");
  // Subtracting the block size, rather than adding it to x, keeps a huge x from overflowing int. A
  // 16-wide block in a 64-wide texture can start at x 48 at most.
  if (blockWidth <= 0 || blockHeight <= 0 || x < 0 || y < 0 || x > width_ - blockWidth || y > height_ - blockHeight)
    throw std::out_of_range("Texture2D: the block lies outside the texture");
}

std::vector<Color> Texture2D::GetPixels(int x, int y, int blockWidth, int blockHeight) const {
  CheckBlock(x, y, blockWidth, blockHeight);
  std::vector<Color> block;
  block.reserve(static_cast<size_t>(blockWidth) * static_cast<size_t>(blockHeight));
  // Pixels lie row after row: in a texture 4 wide, column 1 of row 2 is at 2 * 4 + 1 = 9.
  for (int row = y; row < y + blockHeight; ++row)
    for (int column = x; column < x + blockWidth; ++column)
      block.push_back(pixels_[static_cast<size_t>(row) * width_ + column]);
  return block;
}

void Texture2D::SetPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<Color>& colors) {
  CheckBlock(x, y, blockWidth, blockHeight);
  // Checked before the first write: colors[at++] would run past a short list, and a refused call
  // leaves the texture unchanged.
  if (colors.size() != static_cast<size_t>(blockWidth) * static_cast<size_t>(blockHeight))
    throw std::out_of_range("Texture2D: the pixel count does not match the block");
  size_t at = 0;
  for (int row = y; row < y + blockHeight; ++row)
    for (int column = x; column < x + blockWidth; ++column)
      pixels_[static_cast<size_t>(row) * width_ + column] = colors[at++];
}

const TypeInfo& Sprite::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Sprite>("Engine.Sprite");
  return type;
}

std::shared_ptr<Sprite> Sprite::FromImage(std::string name, const DecodedImage& image, Vec2 pivot) {
  // The sprite goes before its texture (members are destroyed in reverse order).
  struct Owned {
    std::unique_ptr<Texture2D> texture;
    std::unique_ptr<Sprite> sprite;
  };
  auto owned = std::make_shared<Owned>();
  owned->texture = Texture2D::FromImage(std::move(name), image);
  owned->sprite = std::make_unique<Sprite>(*owned->texture);
  owned->sprite->pivot = pivot;
  // Points at the sprite but shares the count of the whole Owned, so the last holder frees the
  // texture too.
  return std::shared_ptr<Sprite>(owned, owned->sprite.get());
}

Rect Sprite::rect() const {
  const Texture2D* texture = texture_.Get();
  if (!texture) return {};
  return Rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
}

Vec4 Sprite::innerUV() const {
  Rect r = rect();
  // Keeps a zero side from dividing by zero below.
  if (r.width <= 0 || r.height <= 0) return outerUV;
  float du = outerUV.z - outerUV.x, dv = outerUV.w - outerUV.y;
  // A left border of 10 in a 100-wide texture with the full outerUV gives uMin 0 + 1 * 10 / 100 =
  // 0.1.
  return {outerUV.x + du * border.x / r.width, outerUV.y + dv * border.y / r.height,
          outerUV.z - du * border.z / r.width, outerUV.w - dv * border.w / r.height};
}

const TypeInfo& AudioClip::StaticType() {
  static const TypeInfo type = TypeInfo::Make<AudioClip>("Engine.AudioClip");
  return type;
}

const TypeInfo& Font::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Font>("Engine.Font");
  return type;
}

}  // namespace kestrin::engine
