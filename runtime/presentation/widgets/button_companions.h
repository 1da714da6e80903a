#pragma once
// Companions of a button that react to the pointer going down and up: a press relay, a
// key-sound trigger and a press-scale feedback. Each acts only while its object has no
// button, or the button is enabled and interactable.

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/lua/fwd.h"
#include "engine/tween/tween.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/widgets.h"

namespace kestrin::runtime {

// Whether a companion on an object with `button` (null: none) may act.
bool ButtonGatePasses(const engine::Button* button);

class BtnPressComponent final : public engine::Behaviour,
                                public engine::IPointerDownHandler,
                                public engine::IPointerUpHandler {
  KESTRIN_OBJECT(BtnPressComponent, engine::Behaviour)

 public:
  std::function<void(bool)> _onPress;
  void Register(std::function<void(bool)> onPress) { _onPress = std::move(onPress); }

  // Both report failures of the callback with Log.Error and end the event there.
  void OnPointerDown(engine::PointerEventData& event) override;
  void OnPointerUp(engine::PointerEventData& event) override;

  static void BindLua(engine::lua::State& lua);

 protected:
  void Awake() override;
  void OnDestroy() override { _onPress = nullptr; }

 private:
  void Relay(bool pressed);
  engine::Ref<engine::Button> button_;
};

class BtnSoundComponent final : public engine::Behaviour, public engine::IPointerDownHandler {
  KESTRIN_OBJECT(BtnSoundComponent, engine::Behaviour)

 public:
  // A key of the Lua "SoundHelper"; played through its "PlaySoundByKey" on pointer down.
  std::string soundKey = "";

  void OnPointerDown(engine::PointerEventData& event) override;

  static void BindLua(engine::lua::State& lua);

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::Button> button_;
};

class BtnTweenComponent : public engine::Behaviour,
                          public engine::IPointerDownHandler,
                          public engine::IPointerUpHandler,
                          public engine::IPointerExitHandler {
  KESTRIN_OBJECT(BtnTweenComponent, engine::Behaviour)

 public:
  static constexpr float PressScale = 1.1f;
  static constexpr float PressDuration = 0.06f;
  static constexpr float ReleaseDuration = 0.06f;

  // Told true when the press animation starts, false when the release one starts.
  std::function<void(bool)> onPass;
  bool isPressed() const { return isPressed_; }

  // A failure of the handlers is logged with Log.Error and raised again.
  void OnPointerDown(engine::PointerEventData& event) override;
  void OnPointerUp(engine::PointerEventData& event) override;
  void OnPointerExit(engine::PointerEventData& event) override;

  static void BindLua(engine::lua::State& lua);

 protected:
  void Awake() override;
  void OnDisable() override { onPass = nullptr; }
  void OnDestroy() override;
  // Ends a press at once: both tweens killed, not pressed, scale 1.
  void CancelPress();

 private:
  void Release();
  engine::TweenId PressId() const;
  engine::TweenId ReleaseId() const;

  bool isPressed_ = false;
  engine::Ref<engine::Button> button_;
};

}  // namespace kestrin::runtime
