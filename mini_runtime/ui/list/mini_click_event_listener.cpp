/*
 * Turns a pointer click on a UI object into one call of a replaceable handler. Get finds or adds
 * the component, SetClickEventHandler stores the handler, and OnPointerClick passes it the clicked
 * object; MiniListView wires its page dots this way.
 */
#include "mini_runtime/ui/list/mini_click_event_listener.h"

#include "engine/core/type_builder.h"
#include "engine/lua/lua.h"

namespace kestrin::mini {

const engine::TypeInfo& MiniClickEventListener::StaticType() {
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<MiniClickEventListener>("Kestrin.MiniRuntime.MiniClickEventListener");
  return type;
}

// Repeated calls on one object give the same relay, so a handler set later replaces the earlier
// one.
MiniClickEventListener* MiniClickEventListener::Get(engine::GameObject& object) {
  if (auto* relay = object.GetComponent<MiniClickEventListener>()) return relay;
  return object.AddComponent<MiniClickEventListener>();
}

void MiniClickEventListener::OnPointerClick() {
  // A copy: the handler may replace itself.
  ClickHandler handler = onClick_;
  // With no handler set, the click does nothing.
  if (handler) handler(gameObject());
}

void MiniClickEventListener::BindLua(engine::lua::State& lua) {
  using L = MiniClickEventListener;
  // A null object from a script yields null here, because the C++ Get takes a reference.
  engine::lua::Class<L>(lua, "Kestrin.MiniRuntime.MiniClickEventListener")
      .Base<engine::Behaviour>()
      .StaticMethod("Get", [](engine::GameObject* object) { return object ? L::Get(*object) : nullptr; })
      .Params({"object"})
      .Method("SetClickEventHandler",
              [](L& self, ClickHandler handler) { self.SetClickEventHandler(std::move(handler)); })
      .Params({"handler"})
      .Method("OnPointerClick", &L::OnPointerClick);
}

}  // namespace kestrin::mini
