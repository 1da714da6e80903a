#pragma once
// A boot-scene behaviour of the `kestrin` command that lets a user follow the game's
// screens from the terminal: one line for each screen the UI manager opens, and one for
// each closed screen it destroys. The lines bypass the framework's log level.
//
//   { "type": "Kestrin.App.UIReport" }

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace kestrin::runtime {
class UIComponent;
struct UIScreenEvent;
}  // namespace kestrin::runtime

namespace kestrin::app {

class UIReport : public engine::Behaviour {
  KESTRIN_OBJECT(UIReport, engine::Behaviour)

 public:
  // "[ui] opened Assets/Game/Prefabs/UIWelcome (Screen)", "[ui] closed ... (modal Screen)".
  static std::string Describe(const char* what, const runtime::UIScreenEvent& event);

 protected:
  // Connects to the UI manager as soon as the UI component has one.
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Ref<runtime::UIComponent> ui_;
  int opened_ = 0, closed_ = 0;
};

}  // namespace kestrin::app
