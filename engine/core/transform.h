#pragma once
// Placement of a scene object relative to its parent. RectTransform adds the layout
// rectangle of UI objects.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace kestrin::engine {

class Transform : public Component {
  KESTRIN_OBJECT(Transform, Component)

 public:
  Transform() = default;

  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 value) { localPosition_ = value; }
  Quat localRotation() const { return localRotation_; }
  void SetLocalRotation(Quat value) { localRotation_ = value; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 value) { localScale_ = value; }

  // World placement through the parent chain.
  Vec3 position() const;
  void SetPosition(Vec3 world);
  Quat rotation() const;
  void SetRotation(Quat world);
  Vec3 lossyScale() const;

  Transform* parent() const;
  // Maps a point between this object's local space and the world.
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

 private:
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_{1, 1, 1};
};

class RectTransform final : public Transform {
  KESTRIN_OBJECT(RectTransform, Transform)

 public:
  RectTransform() = default;

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};
  Vec2 pivot{0.5f, 0.5f};

  // The serialised fields, which scripts read and write too (see type_builder.h).
  static void DescribeFields(auto& fields) {
    fields.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("pivot", &RectTransform::pivot);
  }
};

}  // namespace kestrin::engine
