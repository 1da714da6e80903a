#pragma once
// The framework's 2D pick for the gesture library: of the colliders under a finger, the
// one whose TouchTarget is in front (larger z first; z within 1e-4 counts as equal and
// the smaller y goes first). A stable insertion sort keeps the ray cast's order on ties.

#include <array>
#include <vector>

#include "engine/input/gesture_driver.h"
#include "engine/physics2d/box_collider_2d.h"

namespace kestrin::runtime {

class TouchTarget;

class Raycast2dProxy final : public engine::Raycast2dProxy {
 public:
  static constexpr int kHitCapacity = 10;

  engine::GameObject* Raycast(const engine::Ray& ray, int layerMask) override;

  // The nearest TouchTarget on the object or its parents; null when there is none or when
  // that nearest one is set to ignore.
  static TouchTarget* FindTouchTarget(engine::GameObject* object);
  // Whether hit `a` is tried before hit `b`.
  static bool CompareHitDepth(const engine::RaycastHit2D& a, const engine::RaycastHit2D& b);

 private:
  std::array<engine::RaycastHit2D, kHitCapacity> hits_{};
  std::vector<engine::RaycastHit2D> sorted_;
};

}  // namespace kestrin::runtime
