#pragma once
// The two ways a mirror effect rewrites an image's triangle list: a simple (or sliced)
// image is squeezed into one half or quarter of its rectangle and mirrored into the rest;
// a tiled image keeps its tiles and shows every second one mirrored.

#include <vector>

#include "engine/core/object.h"
#include "engine/ui/vertex_helper.h"
#include "engine/ui/widgets.h"
#include "runtime/presentation/widgets/effects/mirror_utils.h"

namespace kestrin::runtime {

class IMirror {
 public:
  virtual ~IMirror() = default;
  // Whether Draw can rewrite the image's mesh as it stands.
  virtual bool CanDraw() const = 0;
  virtual void Init(MirrorType type, engine::Image* image, bool flip) = 0;
  // Rewrites the triangle list (three vertices per triangle) in place.
  virtual void Draw(std::vector<engine::UIVertex>& vertices) = 0;
};

class SimpleMirror final : public IMirror {
 public:
  bool CanDraw() const override { return true; }
  void Init(MirrorType type, engine::Image* image, bool flip) override;
  // Without flip the picture keeps the left and the top half; with flip (for a rectangle
  // centred on the pivot) the right and the bottom half. Degenerate triangles are dropped
  // before the copies are made. Nothing happens once the image is gone.
  void Draw(std::vector<engine::UIVertex>& vertices) override;

 private:
  MirrorType mirrorType_ = MirrorType::Horizontal;
  engine::Ref<engine::Image> image_;
  bool flip_ = false;
};

class TiledMirror final : public IMirror {
 public:
  // True when the image has a picture to show.
  bool CanDraw() const override;
  // The flip flag does not apply to tiles.
  void Init(MirrorType type, engine::Image* image, bool flip) override;
  // Tiles 1, 3, 5 ... (counted from the rectangle's left and bottom edges) keep their UVs,
  // tiles 2, 4, 6 ... get them mirrored inside the picture's outer UV; positions stay.
  void Draw(std::vector<engine::UIVertex>& vertices) override;

 private:
  MirrorType mirrorType_ = MirrorType::Horizontal;
  engine::Ref<engine::Image> image_;
};

}  // namespace kestrin::runtime
