#pragma once
// The UI soft mask: while it masks, the graphics under it draw with the mask's own
// material (the mask's shape rides in it).

#include "engine/core/component.h"
#include "engine/render/material.h"

namespace kestrin::engine {

class SoftMask final : public Behaviour {
  KESTRIN_OBJECT(SoftMask, Behaviour)

 public:
  bool isMasking = true;
  // The material the graphics under the mask draw with.
  Material* modifiedMaterial() { return &material_; }

 private:
  Material material_{"SoftMask", "SoftMask/UI"};
};

}  // namespace kestrin::engine
