#pragma once
// Pointer events over the UI: every active raycaster of the world adds its hits to one
// list, which is then ordered front to back; a click goes to the first hit's button.

#include <vector>

#include "engine/ui/graphic_raycaster.h"

namespace kestrin::engine {

class Button;
class World;

class EventSystem {
 public:
  // Clears `results`, lets every active and enabled raycaster add to it in object order
  // (a raycaster may also remove what earlier ones added), then sorts it: higher sorting
  // layer, higher sorting order, higher depth, nearer, earlier first.
  static void RaycastAll(const World& world, const PointerEventData& pointer, std::vector<RaycastResult>& results);
  // The object a pointer at `position` would press, or null.
  static GameObject* PointerTarget(const World& world, Vec2 position);
  // A pointer pressed and released at `position`: the nearest button on the first hit's
  // object or above it is clicked. Returns that button, or null when none was clicked.
  static Button* Click(const World& world, Vec2 position);
};

// Binds Engine.EventSystems.EventSystem (static Click and PointerTarget).
void BindEventSystem(lua::State& lua);

}  // namespace kestrin::engine
