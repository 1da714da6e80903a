/*
 * Picks the scene object under a ray: it collects 2D collider hits in a fixed buffer, orders them
 * by CompareHitDepth and returns the object owning the first usable TouchTarget, or null.
 */
#include "runtime/presentation/touch/raycast_2d_proxy.h"

#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "runtime/presentation/touch/touch_target.h"

namespace kestrin::runtime {

// The nearest TouchTarget up the parent chain decides: when it is set to ignore, the result is
// null and targets further up are not tried.
TouchTarget* Raycast2dProxy::FindTouchTarget(engine::GameObject* object) {
  for (engine::GameObject* at = object; at; at = at->parent())
    if (auto* target = at->GetComponent<TouchTarget>()) return target->ignore ? nullptr : target;
  return nullptr;
}

// Larger z sorts first; when z differs by at most 0.0001, the lower y does. So z 2 precedes z 1
// whatever their y.
bool Raycast2dProxy::CompareHitDepth(const engine::RaycastHit2D& a, const engine::RaycastHit2D& b) {
  engine::Vec3 pa = a.collider->transform()->position(), pb = b.collider->transform()->position();
  if (std::abs(pa.z - pb.z) > 1e-4f) return pa.z > pb.z;
  return pa.y < pb.y;
}

engine::GameObject* Raycast2dProxy::Raycast(const engine::Ray& ray, int layerMask) {
  int count =
      engine::GetRayIntersectionNonAlloc(engine::Engine::Current().world(), ray, std::numeric_limits<float>::infinity(),
                                         hits_.data(), kHitCapacity, layerMask);
  if (count == 0) return nullptr;
  if (count == 1) {
    TouchTarget* target = FindTouchTarget(hits_[0].collider->gameObject());
    return target ? target->gameObject() : nullptr;
  }
  sorted_.assign(hits_.begin(), hits_.begin() + count);
  // Insertion sort; neighbours that compare equal are not swapped.
  for (size_t i = 1; i < sorted_.size(); ++i) {
    engine::RaycastHit2D hit = sorted_[i];
    size_t j = i;
    for (; j > 0 && CompareHitDepth(hit, sorted_[j - 1]); --j) sorted_[j] = sorted_[j - 1];
    sorted_[j] = hit;
  }
  for (const engine::RaycastHit2D& hit : sorted_)
    if (TouchTarget* target = FindTouchTarget(hit.collider->gameObject())) return target->gameObject();
  return nullptr;
}

}  // namespace kestrin::runtime
