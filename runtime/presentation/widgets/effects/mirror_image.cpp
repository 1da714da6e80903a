/*
 * Rewrites an image's mesh so that it shows the picture together with its mirror image. On a
 * rebuild ModifyMesh picks a mirror strategy by image type, hands it the current settings, lets it
 * edit the triangle list and puts the result back into the mesh. SetNativeSize and
 * SetVerticesDirty only ask the image for a rebuild.
 */
#include "runtime/presentation/widgets/effects/mirror_image.h"

#include "engine/assets/bundle_assets.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/lua/lua.h"

namespace kestrin::runtime {

namespace lua = engine::lua;

namespace {
// One field list serves both the type information and the Lua class, so the two cannot drift
// apart.
constexpr auto kMirrorImageFields = [](auto& fields) {
  fields.Field("_mirrorType", &MirrorImage::_mirrorType).Field("_bFlip", &MirrorImage::_bFlip);
};
}  // namespace

const engine::TypeInfo& MirrorImage::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<MirrorImage>("MirrorImage", kMirrorImageFields);
  return type;
}

engine::Image* MirrorImage::TargetImage(const char* operation) const {
  auto* image = dynamic_cast<engine::Image*>(graphic());
  if (!image) engine::EngineLog::Error(std::string("MirrorImage.") + operation + ": " + name() + " has no Image");
  return image;
}

void MirrorImage::ModifyMesh(engine::VertexHelper& mesh) {
  engine::Image* image = TargetImage("ModifyMesh");
  if (!image) return;
  // The strategies are created on the first rebuild and kept. Image types without an entry, such
  // as filled ones, take the fallback below.
  if (mirrors_.empty()) {
    mirrors_.emplace(engine::ImageType::Simple, std::make_unique<SimpleMirror>());
    mirrors_.emplace(engine::ImageType::Sliced, std::make_unique<SimpleMirror>());
    mirrors_.emplace(engine::ImageType::Tiled, std::make_unique<TiledMirror>());
  }
  IMirror* mirror = nullptr;
  if (auto it = mirrors_.find(image->type); it != mirrors_.end()) {
    // Init comes before CanDraw, because CanDraw examines the image that Init stores.
    it->second->Init(_mirrorType, image, _bFlip);
    if (it->second->CanDraw()) mirror = it->second.get();
  }
  if (!mirror) {
    mirror = mirrors_.at(engine::ImageType::Simple).get();
    mirror->Init(_mirrorType, image, _bFlip);
  }
  mesh.GetUIVertexStream(vertexStream_);
  mirror->Draw(vertexStream_);
  // The mesh is emptied only after its triangles were read out; without this the original
  // triangles would remain beside the rewritten ones.
  mesh.Clear();
  mesh.AddUIVertexTriangleStream(vertexStream_);
}

void MirrorImage::SetNativeSize() {
  engine::Image* image = TargetImage("SetNativeSize");
  engine::Sprite* picture = image ? image->activeSprite() : nullptr;
  if (!picture) return;
  engine::Rect s = picture->rect();
  float w = s.width / image->pixelsPerUnit(), h = s.height / image->pixelsPerUnit();
  if (auto* rt = image->rectTransform()) {
    // With both anchors on one point, sizeDelta is the size itself. A 200 x 100 picture at 100
    // pixels per unit measures 2 x 1, so Horizontal gives 4 x 1 and All 4 x 2.
    rt->anchorMax = rt->anchorMin;
    switch (_mirrorType) {
      case MirrorType::Horizontal:
        rt->sizeDelta = {2 * w, h};
        break;
      case MirrorType::Vertical:
        rt->sizeDelta = {w, 2 * h};
        break;
      case MirrorType::All:
        rt->sizeDelta = {2 * w, 2 * h};
        break;
      default:
        rt->sizeDelta = {0, 0};
        break;
    }
  }
  image->SetVerticesDirty();
}

void MirrorImage::SetVerticesDirty() {
  // _mirrorType and _bFlip are plain members, so call this after changing them to have the mesh
  // follow.
  if (engine::Image* image = TargetImage("SetVerticesDirty")) image->SetVerticesDirty();
}

void MirrorImage::BindLua(lua::State& lua) {
  lua::BindEnum<MirrorType>(
      lua, "MirrorType",
      {{"Horizontal", MirrorType::Horizontal}, {"Vertical", MirrorType::Vertical}, {"All", MirrorType::All}});
  lua::Class<MirrorImage>(lua, "MirrorImage")
      .Base<engine::Behaviour>()
      .Fields(kMirrorImageFields)
      .Method("SetNativeSize", &MirrorImage::SetNativeSize)
      .Method("SetVerticesDirty", &MirrorImage::SetVerticesDirty);
}

}  // namespace kestrin::runtime
