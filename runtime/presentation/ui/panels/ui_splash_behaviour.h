#pragma once
// The splash picture shown from the first frame until the loading screen replaces it:
// the platform's own picture on the root image.

#include <string>

#include "engine/core/component.h"
#include "engine/ui/widgets.h"

namespace kestrin::runtime {

class UISplashBehaviour : public engine::Behaviour {
  KESTRIN_OBJECT(UISplashBehaviour, engine::Behaviour)

 public:
  UISplashBehaviour() = default;

  float duration = 3;
  engine::Ref<engine::Image> RootSprite;
  std::string AndroidSprite, IosSprite;  // picture names

  float Duration() const { return duration; }

  static void BindLua(engine::lua::State& lua);

 protected:
  // The iPhone platform shows IosSprite; every other one AndroidSprite.
  void Start() override;
};

}  // namespace kestrin::runtime
