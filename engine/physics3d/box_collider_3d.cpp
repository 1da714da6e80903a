#include "engine/physics3d/box_collider_3d.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/lua/binding.h"
#include "engine/lua/math_stack.h"
#include "engine/physics3d/contacts_3d.h"

namespace kestrin::engine {
namespace {
constexpr auto kBoxCollider3DFields = [](auto& fields) {
  fields.Field("center", &BoxCollider3D::center).Field("size", &BoxCollider3D::size);
};
}  // namespace

const TypeInfo& BoxCollider3D::StaticType() {
  static const TypeInfo type = TypeInfo::Make<BoxCollider3D>("Engine.BoxCollider3D", kBoxCollider3DFields);
  return type;
}

void SendCollision3D(GameObject& object, ContactPhase phase, const std::shared_ptr<Collision3D>& collision) {
  ForEachContactReceiver<Contact3DReceiver>(object, [&](Contact3DReceiver& r) { r.OnCollision3D(phase, collision); });
}

void SendTrigger3D(GameObject& object, ContactPhase phase, BoxCollider3D* other) {
  ForEachContactReceiver<Contact3DReceiver>(object, [&](Contact3DReceiver& r) { r.OnTrigger3D(phase, other); });
}

void BindPhysics3D(lua::State& lua) {
  lua::Class<BoxCollider3D>(lua, "Engine.BoxCollider3D").Base<Behaviour>().Fields(kBoxCollider3DFields);
  lua::Class<Collision3D>(lua, "Engine.Collision3D")
      .Property("collider", [](Collision3D& c) { return c.collider.Get(); })
      .Property("otherCollider", [](Collision3D& c) { return c.otherCollider.Get(); })
      .Property("gameObject", [](Collision3D& c) -> GameObject* {
        return c.otherCollider ? c.otherCollider->gameObject() : nullptr;
      });
}

}  // namespace kestrin::engine
