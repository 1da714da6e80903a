/*
 * Shows progress as a row of equal segments, the last of which flashes. Set does the work: it
 * clamps the numbers, sizes the bar, returns the old segments through ClearSegments, places the
 * new ones with ShowSegment and starts the flash. The first and last positions use the head and
 * tail objects, those between use copies of middle kept in a pool, and a bar of one segment uses
 * full. flashImage_ and flashTweenId_ link the shown segment to its running tween, so the flash
 * has to be stopped before segments are reused.
 */
#include "runtime/presentation/widgets/image/segments_progress_bar.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/lua/lua.h"
#include "engine/lua/math_stack.h"
#include "engine/tween/tween_shortcuts.h"
#include "engine/ui/rect_layout.h"

namespace kestrin::runtime {

namespace lua = engine::lua;

namespace {
void Hide(const engine::Ref<engine::GameObject>& object) {
  if (engine::GameObject* o = object.Get()) o->SetActive(false);
}
// Null for an object without a rectangle transform, so callers test the result.
engine::RectTransform* RectOf(engine::GameObject& object) {
  return dynamic_cast<engine::RectTransform*>(object.transform());
}
}  // namespace

const engine::TypeInfo& SegmentsProgressBar::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<SegmentsProgressBar>(
      "SegmentsProgressBar", [](engine::TypeBuilder<SegmentsProgressBar>& t) {
        t.Field("head", &SegmentsProgressBar::head)
            .Field("tail", &SegmentsProgressBar::tail)
            .Field("middle", &SegmentsProgressBar::middle)
            .Field("full", &SegmentsProgressBar::full)
            .Field("disableFlash", &SegmentsProgressBar::disableFlash)
            .Field("flashDuration", &SegmentsProgressBar::flashDuration)
            .Field("flashAlphaMin", &SegmentsProgressBar::flashAlphaMin)
            .Field("flashAlphaMax", &SegmentsProgressBar::flashAlphaMax)
            .Field("autoWidth", &SegmentsProgressBar::autoWidth)
            .Field("initWidth", &SegmentsProgressBar::initWidth)
            .Field("widthFactor", &SegmentsProgressBar::widthFactor);
      });
  return type;
}

// The four objects start hidden; middle serves as the template for copies, and ShowSegment
// activates the copies, not the template.
void SegmentsProgressBar::Awake() {
  Hide(head);
  Hide(tail);
  Hide(middle);
  Hide(full);
}

void SegmentsProgressBar::OnEnable() {
  // Before Set has picked an image there is nothing to flash.
  if (flashImage_) StartFlash();
}

void SegmentsProgressBar::Set(int currentValue, int totalValue) {
  // At least one segment always counts as reached: Set(0, 5) is treated as 1 of 5, Set(7, 5) as 5
  // of 5 and Set(0, 0) as 1 of 1.
  total_ = std::max(totalValue, 1);
  current_ = std::min(total_, std::max(currentValue, 1));
  engine::RectTransform* bar = RectOf(*gameObject());
  // Each segment after the first adds initWidth * widthFactor: with 100 and 0.5, three segments
  // give 200. This comes before the width is measured below, so the segments divide the new width.
  if (autoWidth && bar)
    bar->sizeDelta.x = initWidth + initWidth * (widthFactor * static_cast<float>(std::max(totalValue - 1, 0)));
  float width = engine::RectSize(*gameObject(), engine::CanvasSizeOf(*gameObject())).x;
  segmentWidth_ = width / static_cast<float>(total_);
  ClearSegments();
  if (disableFlash) return;
  if (total_ >= 2) {
    for (int v = 1; v <= current_; ++v) {
      engine::GameObject* shown = ShowSegment(v);
      if (v == current_ && shown) {
        currentSegment_ = shown;
        flashImage_ = shown->GetComponent<engine::Image>();
      }
    }
  } else if (engine::GameObject* whole = full.Get()) {
    whole->SetActive(true);
    currentSegment_ = whole;
    flashImage_ = whole->GetComponent<engine::Image>();
  } else {
    engine::EngineLog::Error("SegmentsProgressBar: no full object on " + gameObject()->name());
  }
  StartFlash();
}

