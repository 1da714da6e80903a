#pragma once
// UI widgets of the engine: the state a script reads and sets; drawing is not done headless.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/lua/fwd.h"

namespace kestrin::engine {

class Text final : public Behaviour {
  KESTRIN_OBJECT(Text, Behaviour)

 public:
  std::string text = "";
  int fontSize = 14;
  Color color = {0, 0, 0, 1};
  bool raycastTarget = false;
};

class Image final : public Behaviour {
  KESTRIN_OBJECT(Image, Behaviour)

 public:
  std::string sprite = "";
  Color color{};
  float fillAmount = 1;
  bool raycastTarget = true;
};

class Button final : public Behaviour {
  KESTRIN_OBJECT(Button, Behaviour)

 public:
  bool interactable = true;
};

class Scrollbar final : public Behaviour {
  KESTRIN_OBJECT(Scrollbar, Behaviour)

 public:
  float value = 0;
  float size = 0.2f;
  bool interactable = true;
};

class ScrollRect final : public Behaviour {
  KESTRIN_OBJECT(ScrollRect, Behaviour)

 public:
  Vec2 normalizedPosition = {0, 1};
  bool horizontal = true;
  bool vertical = true;
};

class Toggle final : public Behaviour {
  KESTRIN_OBJECT(Toggle, Behaviour)

 public:
  bool isOn = false;
  bool interactable = true;
};

class Slider final : public Behaviour {
  KESTRIN_OBJECT(Slider, Behaviour)

 public:
  float value = 0;
  float minValue = 0;
  float maxValue = 1;
  bool interactable = true;
};

class Dropdown final : public Behaviour {
  KESTRIN_OBJECT(Dropdown, Behaviour)

 public:
  int value = 0;
  std::vector<std::string> options{};
  bool interactable = true;
};

class InputField final : public Behaviour {
  KESTRIN_OBJECT(InputField, Behaviour)

 public:
  std::string text = "";
  int characterLimit = 0;
  bool interactable = true;
};

// Binds the classes above under "Engine.UI".
void BindWidgets(lua::State& lua);

}  // namespace kestrin::engine
