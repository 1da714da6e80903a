#pragma once
// The material copy a UI material effect owns, and the material it writes its values
// into: its own copy when it has one, else the one the graphic on its object draws with.

#include <memory>
#include <string_view>

#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/ui/graphic.h"

namespace kestrin::engine {
class Component;
}

namespace kestrin::runtime {

class EffectMaterial {
 public:
  // The material values go to: the own copy, else the material the graphic on `owner`'s
  // object drew with at its last rebuild; null when there is neither.
  engine::Material* InUse(const engine::Component& owner);
  // Replaces the own copy (destroyed at once) with a copy of `base` named `prefix` + its
  // name, and returns the new copy.
  engine::Material* ReplaceWithCopyOf(const engine::Material& base, std::string_view prefix);
  // Destroys the own copy at once; handles to it read as absent.
  void Destroy() { own_.reset(); }
  engine::Material* own() const { return own_.get(); }

 private:
  std::unique_ptr<engine::Material> own_;
  // The graphic whose material is in use, found when first needed.
  engine::Ref<engine::Graphic> graphic_;
};

}  // namespace kestrin::runtime