void SegmentsProgressBar::ClearSegments() {
  // Comes first, while flashImage_ still names the old segment, whose alpha must return to 1
  // before it is pooled.
  StopFlash();
  for (const auto& segment : activeSegments_) {
    Hide(segment);
    // A reference whose object is gone is dropped here instead of entering the pool.
    if (segment) segmentPool_.push_back(segment);
  }
  activeSegments_.clear();
  Hide(head);
  Hide(tail);
  Hide(full);
  currentSegment_.Reset();
}

// In a bar of five, 1 is the head, 5 the tail and 2 to 4 are middles. Only middles enter
// activeSegments_; head and tail are single objects that ClearSegments hides directly.
engine::GameObject* SegmentsProgressBar::ShowSegment(int v) {
  engine::GameObject* object = nullptr;
  if (v == 1) {
    object = head.Get();
  } else if (v == total_) {
    object = tail.Get();
  } else {
    // Pooled objects may have been destroyed meanwhile; those entries are discarded until a live
    // one turns up, and a new copy is made only when the pool runs out.
    while (!object && !segmentPool_.empty()) {
      object = segmentPool_.front().Get();
      segmentPool_.pop_front();
    }
    if (!object && middle) object = gameObject()->world().Instantiate(*middle, gameObject());
    if (object) activeSegments_.emplace_back(object);
  }
  if (!object) {
    engine::EngineLog::Error("SegmentsProgressBar: no segment object for " + std::to_string(v));
    return nullptr;
  }
  object->SetActive(true);
  object->SetSiblingIndex(static_cast<size_t>(firstSegmentSiblingIndex_));
  if (engine::RectTransform* rect = RectOf(*object)) {
    // The width along x with the current anchors: what the anchors stretch plus sizeDelta.
    float stretched = engine::RectSize(*object, engine::CanvasSizeOf(*object)).x - rect->sizeDelta.x;
    // Setting sizeDelta this way gives the wanted width under any anchors: if they stretch the
    // object to 400 and a segment is 100 wide, sizeDelta.x becomes -300. The third segment then
    // sits at 200.
    rect->sizeDelta.x = segmentWidth_ - stretched;
    rect->anchoredPosition.x = segmentWidth_ * static_cast<float>(v - 1);
  }
  return object;
}

void SegmentsProgressBar::StartFlash() {
  engine::Image* image = flashImage_.Get();
  if (!image) return;
  // The fade runs from the current alpha down to flashAlphaMin, so the upper end is set first.
  image->SetAlpha(flashAlphaMax);
  // Enabling the bar can start a flash while one is still running; killing it keeps two tweens off
  // the same image.
  KillFlash();
  // The instance id keeps bars apart, so stopping one flash leaves the others running.
  flashTweenId_ = "SegmentsProgressBar_" + std::to_string(GetInstanceID());
  engine::TweenFade(engine::Engine::Current().tweens(), *image, flashAlphaMin, flashDuration)
      .SetLoops(-1, engine::LoopType::Yoyo)
      .SetEase(engine::Ease::OutSine)
      .SetId(flashTweenId_);
}

void SegmentsProgressBar::StopFlash() {
  engine::Image* image = flashImage_.Get();
  if (!image) return;
  KillFlash();
  // A pooled segment may come back as one that doesn't flash, so it must not keep a half-faded
  // alpha.
  image->SetAlpha(1);
}

void SegmentsProgressBar::KillFlash() {
  if (flashTweenId_.empty()) return;
  // There may be no current engine, as during shutdown; the id is cleared either way, and an empty
  // id means no flash is running.
  if (engine::Engine* e = engine::Engine::TryCurrent()) e->tweens().Kill(flashTweenId_);
  flashTweenId_.clear();
}

// Changes to autoWidth or disableFlash from Lua take effect at the next Set, which is where they
// are read.
void SegmentsProgressBar::BindLua(lua::State& lua) {
  lua::Class<SegmentsProgressBar>(lua, "SegmentsProgressBar")
      .Base<engine::Behaviour>()
      .Field("head", &SegmentsProgressBar::head)
      .Field("tail", &SegmentsProgressBar::tail)
      .Field("middle", &SegmentsProgressBar::middle)
      .Field("full", &SegmentsProgressBar::full)
      .Field("disableFlash", &SegmentsProgressBar::disableFlash)
      .Field("autoWidth", &SegmentsProgressBar::autoWidth)
      .Method("Set", &SegmentsProgressBar::Set)
      .Params({"currentValue", "totalValue"})
      .Property("CurrentSegment", &SegmentsProgressBar::CurrentSegment);
}

}  // namespace kestrin::runtime
