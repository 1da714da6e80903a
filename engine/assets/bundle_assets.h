#pragma once
// The assets a bundle gives besides templates, scenes and typed data assets. Media are
// records of what the file holds: this headless engine draws and plays nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/assets/image_decoder.h"
#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/text/font_metrics.h"

namespace kestrin::engine {

// Bytes as they were packed: scripts, texts, JSON documents.
class TextAsset final : public DataAsset {
  KESTRIN_OBJECT(TextAsset, DataAsset)

 public:
  TextAsset(std::string name, std::string bytes) : bytes_(std::move(bytes)) { SetName(std::move(name)); }
  const std::string& bytes() const { return bytes_; }
  std::string_view text() const { return bytes_; }

 private:
  std::string bytes_;
};

// Packed: in the form the bundle was built with. RGBA32: four bytes a pixel.
enum class TextureFormat { Packed, RGBA32 };

class Texture2D final : public DataAsset {
  KESTRIN_OBJECT(Texture2D, DataAsset)

 public:
  Texture2D(std::string name, int width, int height) : width_(width), height_(height) { SetName(std::move(name)); }
  // A texture made at run time from an image's pixels.
  static std::unique_ptr<Texture2D> FromImage(std::string name, const DecodedImage& image);

  int width() const { return width_; }
  int height() const { return height_; }
  TextureFormat format() const { return format_; }
  // This engine builds no mip chain and keeps no pixels of a loaded texture: one level,
  // and nothing for scripts to read back. Textures made at run time (Create) keep theirs.
  int mipmapCount() const { return 1; }
  bool isReadable() const { return !pixels_.empty(); }

  // A run-time RGBA texture of transparent black pixels. std::invalid_argument for a side
  // outside 1..kMaxSize.
  static constexpr int kMaxSize = 16384;
  static std::unique_ptr<Texture2D> Create(std::string name, int width, int height);
  // The pixels of the block at (x, y), row after row, bottom row first. std::out_of_range
  // for an empty block, one reaching outside the texture, or a texture without pixels;
  // SetPixels also for a pixel count other than width * height.
  std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
  void SetPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<Color>& colors);
  // Uploads the pixels; counted, so that the upload can be observed.
  void Apply() { ++applyCount_; }
  int applyCount() const { return applyCount_; }

 private:
  void CheckBlock(int x, int y, int blockWidth, int blockHeight) const;

  int width_, height_;
  TextureFormat format_ = TextureFormat::Packed;
  std::vector<Color> pixels_;
  int applyCount_ = 0;
};

// The whole of a texture as a sprite; a bundle gives one for each texture it holds.
class Sprite final : public DataAsset {
  KESTRIN_OBJECT(Sprite, DataAsset)

 public:
  explicit Sprite(Texture2D& texture) : texture_(&texture) { SetName(texture.name()); }
  // A sprite of the whole of a texture made at run time from `image`. The sprite owns
  // that texture: both go when the last holder lets go.
  static std::shared_ptr<Sprite> FromImage(std::string name, const DecodedImage& image, Vec2 pivot);
  // Null once the texture is unloaded.
  Texture2D* texture() const { return texture_.Get(); }
  Rect rect() const;

  // Picture data the UI meshes use. Border and padding are in pixels, as (left, bottom,
  // right, top); UVs as (uMin, vMin, uMax, vMax).
  float pixelsPerUnit = 100;
  // Where the sprite's origin lies, as a fraction of its rect: (0, 0) the lower-left corner.
  Vec2 pivot{0.5f, 0.5f};
  Vec4 border;
  Vec4 padding;
  Vec4 outerUV{0, 0, 1, 1};
  // The UV rectangle inside the border.
  Vec4 innerUV() const;

 private:
  Ref<Texture2D> texture_;
};

class AudioClip final : public DataAsset {
  KESTRIN_OBJECT(AudioClip, DataAsset)

 public:
  AudioClip(std::string name, int channels, int frequency, uint64_t samples)
      : channels_(channels), frequency_(frequency), samples_(samples) {
    SetName(std::move(name));
  }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  uint64_t samples() const { return samples_; }
  // Seconds; 0 for a clip without a frequency.
  float length() const { return frequency_ > 0 ? static_cast<float>(static_cast<double>(samples_) / frequency_) : 0; }

 private:
  int channels_, frequency_;
  uint64_t samples_;
};

// A font as the text layout sees it: its glyph metrics and the fonts it falls back to
// for characters it lacks, searched in order (entries whose asset is gone are skipped).
class Font final : public DataAsset {
  KESTRIN_OBJECT(Font, DataAsset)

 public:
  explicit Font(std::string name, FontMetrics metrics = {}) : metrics(std::move(metrics)) { SetName(std::move(name)); }

  FontMetrics metrics;
  std::vector<Ref<Font>> fallbackFonts;
  // Raised when the font's glyph atlas is rebuilt: texts drawn with it rebuild their mesh.
  Signal<> textureRebuilt;
};

}  // namespace kestrin::engine
