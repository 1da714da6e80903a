#pragma once
// UI graphics that build their own meshes or hit tests: a polygon-shaped invisible hit
// area, an invisible rectangle hit area, an icon fitted to its rectangle with scale and
// offset, a fill bar cut from a simple or nine-sliced picture, and a line image never
// thinner than one screen pixel.

#include <array>

#include "engine/core/math.h"
#include "engine/lua/fwd.h"
#include "engine/physics2d/polygon_collider_2d.h"
#include "engine/render/render_components.h"
#include "engine/ui/widgets.h"

namespace kestrin::runtime {

class UIPolygon final : public engine::Image {
  KESTRIN_OBJECT(UIPolygon, engine::Image)

 public:
  // Hits where the polygon collider on the object overlaps the event camera's world
  // point of the pointer. Without a collider or an event camera: no hit, and an error line.
  bool IsRaycastLocationValid(engine::Vec2 canvasPoint) const override;

  static void BindLua(engine::lua::State& lua);

 protected:
  void OnPopulateMesh(engine::VertexHelper&) override {}

 private:
  mutable engine::Ref<engine::PolygonCollider2D> polygon_;
};

class EmptyGraphicRaycast final : public engine::Graphic {
  KESTRIN_OBJECT(EmptyGraphicRaycast, engine::Graphic)

 public:
  static void BindLua(engine::lua::State& lua);

 protected:
  void OnPopulateMesh(engine::VertexHelper&) override {}
};

class IconImage final : public engine::Image {
  KESTRIN_OBJECT(IconImage, engine::Image)

 public:
  enum class EScaleType { HandBook = 0, Normal = 1, GiftPack = 2 };
  static constexpr int DESIGN_SIZE = 200;
  float scale = 1;
  bool isSceneItemIcon = true;
  engine::Vec3 offset;
  EScaleType sameScale = EScaleType::Normal;

  void SetIcon(engine::Sprite* sprite, float scale, float offsetX, float offsetY);

  static void BindLua(engine::lua::State& lua);

 protected:
  void OnPopulateMesh(engine::VertexHelper& mesh) override;
};

class ImageSlider final : public engine::Image {
  KESTRIN_OBJECT(ImageSlider, engine::Image)

 public:
  float Value() const { return value_; }
  // Held to [0, 1] (NaN gives 0); rebuilds the mesh.
  void SetValue(float value);

  static void BindLua(engine::lua::State& lua);

 protected:
  void OnPopulateMesh(engine::VertexHelper& mesh) override;

 private:
  void FillSimple(engine::VertexHelper& mesh);
  void FillSliced(engine::VertexHelper& mesh);

  float value_ = 1;
  // The sliced fill's stops, written in place on every rebuild.
  static std::array<float, 4> xs_, ys_, us_, vs_;
};

class LineImage final : public engine::Image {
  KESTRIN_OBJECT(LineImage, engine::Image)

 public:
  bool checkCameraSize = true;
  bool checkLocalToWorldMatrix = true;
  bool checkWorldToLocalMatrix = true;

  static void BindLua(engine::lua::State& lua);

 protected:
  void Start() override;
  void Update() override;
  void OnPopulateMesh(engine::VertexHelper& mesh) override;

 private:
  // The transform's placement, which decides both matrices.
  struct Placement {
    engine::Vec3 position;
    engine::Quat rotation;
    engine::Vec3 scale;
    friend bool operator==(const Placement&, const Placement&) = default;
  };
  Placement CurrentPlacement() const;
  engine::Camera* WorldCamera() const;

  float lastCameraSize_ = 0;
  Placement lastLocalToWorld_, lastWorldToLocal_;
};

}  // namespace kestrin::runtime
