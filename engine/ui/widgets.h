#pragma once
// UI widgets of the engine: the state a script reads and sets; drawing is not done headless.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/lua/fwd.h"
#include "engine/lua/value.h"
#include "engine/ui/graphic.h"

namespace kestrin::engine {

class Text final : public Graphic {
  KESTRIN_OBJECT(Text, Graphic)

 public:
  Text() {
    color = {0, 0, 0, 1};
    raycastTarget = false;
  }

  std::string text = "";
  int fontSize = 14;
};

class Image final : public Graphic {
  KESTRIN_OBJECT(Image, Graphic)

 public:
  std::string sprite = "";
  float fillAmount = 1;
  // The picture's own size in canvas units; SetNativeSize gives it to the rectangle.
  Vec2 nativeSize{100, 100};
  void SetNativeSize();
};

// The listeners of a button's click, in the order they were added.
class ButtonClickedEvent {
 public:
  int AddListener(std::function<void()> listener) { return listeners_.Connect(std::move(listener)); }
  void RemoveListener(int id) { listeners_.Disconnect(id); }
  // Lua listeners: the same function added twice is called twice, removed once per call.
  void AddLuaListener(const lua::Function& listener);
  void RemoveLuaListener(const lua::Function& listener);
  void RemoveAllListeners();
  void Invoke() const { listeners_.Emit(); }
  size_t Count() const { return listeners_.Count(); }

 private:
  Signal<> listeners_;
  std::vector<std::pair<lua::Function, int>> luaListeners_;
};

class Button final : public Behaviour {
  KESTRIN_OBJECT(Button, Behaviour)

 public:
  bool interactable = true;
  ButtonClickedEvent onClick;

  // What a pointer click does: the listeners run when the button is interactable and
  // active and enabled. Returns whether they ran.
  bool Click();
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
  // Units a second the content moves at; set by whoever drags or scrolls it.
  Vec2 velocity{};
  void StopMovement() { velocity = {}; }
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
