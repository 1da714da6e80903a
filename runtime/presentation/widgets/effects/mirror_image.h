#pragma once
// The mirror effect of an image: after the image has built its mesh, one half (or
// quarter) of the rectangle shows the picture and the rest its mirror image; a tiled
// image instead shows every second tile mirrored. Filled images, and tiled ones without a
// picture, are mirrored as simple ones.

#include <map>
#include <memory>
#include <vector>

#include "engine/lua/fwd.h"
#include "engine/ui/mesh_effect.h"
#include "engine/ui/widgets.h"
#include "runtime/presentation/widgets/effects/mirrors.h"

namespace kestrin::runtime {

class MirrorImage final : public engine::BaseMeshEffect {
  KESTRIN_OBJECT(MirrorImage, engine::BaseMeshEffect)

 public:
  MirrorType _mirrorType = MirrorType::Horizontal;
  bool _bFlip = false;

  // Rewrites the image's mesh. On a graphic that is not an image the mesh stays and an
  // engine error line says so.
  void ModifyMesh(engine::VertexHelper& mesh) override;
  // Sizes the rectangle for the mirrored picture: twice the picture's size (in units)
  // along each mirrored axis, the anchors closed onto their minimum; then rebuilds the
  // mesh. Nothing happens without a picture.
  void SetNativeSize();
  // Asks the image to rebuild its mesh.
  void SetVerticesDirty();

  static void BindLua(engine::lua::State& lua);

 private:
  // The image on the object; null with an engine error line.
  engine::Image* TargetImage(const char* operation) const;

  std::map<engine::ImageType, std::unique_ptr<IMirror>> mirrors_;
  // Reused by every rebuild.
  std::vector<engine::UIVertex> vertexStream_;
};

}  // namespace kestrin::runtime
