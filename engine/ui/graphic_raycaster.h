#pragma once
// Finds the graphics of one canvas under a pointer, for the event system. Only screen
// overlay canvases are tested the way a camera would see them; the pointer's position is
// in pixels from the screen's lower left corner.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/lua/fwd.h"

namespace kestrin::engine {

class Canvas;
class GameObject;
class Graphic;
class GraphicRaycaster;

// A pointer's event record, handed to every handler of one event.
struct PointerEventData {
  Vec2 position;
  int displayIndex = 0;
  // The object receiving the drag events of this pointer; clearing it ends them.
  Ref<GameObject> pointerDrag;
  // The object the pointer went down on.
  Ref<GameObject> pointerPress;
};

struct RaycastResult {
  Ref<GameObject> gameObject;
  GraphicRaycaster* module = nullptr;
  float distance = 0;
  int index = 0;  // the result list's count before this result was added
  int depth = 0;
  int sortingLayer = 0;
  int sortingOrder = 0;
  Vec3 worldPosition;
  Vec3 worldNormal;
  Vec2 screenPosition;
  int displayIndex = 0;
};

class GraphicRaycaster : public Behaviour {
  KESTRIN_OBJECT(GraphicRaycaster, Behaviour)

 public:
  GraphicRaycaster() = default;

  bool ignoreReversedGraphics = true;
  // The collider layers, and kinds (0 none, 1 2D, 2 3D, 3 both), that stop a pointer
  // from reaching this canvas.
  int blockingMask = -1;
  int blockingObjects = 0;

  // Appends the hits of this canvas, highest depth first.
  virtual void Raycast(const PointerEventData& pointer, std::vector<RaycastResult>& results);
  // The canvas on this object, taken on first use and kept.
  Canvas* canvas();

 protected:
  // Whether the pointer lies on this canvas's display and inside the screen.
  bool PointerInView(const PointerEventData& pointer);
  // The graphics of this canvas that a pointer at `point` (canvas units) hits, into
  // `hits`, highest depth first (their depth is their place in drawing order).
  void HitGraphics(Vec2 point, std::vector<std::pair<Graphic*, int>>& hits);
  // The pointer in canvas units.
  Vec2 CanvasPoint(const PointerEventData& pointer);
  // The results of the hits that face the viewer.
  void AddResults(const PointerEventData& pointer, const std::vector<std::pair<Graphic*, int>>& hits,
                  std::vector<RaycastResult>& results);

  std::vector<std::pair<Graphic*, int>> hits_;  // kept between events

 private:
  Ref<Canvas> canvas_;
  bool canvasTaken_ = false;
};

// Binds Engine.UI.GraphicRaycaster.
void BindGraphicRaycaster(lua::State& lua);

}  // namespace kestrin::engine
