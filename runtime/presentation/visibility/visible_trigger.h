#pragma once
// Relays the engine's visibility notifications of the renderer on its object as a flag and
// a callback. The base of the skeletal-animation shell, which overrides the hooks.

#include <functional>

#include "engine/core/component.h"
#include "engine/lua/fwd.h"
#include "engine/render/render_components.h"

namespace kestrin::runtime {

class VisibleTrigger : public engine::Behaviour {
  KESTRIN_OBJECT(VisibleTrigger, engine::Behaviour)

 public:
  using Callback = std::function<void(VisibleTrigger*, bool)>;

  // Called after each change; assigning replaces the previous value.
  Callback VisibleChanged;

  // Whether some camera sees the renderer; false without a renderer.
  bool Visible() const { return visible_; }
  engine::Renderer* Renderer() const { return renderer_.Get(); }

  VisibleTrigger() = default;
  static void BindLua(engine::lua::State& lua);

 protected:
  // Takes the object's renderer and its visibility.
  void Awake() override;
  void OnBecameVisible() override;
  void OnBecameInvisible() override;
  void OnDestroy() override { VisibleChanged = nullptr; }

  bool visible_ = false;
  engine::Ref<engine::Renderer> renderer_;
};

}  // namespace kestrin::runtime
