/*
 * Turns a screen position into the object or button under it. Click asks PointerTarget for the
 * front object, which in turn takes the first live entry of the list that RaycastAll gathers and
 * sorts. Nothing is kept between calls, so each one searches the world afresh.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/lua/binding.h"
#include "engine/lua/math_stack.h"
#include "engine/lua/scene_handle.h"
#include "engine/ui/widgets.h"

namespace kestrin::engine {

void EventSystem::RaycastAll(const World& world, const PointerEventData& pointer, std::vector<RaycastResult>& results) {
  results.clear();
  for (Component* component : world.FindObjectsOfType(GraphicRaycaster::StaticType())) {
    auto* raycaster = static_cast<GraphicRaycaster*>(component);
    if (raycaster->isActiveAndEnabled()) raycaster->Raycast(pointer, results);
  }
  // Each key counts only when those before it are equal: order 5 with depth 0 comes before order 1
  // with depth 40 in the same layer.
  std::stable_sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    if (a.depth != b.depth) return a.depth > b.depth;
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.index < b.index;
  });
}

GameObject* EventSystem::PointerTarget(const World& world, Vec2 position) {
  std::vector<RaycastResult> results;
  RaycastAll(world, {position, 0}, results);
  // A result whose object is gone reads as null, and the next one behind it is taken.
  for (const RaycastResult& result : results)
    if (GameObject* hit = result.gameObject.Get()) return hit;
  return nullptr;
}

Button* EventSystem::Click(const World& world, Vec2 position) {
  for (GameObject* object = PointerTarget(world, position); object; object = object->parent()) {
    // The first button on the way up ends the search even if it refuses the click, so a button
    // further up never receives it instead.
    if (auto* button = object->GetComponent<Button>()) return button->Click() ? button : nullptr;
  }
  return nullptr;
}

void BindEventSystem(lua::State& lua) {
  lua::Class<EventSystem>(lua, "Engine.EventSystems.EventSystem")
      .StaticMethod("Click",
                    [](float x, float y) {
                      // Lua learns only whether a button was clicked, not which one.
                      return EventSystem::Click(Engine::Current().world(), {x, y}) != nullptr;
                    })
      .Params({"x:px", "y:px"})
      .StaticMethod("PointerTarget",
                    [](float x, float y) {
                      return EventSystem::PointerTarget(Engine::Current().world(), {x, y});
                    })
      .Params({"x:px", "y:px"});
}

}  // namespace kestrin::engine
