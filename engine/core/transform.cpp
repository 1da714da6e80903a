/*
 * Stores placement relative to the parent and computes world values on demand by recursing up the
 * parent chain, so moving a parent needs no update of its children. Points are scaled, rotated,
 * then translated at each level; the inverse starts at the root and undoes these steps in reverse.
 */
#include "engine/core/transform.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"

namespace kestrin::engine {

const TypeInfo& Transform::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Transform>("Engine.Transform", [](TypeBuilder<Transform>& t) {
    t.Field("localPosition", &Transform::localPosition_);
    t.Field("localRotation", &Transform::localRotation_);
    t.Field("localScale", &Transform::localScale_);
  });
  return type;
}

const TypeInfo& RectTransform::StaticType() {
  static const TypeInfo type = TypeInfo::Make<RectTransform>(
      "Engine.RectTransform", [](TypeBuilder<RectTransform>& t) { RectTransform::DescribeFields(t); });
  return type;
}

Transform* Transform::parent() const {
  GameObject* p = gameObject()->parent();
  return p ? p->transform() : nullptr;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  // Without rotation, x = 1 with scale 2 and position 5 gives 1 * 2 + 5 = 7.
  Vec3 inParent = localRotation_.Rotate(Scale(local, localScale_)) + localPosition_;
  Transform* p = parent();
  return p ? p->TransformPoint(inParent) : inParent;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  Transform* p = parent();
  Vec3 inParent = p ? p->InverseTransformPoint(world) : world;
  Vec3 unrotated = localRotation_.Inverse().Rotate(inParent - localPosition_);
  // A zero scale flattens its axis, so the original coordinate is lost; 0 stands in for it and
  // keeps infinities and NaN out.
  auto safe = [](float v, float s) { return s == 0 ? 0.f : v / s; };
  return {safe(unrotated.x, localScale_.x), safe(unrotated.y, localScale_.y), safe(unrotated.z, localScale_.z)};
}

Vec3 Transform::position() const {
  Transform* p = parent();
  return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
  Transform* p = parent();
  localPosition_ = p ? p->InverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
  Transform* p = parent();
  return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quat world) {
  Transform* p = parent();
  // World rotation is parent * local, so the parent's inverse must multiply from the left.
  localRotation_ = p ? p->rotation().Inverse() * world : world;
}

// Multiplies scales axis by axis and ignores rotations: parent (2, 1, 1) and local (3, 1, 1) give
// (6, 1, 1).
Vec3 Transform::lossyScale() const {
  Transform* p = parent();
  return p ? Scale(p->lossyScale(), localScale_) : localScale_;
}

}  // namespace kestrin::engine
