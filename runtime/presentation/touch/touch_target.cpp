/*
 * Gives the two marker components their run-time type information and their Lua classes. Each
 * marker has one field table that feeds both, so a field added there reaches the serialised data
 * and the scripts together. Ext is outside that table and gets a hand-written Lua property.
 */
#include "runtime/presentation/touch/touch_target.h"

#include "engine/core/game_object.h"
#include "engine/lua/lua.h"
#include "runtime/core/log/txt.h"

namespace kestrin::runtime {

namespace {
// The strings are the names that data and scripts use, so a member can be renamed freely but its
// string cannot. "Type" maps to TargetType.
constexpr auto kTouchTargetFields = [](auto& fields) {
  fields.Field("Type", &TouchTarget::TargetType)
      .Field("Sid", &TouchTarget::Sid)
      .Field("Tid", &TouchTarget::Tid)
      .Field("draggable", &TouchTarget::draggable)
      .Field("ignore", &TouchTarget::ignore)
      .Field("cantDragByLogicCache", &TouchTarget::cantDragByLogicCache);
};
constexpr auto kTouchOverlayFields = [](auto& fields) { fields.Field("CantPushUI", &TouchOverlayUI::CantPushUI); };
}  // namespace

const engine::TypeInfo& TouchTarget::StaticType() {
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<TouchTarget>("Kestrin.Runtime.TouchTarget", kTouchTargetFields);
  return type;
}

std::string TouchTarget::ToString() const {
  // A nil Ext is passed as an empty argument, so its conversion to display text is skipped.
  FormatArg ext = Ext.IsNil() ? FormatArg() : FormatArg(Ext.ToDisplayString());
  // The arguments fill {0} to {4} by position, so their order must follow the format string.
  return Txt::FormatWith("TouchTarget name:{0}, Type:{1} Sid:{2} Tid:{3} Ext:{4}", gameObject()->name(), TargetType,
                         Sid, Tid, ext);
}

// Ext needs its own getter and setter here because the shared field table does not list it.
void TouchTarget::BindLua(engine::lua::State& lua) {
  engine::lua::Class<TouchTarget>(lua, "Kestrin.Runtime.TouchTarget")
      .Base<engine::Behaviour>()
      .Fields(kTouchTargetFields)
      .Property(
          "Ext", [](TouchTarget& self) { return self.Ext; },
          [](TouchTarget& self, engine::lua::Value value) { self.Ext = std::move(value); })
      .Method("ToString", &TouchTarget::ToString);
}

const engine::TypeInfo& TouchOverlayUI::StaticType() {
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<TouchOverlayUI>("Kestrin.Runtime.TouchOverlayUI", kTouchOverlayFields);
  return type;
}

void TouchOverlayUI::BindLua(engine::lua::State& lua) {
  engine::lua::Class<TouchOverlayUI>(lua, "Kestrin.Runtime.TouchOverlayUI")
      .Base<engine::Behaviour>()
      .Fields(kTouchOverlayFields);
}

}  // namespace kestrin::runtime
