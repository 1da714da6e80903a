#pragma once
// The shine band swept across a graphic. The mesh carries each vertex's place across the
// band (packed into its first UV set beside the picture's UV); a sweep only changes six
// material values per frame, so neither the mesh nor the material is rebuilt for it.

#include "engine/core/math.h"
#include "engine/lua/fwd.h"
#include "engine/ui/mesh_effect.h"
#include "runtime/presentation/widgets/effects/effect_material.h"

namespace kestrin::runtime {

// The affine map of a rectangle's points into its 0..1 coordinates, turned by the angle
// of (cos, sin) about the rectangle's centre.
struct Matrix2x3 {
  float m00 = 0, m01 = 0, m02 = 0, m10 = 0, m11 = 0, m12 = 0;

  Matrix2x3() = default;
  Matrix2x3(engine::Rect rect, float cos, float sin);
  engine::Vec2 operator*(engine::Vec2 v) const { return {m00 * v.x + m01 * v.y + m02, m10 * v.x + m11 * v.y + m12}; }
};

// Two values of 0..1 (held to it, NaN as 0) in one float: 12 bits each, x low, y high.
// The result is at most 2^24 - 1, which a float holds exactly.
float PackUV(float x, float y);

class UIShiny final : public engine::BaseMeshEffect, public engine::IMaterialModifier {
  KESTRIN_OBJECT(UIShiny, engine::BaseMeshEffect)

 public:
  float shinyEffect = 0;    // the band's progress, 0 to 1
  float shinyRotate = 125;  // degrees
  float shinyWidth = 0.4f;
  float shinyGloss = 1;
  float shinyBrightness = 0.061f;
  float shinySoftness = 1;
  float duration = 1;  // seconds of a sweep at speed 1
  float interval = 1;  // seconds between sweeps, not scaled by the speed
  float animationSpeed = 1;

  bool IsPlaying() const { return !isStopped_; }
  // Resumes the animation where Stop left it.
  void Play() { isStopped_ = false; }
  // Freezes the band where it is.
  void Stop() { isStopped_ = true; }

  // Writes each vertex's place across the band into its first UV set: (PackUV(u, v),
  // PackUV(q, 0), 0, 0) with (u, v) its picture UV and q its coordinate across the band.
  void ModifyMesh(engine::VertexHelper& mesh) override;
  // A fresh copy of `base` named "UIShiny - " + its name (the previous copy destroyed);
  // under an active soft mask that masks, the mask's own material and no copy.
  engine::Material* GetModifiedMaterial(engine::Material* base) override;
  // The material copy, or null.
  engine::Material* ownMaterial() const { return material_.own(); }

  static void BindLua(engine::lua::State& lua);

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // The six shine values into the material in use; nothing without one.
  void ApplyMaterialValues();

  float timer_ = 0;
  bool isSweeping_ = false;
  bool isStopped_ = false;
  EffectMaterial material_;
};

}  // namespace kestrin::runtime
