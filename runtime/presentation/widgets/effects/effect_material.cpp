#include "runtime/presentation/widgets/effects/effect_material.h"

#include <string>

#include "engine/core/game_object.h"

namespace kestrin::runtime {

engine::Material* EffectMaterial::InUse(const engine::Component& owner) {
  if (own_) return own_.get();
  if (!graphic_) graphic_ = owner.GetComponent<engine::Graphic>();
  return graphic_ ? graphic_->materialForRendering() : nullptr;
}

engine::Material* EffectMaterial::ReplaceWithCopyOf(const engine::Material& base, std::string_view prefix) {
  // Copied before the old copy goes: `base` may be that copy.
  auto copy = engine::Material::CopyOf(base, std::string(prefix) + base.name());
  own_ = std::move(copy);
  return own_.get();
}

}  // namespace kestrin::runtime
