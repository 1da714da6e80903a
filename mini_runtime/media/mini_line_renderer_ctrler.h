#pragma once
// A pipe (a hose) drawn from a fixed start towards a connector: a polyline of
// BezierNodeCount + 1 points along a Bezier curve, a head node at its end turned along the
// curve, and two timed animations the scripts start. The auto-join carries the head onto
// a connector in timed moves and reports back; the rebound springs the pipe back to its
// straight resting line and reports back. The scripts own the game logic and the states
// they alone set.
//
// Every tween carries its documented id ("PipeLineRender_…") and drives this component:
// its own kills reach only the tweens it started (another pipe's animation goes on), and
// its destruction ends them all. "PipeLineRender_Shake" belongs to the scripts and is
// killed by id alone.
//
// A template that breaks the preconditions (a missing node, fewer than 11 points, a
// rebound before any curve was drawn) has the unreachable parts skipped, never an index
// outside a list.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/lua/fwd.h"
#include "engine/render/line_renderer.h"

namespace kestrin::mini {

class MiniLineRendererCtrler : public engine::Behaviour {
  KESTRIN_OBJECT(MiniLineRendererCtrler, engine::Behaviour)

 public:
  using Vec3 = engine::Vec3;
  using PipeLineRenderFinishDelegate = std::function<void()>;
  using PipeLineReboundFinishDelegate = std::function<void(std::string dir)>;

  // Rebuilds CurBeziers from the quadratic curve through the live nodes 1, 2, 3 (point 0
  // is the resting start) and draws it.
  void GetDragBezier();
  // The auto-join: move onto targetPos (0.2 s), pause (0.1 s), pull back to autoBackPos,
  // overshoot past pipeJoinPos by 0.15 against toDir, settle on pipeJoinPos, then
  // ToJoinRect := null and cbFunc once. Steps 3 to 5 last 0.12, 0.05, 0.05 s × AnimTimeScale.
  void ShowAutoJoinPre(const std::string& dir, const std::string& toDir, Vec3 targetPos, Vec3 autoBackPos,
                       Vec3 pipeJoinPos, PipeLineRenderFinishDelegate cbFunc);
  void ShowAutoJoinPipeDelay(const std::string& dir, const std::string& toDir, Vec3 targetPos, Vec3 autoBackPos,
                             Vec3 pipeJoinPos);
  void ShowAutoGoBack(const std::string& dir, const std::string& toDir, Vec3 targetPos, Vec3 autoBackPos,
                      Vec3 pipeJoinPos);
  void ShowAutoJoinPipe(const std::string& dir, const std::string& toDir, Vec3 targetPos, Vec3 autoBackPos,
                        Vec3 pipeJoinPos);
  // Places PipeNote2 and PipeNote5 by the connector layout table (unknown types or
  // directions leave them), then refills TargetBeziers with the cubic curve from the
  // resting start through them to targetPos.
  void SetControlPos(const std::string& connectType, const std::string& toDir, Vec3 targetPos);
  // Stores the callback; unless already "InRebound", springs back to InitPoints over
  // ReboundEffectTime (reset to 0.2), ending early once the middle point is within 0.1,
  // then restores the nodes, calls the stored callback once with "Right" and hides the line.
  void ShowReboundEffect(PipeLineReboundFinishDelegate finishCallback);
  // startPos + (endPos − startPos) × interValue, interValue clamped to 0..1.
  static Vec3 GetInterValPoint(Vec3 startPos, Vec3 endPos, float interValue);
  void ClearCallBack();
  void StartShake(const std::string& /*pipeType*/) {}
  void StopShake();
  // The head angle in degrees from startPos to endPos: anticlockwise from +x, 0 on a shared
  // x or y; a segment so flat that its cosine computes to 1 counts as 0.99 (about 8.11°);
  // turned by -360 when clockwise, then by PipeType ("ConnectorDown" −90, "ConnectorUp" +90).
  double CalculateEulerAngles2D(Vec3 startPos, Vec3 endPos, bool isAnticlockwise) const;

  // Curves through the live node positions; t is not clamped.
  Vec3 formula(float t) const { return quardaticBezier(t); }
  Vec3 quardaticBezier(float t) const;
  Vec3 lineBezier(float t) const;
  Vec3 cubicBezier(float t) const;
  static Vec3 quardaticBezierByParam(Vec3 pos0, Vec3 pos1, Vec3 pos2, float t);
  static Vec3 cubicBezierByParam(Vec3 posStart, Vec3 pos1, Vec3 pos2, Vec3 posEnd, float t);

  // The tweens' steps: the move step, the head step towards `goal` and the rebound step,
  // each for a tween value.
  void MoveStep(float value);
  void HeadStep(float value, const std::string& dir, const std::string& toDir, Vec3 goal);
  void OnReboundStep(double value);
  void OnReboundComplete();

  const std::string& CurState() const { return curState_; }
  void SetCurState(std::string state) { curState_ = std::move(state); }
  float AnimTimeScale() const { return animTimeScale_; }

  // Serialised.
  engine::Ref<engine::Transform> PipeNote1, PipeNote2, PipeNote3, PipeNote4, PipeNote5, FollowNote;
  engine::Ref<engine::Transform> PipeShakeNote1, PipeShakeNote3, ToJoinRect;
  int BezierNodeCount = 20;
  int BezierTotalCount = 21;
  float ReboundEffectTime = 0.2f;
  float ShakeEffectTime = 0.2f;

  std::vector<Vec3> CurBeziers, TargetBeziers, InitPoints, BezierPoints_shake, BezierPoints_Rebound;
  std::string PipeType = "ConnectorRight";

  static void BindLua(engine::lua::State& lua);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void KillPipeTweens();
  void KillOwn(const char* id);
  void TurnHead(Vec3 from, Vec3 to);
  void FollowLastPoint(const std::vector<Vec3>& points, bool withHead);
  void DrawPoint(int index, Vec3 point);
  void RestoreAfterRebound();
  void Pulse(engine::Transform* node, float wait, float scaleY);

  engine::Ref<engine::LineRenderer> PipeLineRenderer;
  Vec3 InitNote1Pos, InitNote2Pos, InitNote3Pos, InitNote4Pos;
  float animTimeScale_ = 1;
  PipeLineRenderFinishDelegate RenderFinishCallback;
  PipeLineReboundFinishDelegate ReboundFinishCallback;
  std::string curState_ = "Idle";
  bool reboundRunning_ = false;
};

}  // namespace kestrin::mini
