/*
 * Finds which graphics of one canvas lie under a pointer. Raycast first checks the display and
 * screen bounds, then converts the pointer to canvas units, collects the hits and turns them into
 * results. Depths are counted over the whole tree of the canvas that decides the sorting, so the
 * results of nested canvases that share it can be ordered against each other. The hit buffer is
 * reused between calls.
 */
#include "engine/ui/graphic_raycaster.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/lua/binding.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_layout.h"

namespace kestrin::engine {

namespace {
constexpr auto kGraphicRaycasterFields = [](auto& fields) {
  fields.Field("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics)
      .Field("blockingMask", &GraphicRaycaster::blockingMask)
      .Field("blockingObjects", &GraphicRaycaster::blockingObjects);
};
}  // namespace

const TypeInfo& GraphicRaycaster::StaticType() {
  static const TypeInfo type = TypeInfo::Make<GraphicRaycaster>("Engine.UI.GraphicRaycaster", kGraphicRaycasterFields);
  return type;
}

namespace {

Vec2 ScreenSize() {
  const Application& app = Engine::Current().application();
  return {static_cast<float>(app.screenWidth()), static_cast<float>(app.screenHeight())};
}

// The scale of the nearest scaler on the canvas or above it (a nested canvas has none).
float ScaleOf(const Canvas& canvas) {
  for (const GameObject* object = canvas.gameObject(); object; object = object->parent())
    if (auto* scaler = object->GetComponent<CanvasScaler>()) return scaler->ScaleFactor(ScreenSize());
  return 1.f;
}

// The canvas whose sorting a canvas shows with: itself when it is the top one or
// overrides, else that of the canvas above it.
const Canvas& SortingCanvas(const Canvas& canvas) {
  // An overriding canvas ends the climb, so a canvas nested in it sorts with it and not with the
  // topmost one.
  if (canvas.overrideSorting) return canvas;
  for (GameObject* p = canvas.gameObject()->parent(); p; p = p->parent())
    if (auto* above = p->GetComponent<Canvas>()) return SortingCanvas(*above);
  return canvas;
}

// Depth-first over the sorting canvas, in drawing order: every active graphic takes the
// next depth; the hits are those that belong to `canvas` (not to a canvas inside it).
void Collect(const GameObject& object, const Canvas& canvas, const Canvas* current, int& depth, Vec2 point,
             Vec2 canvasSize, std::vector<std::pair<Graphic*, int>>& hits) {
  // An inactive object is left out with its whole subtree, and takes no depth numbers.
  if (!object.activeInHierarchy()) return;
  if (auto* own = object.GetComponent<Canvas>()) current = own;
  for (const auto& component : object.components()) {
    auto* graphic = dynamic_cast<Graphic*>(component.get());
    if (!graphic || !graphic->isActiveAndEnabled()) continue;
    // The depth is taken before the filters below, so each raycaster under the same sorting canvas
    // counts alike. With an image, a nested canvas holding an image, and another image as
    // siblings, the depths are 0, 1 and 2: the outer canvas reports 0 and 2, the nested one 1.
    int at = depth++;
    if (current != &canvas || !graphic->raycastTarget) continue;
    Rect r = CanvasRect(object, canvasSize);
    // All four edges count as inside.
    bool inside = point.x >= r.x && point.x <= r.x + r.width && point.y >= r.y && point.y <= r.y + r.height;
    if (inside && graphic->IsRaycastLocationValid(point)) hits.emplace_back(graphic, at);
  }
  // Children come after their parent's graphics and later siblings after earlier ones, so what is
  // drawn later gets the higher depth.
  for (size_t i = 0; i < object.childCount(); ++i)
    Collect(*object.GetChild(i), canvas, current, depth, point, canvasSize, hits);
}

}  // namespace

Canvas* GraphicRaycaster::canvas() {
  // The flag, not the pointer, records the lookup, so a missing canvas is remembered too: one
  // added after the first call is not picked up.
  if (!canvasTaken_) {
    canvasTaken_ = true;
    canvas_ = GetComponent<Canvas>();
  }
  return canvas_.Get();
}

bool GraphicRaycaster::PointerInView(const PointerEventData& pointer) {
  Canvas* own = canvas();
  if (!own || pointer.displayIndex != own->targetDisplay) return false;
  Vec2 screen = ScreenSize();
  float x = pointer.position.x / screen.x, y = pointer.position.y / screen.y;
  // Both screen edges are included. On a screen of zero size the quotients are infinite or NaN,
  // and the pointer is out of view.
  return x >= 0 && x <= 1 && y >= 0 && y <= 1;
}

Vec2 GraphicRaycaster::CanvasPoint(const PointerEventData& pointer) {
  float scale = canvas() ? ScaleOf(*canvas()) : 1.f;
  // At scale 2, the pixel (400, 300) becomes the canvas point (200, 150).
  return {pointer.position.x / scale, pointer.position.y / scale};
}

void GraphicRaycaster::HitGraphics(Vec2 point, std::vector<std::pair<Graphic*, int>>& hits) {
  hits.clear();
  Canvas* own = canvas();
  if (!own) return;
  float scale = ScaleOf(*own);
  Vec2 screen = ScreenSize();
  int depth = 0;
  const Canvas& sorting = SortingCanvas(*own);
  // The walk starts at the sorting canvas, not at this one, to get shared depths. The size is the
  // screen in canvas units: 1600x1200 pixels at scale 2 make 800x600.
  Collect(*sorting.gameObject(), *own, &sorting, depth, point, {screen.x / scale, screen.y / scale}, hits);
  std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
}

void GraphicRaycaster::AddResults(const PointerEventData& pointer, const std::vector<std::pair<Graphic*, int>>& hits,
                                  std::vector<RaycastResult>& results) {
  // Needs a canvas on this object; Raycast ensures that by returning early when PointerInView
  // finds none.
  const Canvas& sorting = SortingCanvas(*canvas());
  for (const auto& [graphic, depth] : hits) {
    Vec3 forward = graphic->transform()->rotation().Rotate({0, 0, 1});
    // A graphic turned 180 degrees about y has forward z -1 and is dropped, as is one seen exactly
    // edge-on, where z is 0.
    if (ignoreReversedGraphics && forward.z <= 0) continue;
    RaycastResult result;
    result.gameObject = graphic->gameObject();
    result.module = this;
    result.distance = 0;
    // Taken before the push, so it counts the results of earlier raycasters as well and can settle
    // ties in the event system's sort.
    result.index = static_cast<int>(results.size());
    result.depth = depth;
    result.sortingLayer = sorting.sortingLayerID;
    result.sortingOrder = sorting.sortingOrder;
    result.worldPosition = {pointer.position.x, pointer.position.y, graphic->transform()->position().z};
    result.worldNormal = forward * -1;
    result.screenPosition = pointer.position;
    result.displayIndex = pointer.displayIndex;
    results.push_back(result);
  }
}

void GraphicRaycaster::Raycast(const PointerEventData& pointer, std::vector<RaycastResult>& results) {
  if (!PointerInView(pointer)) return;
  HitGraphics(CanvasPoint(pointer), hits_);
  AddResults(pointer, hits_, results);
}

void BindGraphicRaycaster(lua::State& lua) {
  lua::Class<GraphicRaycaster>(lua, "Engine.UI.GraphicRaycaster").Base<Behaviour>().Fields(kGraphicRaycasterFields);
}

}  // namespace kestrin::engine
