/*
 * Three components that sit beside a button and react to its pointer events: one relays press and
 * release to a callback, one plays a sound through a Lua function, one scales the object. Each
 * looks up its button in Awake, and ButtonGatePasses decides at pointer-down whether the press
 * counts. Exceptions from callbacks are logged in the handlers; the tween component also passes
 * them on.
 */
#include "runtime/presentation/widgets/button_companions.h"

#include <exception>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/lua/lua.h"
#include "engine/lua/math_stack.h"
#include "engine/tween/tween_shortcuts.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/log/log.h"
#include "runtime/lua/lua_component.h"

namespace kestrin::runtime {

namespace lua = engine::lua;

namespace {
// Rethrowing is the way to get at the exception behind an exception_ptr, and lets one helper turn
// anything caught by a catch-all handler into log text, including types not derived from
// std::exception.
std::string What(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}
}  // namespace

// No button counts as a pass, so these components also work on objects without one. An existing
// button must be active, enabled and interactable.
bool ButtonGatePasses(const engine::Button* button) {
  return !button || (button->isActiveAndEnabled() && button->interactable);
}

// ---- BtnPressComponent ----

const engine::TypeInfo& BtnPressComponent::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<BtnPressComponent>("Kestrin.Runtime.BtnPressComponent");
  return type;
}

void BtnPressComponent::Awake() { button_ = GetComponent<engine::Button>(); }

void BtnPressComponent::Relay(bool pressed) {
  try {
    if (ButtonGatePasses(button_.Get()) && _onPress) _onPress(pressed);
  } catch (...) {
    // The exception ends here, so a failing callback does not reach the event dispatch.
    Log::Error(What(std::current_exception()));
  }
}

void BtnPressComponent::OnPointerDown(engine::PointerEventData&) { Relay(true); }
void BtnPressComponent::OnPointerUp(engine::PointerEventData&) { Relay(false); }

void BtnPressComponent::BindLua(lua::State& lua) {
  // Lua can assign _onPress but not read it back: the getter returns an empty value.
  lua::Class<BtnPressComponent>(lua, "Kestrin.Runtime.BtnPressComponent")
      .Base<engine::Behaviour>()
      .Method("Register", &BtnPressComponent::Register)
      .Params({"onPress"})
      .Property(
          "_onPress", [](BtnPressComponent&) { return lua::Value(); },
          [](BtnPressComponent& self, std::function<void(bool)> f) { self._onPress = std::move(f); });
}

// ---- BtnSoundComponent ----

const engine::TypeInfo& BtnSoundComponent::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<BtnSoundComponent>(
      "BtnSoundComponent",
      [](engine::TypeBuilder<BtnSoundComponent>& t) { t.Field("soundKey", &BtnSoundComponent::soundKey); });
  return type;
}

void BtnSoundComponent::Awake() { button_ = GetComponent<engine::Button>(); }

void BtnSoundComponent::OnPointerDown(engine::PointerEventData&) {
  try {
    // An empty soundKey means a silent button.
    if (!ButtonGatePasses(button_.Get()) || soundKey.empty()) return;
    auto* luaComponent = KestrinComponentsGroup::GetComponent<LuaComponent>();
    // Without a LuaComponent, or with no valid play function set on it, the press passes silently
    // and nothing is logged.
    if (!luaComponent) return;
    lua::Function play = luaComponent->SoundPlayLuaFunction;
    if (play.IsValid()) play.Call(soundKey);
  } catch (...) {
    Log::Error(What(std::current_exception()));
  }
}

void BtnSoundComponent::BindLua(lua::State& lua) {
  lua::Class<BtnSoundComponent>(lua, "BtnSoundComponent")
      .Base<engine::Behaviour>()
      .Field("soundKey", &BtnSoundComponent::soundKey);
}

// ---- BtnTweenComponent ----

