#include "engine/assets/bundle_assets.h"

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

std::unique_ptr<Texture2D> Texture2D::FromImage(std::string name, const DecodedImage& image) {
  auto texture = std::make_unique<Texture2D>(std::move(name), image.width, image.height);
  texture->format_ = TextureFormat::RGBA32;
  return texture;
}

const TypeInfo& Sprite::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Sprite>("Engine.Sprite");
  return type;
}

Rect Sprite::rect() const {
  const Texture2D* texture = texture_.Get();
  if (!texture) return {};
  return Rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
}

Vec4 Sprite::innerUV() const {
  Rect r = rect();
  if (r.width <= 0 || r.height <= 0) return outerUV;
  float du = outerUV.z - outerUV.x, dv = outerUV.w - outerUV.y;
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
