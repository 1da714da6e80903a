#pragma once
// The outline and sketch switches of an image's material. The values reach the material
// once, when the component starts; the properties afterwards only store them.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/lua/fwd.h"
#include "engine/ui/mesh_effect.h"
#include "runtime/presentation/widgets/effects/effect_material.h"

namespace kestrin::runtime {

class UIImageEffect final : public engine::Behaviour, public engine::IMaterialModifier {
  KESTRIN_OBJECT(UIImageEffect, engine::Behaviour)

 public:
  bool SketchEnabled() const { return _sketchEnabled; }
  void SetSketchEnabled(bool enabled) { _sketchEnabled = enabled; }
  engine::Color SketchColor() const { return _sketchColor; }
  void SetSketchColor(engine::Color color) { _sketchColor = color; }
  bool OutlineEnabled() const { return _outlineEnabled; }
  void SetOutlineEnabled(bool enabled) { _outlineEnabled = enabled; }
  float OutlineWidth() const { return _outlineWidth; }
  void SetOutlineWidth(float width) { _outlineWidth = width; }
  engine::Color OutlineColor() const { return _outlineColor; }
  void SetOutlineColor(engine::Color color) { _outlineColor = color; }

  // A fresh copy of `base` named "UIImageEffect - " + its name (the previous copy
  // destroyed). The copy carries the base's values, not those applied at start.
  engine::Material* GetModifiedMaterial(engine::Material* base) override;
  // The material copy, or null.
  engine::Material* ownMaterial() const { return material_.own(); }

  static void BindLua(engine::lua::State& lua);

  // Serialised template values.
  bool _sketchEnabled = false;
  engine::Color _sketchColor{1, 1, 1, 1};
  bool _outlineEnabled = false;
  float _outlineWidth = 4.5f;
  engine::Color _outlineColor{0, 0, 0, 1};

 protected:
  // Applies the five values to the material in use; nothing without one.
  void Start() override;
  // Destroys the copy and gives the graphic back its default material.
  void OnDestroy() override;

 private:
  EffectMaterial material_;
};

}  // namespace kestrin::runtime