const engine::TypeInfo& BtnTweenComponent::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<BtnTweenComponent>("BtnTweenComponent");
  return type;
}

// Ids of this component's own tweens, so that destruction can kill them.
engine::TweenId BtnTweenComponent::PressId() const {
  // The instance id keeps the tweens of different buttons apart, so a Kill by id reaches only this
  // component's.
  return "BtnTweenComponent.press#" + std::to_string(GetInstanceID());
}
engine::TweenId BtnTweenComponent::ReleaseId() const {
  return "BtnTweenComponent.release#" + std::to_string(GetInstanceID());
}

void BtnTweenComponent::Awake() {
  isPressed_ = false;
  button_ = GetComponent<engine::Button>();
  transform()->SetLocalScale({1, 1, 1});
}

void BtnTweenComponent::OnPointerDown(engine::PointerEventData&) {
  try {
    // A second pointer-down before the release, such as from another finger, is ignored, so
    // onPass(true) is not repeated within one press.
    if (!ButtonGatePasses(button_.Get()) || isPressed_) return;
    isPressed_ = true;
    // The press tween starts from full size, whatever scale the object was left at.
    transform()->SetLocalScale({1, 1, 1});
    engine::TweenScale(engine::Engine::Current().tweens(), *transform(), {PressScale, PressScale, PressScale},
                       PressDuration)
        .SetId(PressId());
    if (onPass) onPass(true);
  } catch (...) {
    Log::Error(What(std::current_exception()));
    // Unlike the other two components, this one rethrows after logging, so the caller sees the
    // failure too.
    throw;
  }
}

// Shared by pointer-up and pointer-exit. The flag lets only the first of them act: dragging off
// the button releases it, and the later pointer-up finds isPressed_ false. The button gate is not
// asked, so a button disabled in mid-press still returns to full size.
void BtnTweenComponent::Release() {
  try {
    if (!isPressed_) return;
    isPressed_ = false;
    engine::TweenScale(engine::Engine::Current().tweens(), *transform(), {1, 1, 1}, ReleaseDuration).SetId(ReleaseId());
    if (onPass) onPass(false);
  } catch (...) {
    Log::Error(What(std::current_exception()));
    throw;
  }
}

void BtnTweenComponent::OnPointerUp(engine::PointerEventData&) { Release(); }
void BtnTweenComponent::OnPointerExit(engine::PointerEventData&) { Release(); }

// Ends a press at once, with no release tween and no onPass(false) call. The tweens are killed
// before the scale is reset, since one still running would overwrite it.
void BtnTweenComponent::CancelPress() {
  engine::TweenRunner& tweens = engine::Engine::Current().tweens();
  tweens.Kill(PressId());
  tweens.Kill(ReleaseId());
  isPressed_ = false;
  transform()->SetLocalScale({1, 1, 1});
}

// The tweens live in the engine's runner and act on this object's transform, so they are stopped
// with the component. Dropping onPass also frees whatever the callback captured.
void BtnTweenComponent::OnDestroy() {
  engine::TweenRunner& tweens = engine::Engine::Current().tweens();
  tweens.Kill(PressId());
  tweens.Kill(ReleaseId());
  onPass = nullptr;
}

void BtnTweenComponent::BindLua(lua::State& lua) {
  // As with _onPress, onPass is write-only for Lua, while isPressed is exposed for scripts to
  // query.
  lua::Class<BtnTweenComponent>(lua, "BtnTweenComponent")
      .Base<engine::Behaviour>()
      .Property(
          "onPass", [](BtnTweenComponent&) { return lua::Value(); },
          [](BtnTweenComponent& self, std::function<void(bool)> f) { self.onPass = std::move(f); })
      .Property("isPressed", &BtnTweenComponent::isPressed)
      .Constant("PressScale", PressScale)
      .Constant("PressDuration", PressDuration)
      .Constant("ReleaseDuration", ReleaseDuration);
}

}  // namespace kestrin::runtime
