#pragma once
// A bar of segments made from four template objects (first, last, middle and the whole
// bar for a single segment); the current segment flashes. Middle copies are pooled for
// the bar's whole life.

#include <deque>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/lua/fwd.h"
#include "engine/ui/widgets.h"

namespace kestrin::runtime {

class SegmentsProgressBar final : public engine::Behaviour {
  KESTRIN_OBJECT(SegmentsProgressBar, engine::Behaviour)

 public:
  engine::Ref<engine::GameObject> head, tail, middle, full;
  bool disableFlash = false;
  float flashDuration = 0.35f;
  float flashAlphaMin = 0.2f;
  float flashAlphaMax = 0.8f;
  bool autoWidth = false;
  float initWidth = 60;
  float widthFactor = 0.5f;

  // Shows segments 1 .. current of total (both held to sensible ranges), the current one
  // flashing. With disableFlash the bar stays empty.
  void Set(int currentValue, int totalValue);
  // The object shown for the current value (`full` for a one-segment bar), null while
  // nothing is shown.
  engine::GameObject* CurrentSegment() const { return currentSegment_.Get(); }
  const std::string& flashTweenId() const { return flashTweenId_; }
  float segmentWidth() const { return segmentWidth_; }
  int current() const { return current_; }
  int total() const { return total_; }

  static void BindLua(engine::lua::State& lua);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override { StopFlash(); }
  void OnDestroy() override { KillFlash(); }

 private:
  void ClearSegments();
  engine::GameObject* ShowSegment(int v);
  void StartFlash();
  void StopFlash();
  void KillFlash();

  std::string flashTweenId_;
  std::deque<engine::Ref<engine::GameObject>> segmentPool_;
  std::vector<engine::Ref<engine::GameObject>> activeSegments_;
  int firstSegmentSiblingIndex_ = 1;
  float segmentWidth_ = 0;
  int current_ = 0;
  int total_ = 0;
  engine::Ref<engine::Image> flashImage_;
  engine::Ref<engine::GameObject> currentSegment_;
};

}  // namespace kestrin::runtime
