/*
 * Draws a pipe as a polyline and runs its drag, auto-join and rebound. Awake records the resting
 * node positions and the straight InitPoints; later CurBeziers holds the dragged or moving shape
 * and TargetBeziers the shape to reach. The state string decides who moves the pipe: Update acts
 * in "Idle", "Shaking" and "InDrag", the tweens in the join and rebound states. A join is a chain
 * whose stages each start the next on completion, while a rebound is one tween that may end early.
 * Both kill the pipe's running tweens before they start and call their stored callback at the end.
 */
#include "mini_runtime/media/mini_line_renderer_ctrler.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/lua/lua.h"
#include "engine/lua/math_stack.h"
#include "engine/tween/tween_runner.h"
#include "engine/tween/tween_shortcuts.h"
#include "runtime/presentation/media/bezier_math.h"

namespace kestrin::mini {
namespace {

using Vec3 = engine::Vec3;
namespace bezier = runtime::bezier;

constexpr char kRebound[] = "PipeLineRender_Rebound";
constexpr char kShake[] = "PipeLineRender_Shake";
constexpr char kAutoMove[] = "PipeLineRender_AutoMove";
constexpr char kAutoMoveDelay[] = "PipeLineRender_AutoMoveDelay";
constexpr char kAutoMoveGoBack[] = "PipeLineRender_AutoMoveGoBack";
constexpr char kAutoJoinHardPipe[] = "PipeLineRender_AutoJoinHardPipe";
constexpr char kAutoJoin1[] = "PipeLineRender_AutoJoin1";
constexpr char kAutoJoin2[] = "PipeLineRender_AutoJoin2";
constexpr char kAutoJoin3[] = "PipeLineRender_AutoJoin3";
constexpr char kNote3Scale[] = "PipeLineRender_Note3Scale";

// Drops z, so that the curve points and control nodes computed here lie in the plane z = 0.
Vec3 Flat(Vec3 v) { return {v.x, v.y, 0}; }
// A missing node reads as the origin, and Place ignores it, so the curve code needs no null checks
// of its own.
Vec3 PositionOf(const engine::Ref<engine::Transform>& node) { return node ? node->position() : Vec3{}; }
void Place(const engine::Ref<engine::Transform>& node, Vec3 position) {
  if (node) node->SetPosition(position);
}

engine::TweenRunner& Tweens() { return engine::Engine::Current().tweens(); }

}  // namespace

// The serialised fields, for the type registry and the scripts alike.
constexpr auto kPipeFields = [](auto& fields) {
  using C = MiniLineRendererCtrler;
  fields.Field("PipeNote1", &C::PipeNote1)
      .Field("PipeNote2", &C::PipeNote2)
      .Field("PipeNote3", &C::PipeNote3)
      .Field("PipeNote4", &C::PipeNote4)
      .Field("PipeNote5", &C::PipeNote5)
      .Field("FollowNote", &C::FollowNote)
      .Field("PipeShakeNote1", &C::PipeShakeNote1)
      .Field("PipeShakeNote3", &C::PipeShakeNote3)
      .Field("ToJoinRect", &C::ToJoinRect)
      .Field("BezierNodeCount", &C::BezierNodeCount)
      .Field("BezierTotalCount", &C::BezierTotalCount)
      .Field("ReboundEffectTime", &C::ReboundEffectTime)
      .Field("ShakeEffectTime", &C::ShakeEffectTime);
};

const engine::TypeInfo& MiniLineRendererCtrler::StaticType() {
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<MiniLineRendererCtrler>("Kestrin.MiniRuntime.MiniLineRendererCtrler", kPipeFields);
  return type;
}

// ---- curves -----------------------------------------------------------------------

Vec3 MiniLineRendererCtrler::quardaticBezierByParam(Vec3 pos0, Vec3 pos1, Vec3 pos2, float t) {
  return bezier::Quadratic(pos0, pos1, pos2, t);
}

Vec3 MiniLineRendererCtrler::cubicBezierByParam(Vec3 posStart, Vec3 pos1, Vec3 pos2, Vec3 posEnd, float t) {
  return bezier::Cubic(posStart, pos1, pos2, posEnd, t);
}

Vec3 MiniLineRendererCtrler::quardaticBezier(float t) const {
  return quardaticBezierByParam(PositionOf(PipeNote1), PositionOf(PipeNote2), PositionOf(PipeNote3), t);
}

Vec3 MiniLineRendererCtrler::lineBezier(float t) const {
  return bezier::Line(PositionOf(PipeNote1), PositionOf(PipeNote3), t);
}

Vec3 MiniLineRendererCtrler::cubicBezier(float t) const {
  // PipeNote5 is the second control point and PipeNote3 the end, so the nodes are not passed in
  // the order of their numbers.
  return cubicBezierByParam(PositionOf(PipeNote1), PositionOf(PipeNote2), PositionOf(PipeNote5), PositionOf(PipeNote3),
                            t);
}

Vec3 MiniLineRendererCtrler::GetInterValPoint(Vec3 startPos, Vec3 endPos, float interValue) {
  return bezier::Lerp(startPos, endPos, std::clamp(interValue, 0.0f, 1.0f));
}

double MiniLineRendererCtrler::CalculateEulerAngles2D(Vec3 startPos, Vec3 endPos, bool isAnticlockwise) const {
  // Leaves before the PipeType turn below, so a shared axis gives 0 for every pipe type. It also
  // covers two equal points, for which d would be 0 and the division below undefined.
  if (startPos.x == endPos.x || startPos.y == endPos.y) return 0;
  float dx = startPos.x - endPos.x;
  float dy = startPos.y - endPos.y;
  float d = std::sqrt(dx * dx + dy * dy);  // single precision, as the flat-segment clamp expects
  double c = std::fabs(static_cast<double>(endPos.x) - startPos.x) / d;
  if (c >= 1) c = 0.99;
  // The sign carries left or right into the arc functions, since c was built from an absolute
  // difference.
  if (startPos.x > endPos.x) c = -c;
  // Upward segments use the arc cosine (0 to 180), downward ones the arc sine shifted by 270 (180
  // to 360). From (0,0), the end (3,4) has c = 0.6 and gives about 53.13, (3,-4) gives 36.87 + 270
  // = 306.87, and (-3,-4) gives -36.87 + 270 = 233.13.
  double a =
      startPos.y < endPos.y ? std::acos(c) * 180 / std::numbers::pi : std::asin(c) * 180 / std::numbers::pi + 270;
  if (!isAnticlockwise) a -= 360;
  // The turn can leave the one-circle range, so each branch wraps once: for "ConnectorDown" a
  // clockwise -330 becomes -420 and then -60, and for "ConnectorUp" 306.87 becomes 396.87 and then
  // 36.87.
  if (PipeType == "ConnectorDown") {
    a -= 90;
    if (a < -360) a += 360;
  } else if (PipeType == "ConnectorUp") {
    a += 90;
    if (a >= 360) a -= 360;
  }
  return a;
}

// ---- drawing ----------------------------------------------------------------------

void MiniLineRendererCtrler::DrawPoint(int index, Vec3 point) {
  // The line renderer is optional: without one the point lists and nodes are still updated, and
  // just the drawing is skipped.
  if (engine::LineRenderer* line = PipeLineRenderer.Get()) line->SetPosition(index, point);
}

void MiniLineRendererCtrler::TurnHead(Vec3 from, Vec3 to) {
  if (PipeNote3)
    PipeNote3->SetLocalRotation(
        engine::Quat::Euler({0, 0, static_cast<float>(CalculateEulerAngles2D(from, to, true))}));
}

// Head and end cap on the last point; the head turned from point Count−4 to Count−2.
void MiniLineRendererCtrler::FollowLastPoint(const std::vector<Vec3>& points, bool withHead) {
  if (points.empty()) return;
  if (withHead) Place(PipeNote3, points.back());
  Place(PipeNote4, points.back());
  // The two points straddle the one before the last, which smooths the direction: of 21 points, 17
  // and 19 are used. A shorter list than four leaves the head's rotation as it is.
  if (withHead && points.size() >= 4) TurnHead(points[points.size() - 4], points[points.size() - 2]);
}

void MiniLineRendererCtrler::GetDragBezier() {
  CurBeziers.clear();
  // The renderer is sized by BezierTotalCount, but the loop writes BezierNodeCount + 1 points. The
  // two serialised values must change together, as in the defaults 21 and 20.
  if (engine::LineRenderer* line = PipeLineRenderer.Get()) line->SetPositionCount(BezierTotalCount);
  for (int i = 0; i <= BezierNodeCount; ++i) {
    // Point 0 is the start recorded in Awake, not the live PipeNote1, so the drawn pipe stays
    // anchored even if that node moves. The other points do follow the live node.
    Vec3 point = i == 0 ? InitNote1Pos : Flat(quardaticBezier(bezier::SampleParameter(i, BezierNodeCount)));
    CurBeziers.push_back(point);
    DrawPoint(i, point);
  }
}

void MiniLineRendererCtrler::SetControlPos(const std::string& connectType, const std::string& toDir, Vec3 targetPos) {
  // The control points are laid out from the live PipeNote1, whereas the curve below starts at the
  // recorded InitNote1Pos.
  const Vec3 p1 = PositionOf(PipeNote1);
  const Vec3 t = targetPos;
  // Both controls go into the scene nodes themselves, so cubicBezier and later calls see them too.
  auto set = [this](Vec3 note2, Vec3 note5) {
    Place(PipeNote2, Flat(note2));
    Place(PipeNote5, Flat(note5));
  };
  if (connectType == "ConnectorLeft") {
    // Vertical targets put both controls on the corner (t.x, p1.y). For "Left", p1 = (0,0) and
    // target (5,3) give controls (-1.5,0) and (3.5,3), so the curve leaves and arrives from the
    // left.
    if (toDir == "Up" || toDir == "Down")
      set({t.x, p1.y}, {t.x, p1.y});
    else if (toDir == "Left")
      set({p1.x - 1.5f, p1.y}, {t.x - 1.5f, t.y});
    else if (toDir == "Right")
      set({p1.x - 1.5f, p1.y}, {t.x + 1.5f, t.y});
  } else if (connectType == "ConnectorRight") {
    // A target on the far side gets a bend halfway along x and a control 2 units beyond it: p1 =
    // (0,0) and target (4,3) with "Up" give (2,3) and (4,5). Otherwise both controls sit on the
    // corner. At equal height "Up" takes the corner form and "Down" the bend, because one test is
    // strict and the other is not.
    if (toDir == "Up" && t.y > p1.y)
      set({p1.x + (t.x - p1.x) * 0.5f, t.y}, {t.x, t.y + 2});
    else if (toDir == "Up")
      set({t.x, p1.y}, {t.x, p1.y});
    else if (toDir == "Down" && t.y <= p1.y)
      set({p1.x + (t.x - p1.x) * 0.5f, t.y}, {t.x, t.y - 2});
    else if (toDir == "Down")
      set({t.x, p1.y}, {t.x, p1.y});
    else if (toDir == "Left")
      set({p1.x + 1.5f, p1.y}, {t.x - 1.5f, t.y});
    else if (toDir == "Right")
      set({p1.x + 1.5f, p1.y}, {t.x + 1.5f, t.y});
  } else if (connectType == "ConnectorUp") {
    // For "Right" the side is judged against the recorded start, while the controls use the live
    // p1. With both at (0,0), target (4,3) gives (0,3.5) and (6,0); a target at or left of the
    // start uses the corner (p1.x, t.y) twice.
    if (toDir == "Left")
      set({p1.x, t.y}, {p1.x, t.y});
    else if (toDir == "Right" && t.x > InitNote1Pos.x)
      set({p1.x, t.y + 0.5f}, {t.x + 2, p1.y});
    else if (toDir == "Right")
      set({p1.x, t.y}, {p1.x, t.y});
    else if (toDir == "Up")
      set({p1.x, p1.y + 1.5f}, {t.x, t.y + 1.5f});
    else if (toDir == "Down")
      set({p1.x, p1.y + 1.5f}, {t.x, t.y - 1.5f});
  } else if (connectType == "ConnectorDown") {
    if (toDir == "Left" || toDir == "Right")
      set({p1.x, t.y}, {p1.x, t.y});
    else if (toDir == "Up")
      set({p1.x, p1.y - 1.5f}, {t.x, t.y + 1.5f});
    else if (toDir == "Down")
      set({p1.x, p1.y + 1.5f}, {t.x, t.y + 1.5f});
  }
  // Refilled in place: the per-frame path allocates nothing once the list has grown.
  TargetBeziers.clear();
  // Pushed before the loop, so the list holds at least the start point whatever BezierNodeCount
  // is.
  TargetBeziers.push_back(InitNote1Pos);
  // Read back from the nodes instead of reusing the table's values: for an unknown type or
  // direction the curve then uses the controls already in place, and a missing node counts as the
  // origin.
  const Vec3 note2 = PositionOf(PipeNote2), note5 = PositionOf(PipeNote5);
  for (int i = 1; i <= BezierNodeCount; ++i)
    TargetBeziers.push_back(
        Flat(bezier::Cubic(InitNote1Pos, note2, note5, t, bezier::SampleParameter(i, BezierNodeCount))));
}

// ---- auto-join --------------------------------------------------------------------

void MiniLineRendererCtrler::MoveStep(float value) {
  // Progress is cut to thousandths, so 0.98765 becomes 0.987.
  float f = std::floor(value * 1000) * 0.001f;
  if (engine::LineRenderer* line = PipeLineRenderer.Get()) line->SetPositionCount(BezierTotalCount);
  size_t count = std::min(TargetBeziers.size(), CurBeziers.size());
  for (size_t i = 0; i < count; ++i) {
    // Each step starts from the points the previous step left, so progress compounds: from 0
    // towards 10, two steps with f = 0.5 reach 5 and then 7.5. The path therefore depends on the
    // number of steps, but f = 1 lands on the target.
    CurBeziers[i] = GetInterValPoint(CurBeziers[i], TargetBeziers[i], f);
    DrawPoint(static_cast<int>(i), CurBeziers[i]);
  }
  FollowLastPoint(CurBeziers, true);
}

void MiniLineRendererCtrler::HeadStep(float value, const std::string& dir, const std::string& toDir, Vec3 goal) {
  float f = std::floor(value * 1000) * 0.001f;
  // Moves on from the head's live position, so progress compounds here as it does in MoveStep.
  Place(PipeNote3, GetInterValPoint(PositionOf(PipeNote3), goal, f));
  // Has to follow the head's move: it rebuilds TargetBeziers with the new head position as the
  // curve's end. That list is drawn directly, and CurBeziers keeps what the last MoveStep or drag
  // left in it.
  SetControlPos(dir, toDir, PositionOf(PipeNote3));
  if (engine::LineRenderer* line = PipeLineRenderer.Get()) line->SetPositionCount(BezierTotalCount);
  for (size_t i = 0; i < TargetBeziers.size(); ++i) DrawPoint(static_cast<int>(i), TargetBeziers[i]);
  if (TargetBeziers.empty()) return;
  Place(PipeNote4, TargetBeziers.back());
  if (TargetBeziers.size() >= 2) TurnHead(TargetBeziers[TargetBeziers.size() - 2], TargetBeziers.back());
}

void MiniLineRendererCtrler::ShowAutoJoinPre(const std::string& dir, const std::string& toDir, Vec3 targetPos,
                                             Vec3 autoBackPos, Vec3 pipeJoinPos, PipeLineRenderFinishDelegate cbFunc) {
  // Update does nothing in this state or in the later join states, so it cannot pull the head away
  // from the tweens.
  curState_ = "InPreAutoSet";
  // Replaces a callback still waiting from an earlier join without calling it.
  RenderFinishCallback = std::move(cbFunc);
  KillPipeTweens();
  // Fills CurBeziers with the shape at this moment, the starting point for MoveStep; SetControlPos
  // then fills TargetBeziers with the shape to reach. Both lists must be ready before the tween's
  // first step.
  GetDragBezier();
  SetControlPos(dir, toDir, targetPos);
  // The lambdas run after this call has returned, so they copy the strings and positions; a
  // captured reference to dir or toDir could dangle.
  engine::TweenFloat(Tweens(), 0, 1, 0.2f, [this](float v) { MoveStep(v); })
      .SetId(kAutoMove)
      .SetTarget(this)
      .OnComplete([this, dir, toDir, targetPos, autoBackPos, pipeJoinPos] {
        ShowAutoJoinPipeDelay(dir, toDir, targetPos, autoBackPos, pipeJoinPos);
      });
}

void MiniLineRendererCtrler::ShowAutoJoinPipeDelay(const std::string& dir, const std::string& toDir, Vec3 targetPos,
                                                   Vec3 autoBackPos, Vec3 pipeJoinPos) {
  curState_ = "AutoSetDelay";
  // Scripts can enter the chain at this stage too, so a first move that is still running is ended
  // before the pause begins.
  KillOwn(kAutoMove);
  engine::Sequence& pause = Tweens().NewSequence();
  pause.AppendInterval(0.1f).AppendCallback([this, dir, toDir, targetPos, autoBackPos, pipeJoinPos] {
    ShowAutoGoBack(dir, toDir, targetPos, autoBackPos, pipeJoinPos);
  });
  pause.SetId(kAutoMoveDelay).SetTarget(this);
}

void MiniLineRendererCtrler::ShowAutoGoBack(const std::string& dir, const std::string& toDir, Vec3 targetPos,
                                            Vec3 autoBackPos, Vec3 pipeJoinPos) {
  curState_ = "AutoGoBack";
  KillOwn(kAutoJoin1);
  const float s = animTimeScale_;
  engine::TweenFloat(Tweens(), 0, 1, 0.12f * s,
                     [this, dir, toDir, autoBackPos](float v) { HeadStep(v, dir, toDir, autoBackPos); })
      .SetId(kAutoJoin1)
      .SetTarget(this)
      .OnComplete([this, dir, toDir, targetPos, autoBackPos, pipeJoinPos, s] {
        // Overshoots against toDir before settling: for "Left" and a pipeJoinPos of (2,1) the goal
        // is (2.15,1), and ShowAutoJoinPipe then brings the head back to (2,1). An unknown
        // direction overshoots by nothing.
        Vec3 goal = pipeJoinPos;
        if (toDir == "Left")
          goal.x += 0.15f;
        else if (toDir == "Right")
          goal.x -= 0.15f;
        else if (toDir == "Up")
          goal.y -= 0.15f;
        else if (toDir == "Down")
          goal.y += 0.15f;
        engine::TweenFloat(Tweens(), 0, 1, 0.05f * s,
                           [this, dir, toDir, goal](float v) { HeadStep(v, dir, toDir, goal); })
            .SetId(kAutoJoin2)
            .SetTarget(this)
            .OnComplete([this, dir, toDir, targetPos, autoBackPos, pipeJoinPos] {
              ShowAutoJoinPipe(dir, toDir, targetPos, autoBackPos, pipeJoinPos);
            });
      });
  // At scale 1 the pull-back ends at 0.12 s, the overshoot at 0.17 and the settling at 0.22. The
  // head's pulse spans 0.15 to 0.22 and the connector's 0.16 to 0.23, so both begin during the
  // overshoot.
  Pulse(PipeNote3.Get(), 0.15f * s, 1.8f);
  Pulse(ToJoinRect.Get(), 0.16f * s, 1.5f);
}

void MiniLineRendererCtrler::Pulse(engine::Transform* node, float wait, float scaleY) {
  if (!node) return;
  const float s = animTimeScale_;
  engine::TweenRunner& runner = Tweens();
  engine::Sequence& pulse = runner.NewSequence();
  // Stretches the node's y scale and then brings it to 1, whatever the scale was before the pulse.
  pulse.AppendInterval(wait)
      .Append(engine::TweenScaleY(runner, *node, scaleY, 0.02f * s))
      .Append(engine::TweenScaleY(runner, *node, 1, 0.05f * s));
  // Head and connector pulses share this id. KillPipeTweens does not list it, so a pulse under way
  // runs on when a join or rebound begins; OnDestroy ends it.
  pulse.SetId(kNote3Scale).SetTarget(this);
}

void MiniLineRendererCtrler::ShowAutoJoinPipe(const std::string& dir, const std::string& toDir, Vec3 /*targetPos*/,
                                              Vec3 /*autoBackPos*/, Vec3 pipeJoinPos) {
  curState_ = "AutoSet";
  KillOwn(kAutoJoin2);
  engine::TweenFloat(Tweens(), 0, 1, 0.05f * animTimeScale_,
                     [this, dir, toDir, pipeJoinPos](float v) { HeadStep(v, dir, toDir, pipeJoinPos); })
      .SetId(kAutoJoin3)
      .SetTarget(this)
      .OnComplete([this] {
        // Cleared before the callback runs, so a connector that the callback assigns for the next
        // join is kept.
        ToJoinRect = nullptr;
        // Taken before the call: a callback that starts a new join keeps its own.
        PipeLineRenderFinishDelegate callback = std::move(RenderFinishCallback);
        // A moved-from std::function has an unspecified value, so the member is emptied
        // explicitly.
        RenderFinishCallback = nullptr;
        if (callback) callback();
      });
}

// ---- rebound ----------------------------------------------------------------------

void MiniLineRendererCtrler::ShowReboundEffect(PipeLineReboundFinishDelegate finishCallback) {
  // Stored before the state check: a call during a running rebound swaps the callback, and the
  // earlier one is dropped uncalled.
  ReboundFinishCallback = std::move(finishCallback);
  ReboundEffectTime = 0.2f;
  // The state stays "InRebound" after the nodes are restored. Until a script or a join changes it,
  // a further call just stores its callback.
  if (curState_ == "InRebound") return;
  curState_ = "InRebound";
  TargetBeziers = InitPoints;
  KillPipeTweens();
  // Must come after KillPipeTweens, which clears this flag; the other way round OnReboundStep
  // would return at once and nothing would be restored.
  reboundRunning_ = true;
  engine::TweenFloat(Tweens(), 0, 1, ReboundEffectTime, [this](float v) { OnReboundStep(v); })
      .SetId(kRebound)
      .SetTarget(this)
      .OnComplete([this] { OnReboundComplete(); });
}

void MiniLineRendererCtrler::OnReboundStep(double value) {
  // Ignores a step that arrives after the rebound was restored or killed.
  if (!reboundRunning_) return;
  float f = std::floor(static_cast<float>(value) * 100000) * 0.00001f;
  if (engine::LineRenderer* line = PipeLineRenderer.Get()) line->SetPositionCount(BezierTotalCount);
  size_t count = std::min(TargetBeziers.size(), CurBeziers.size());
  for (size_t i = 0; i < count; ++i) {
    CurBeziers[i] = GetInterValPoint(CurBeziers[i], TargetBeziers[i], f);
    DrawPoint(static_cast<int>(i), CurBeziers[i]);
  }
  FollowLastPoint(CurBeziers, true);
  // Index 10 is the middle of the default 21 points, and it stays the tested index for other
  // counts. Both x and y must be within 0.1: offsets of 0.08 and 0.05 end the rebound, 0.08 and
  // 0.2 do not.
  if (count > 10 && std::fabs(CurBeziers[10].x - TargetBeziers[10].x) < 0.1f &&
      std::fabs(CurBeziers[10].y - TargetBeziers[10].y) < 0.1f) {
    KillOwn(kRebound);
    RestoreAfterRebound();
  }
}

void MiniLineRendererCtrler::OnReboundComplete() {
  // The flag keeps the restore to one run: if a step already ended the rebound early, completion
  // does nothing. With 10 points or fewer the early end cannot happen, and this is the way out.
  if (reboundRunning_) RestoreAfterRebound();
}

void MiniLineRendererCtrler::RestoreAfterRebound() {
  reboundRunning_ = false;
  Place(PipeNote2, InitNote2Pos);
  Place(PipeNote3, InitNote3Pos);
  Place(PipeNote4, InitNote4Pos);
  if (PipeNote3) PipeNote3->SetLocalRotation({});
  // Taken out of the member first, so a callback that starts another rebound can store its own
  // without losing it.
  PipeLineReboundFinishDelegate callback = std::move(ReboundFinishCallback);
  ReboundFinishCallback = nullptr;
  if (callback) callback("Right");
  // Runs after the callback, so a line the callback enabled is hidden again. Nothing in this class
  // re-enables it.
  if (engine::LineRenderer* line = PipeLineRenderer.Get()) line->SetEnabled(false);
}

// ---- kills, lifecycle -------------------------------------------------------------

void MiniLineRendererCtrler::KillOwn(const char* id) {
  // Passing this as the target spares other pipes' tweens with the same id. OnDestroy comes
  // through here as well, when there may be no current engine, hence TryCurrent and the null
  // check.
  if (engine::Engine* current = engine::Engine::TryCurrent()) current->tweens().Kill(engine::TweenId(id), this);
}

// Stops the animations without reporting: neither stored callback is called or cleared here.
void MiniLineRendererCtrler::KillPipeTweens() {
  KillOwn(kRebound);
  StopShake();
  for (const char* id :
       {kAutoMove, kAutoMoveDelay, kAutoMoveGoBack, kAutoJoinHardPipe, kAutoJoin1, kAutoJoin2, kAutoJoin3})
    KillOwn(id);
  reboundRunning_ = false;
}

void MiniLineRendererCtrler::StopShake() {
  if (engine::Engine* current = engine::Engine::TryCurrent()) current->tweens().Kill(engine::TweenId(kShake));
}

void MiniLineRendererCtrler::ClearCallBack() {
  RenderFinishCallback = nullptr;
  ReboundFinishCallback = nullptr;
}

void MiniLineRendererCtrler::Awake() {
  PipeLineRenderer = gameObject()->GetComponent<engine::LineRenderer>();
  // The resting positions are recorded before the loop, which builds InitPoints from them.
  // RestoreAfterRebound later puts nodes 2, 3 and 4 back on these flattened values.
  InitNote1Pos = Flat(PositionOf(PipeNote1));
  InitNote2Pos = Flat(PositionOf(PipeNote2));
  InitNote3Pos = Flat(PositionOf(PipeNote3));
  InitNote4Pos = Flat(PositionOf(PipeNote4));
  InitPoints.clear();
  for (int i = 0; i <= BezierNodeCount; ++i) {
    // The ends are copied instead of sampled, so the resting line meets both recorded nodes
    // exactly. With BezierNodeCount at 20 this makes 21 points, the same count GetDragBezier
    // produces, so a rebound can pair the lists index by index.
    if (i == 0)
      InitPoints.push_back(InitNote1Pos);
    else if (i == BezierNodeCount)
      InitPoints.push_back(InitNote3Pos);
    else
      InitPoints.push_back(
          Flat(GetInterValPoint(InitNote1Pos, InitNote3Pos, bezier::SampleParameter(i, BezierNodeCount))));
  }
}

void MiniLineRendererCtrler::Update() {
  if (curState_ == "Idle" || curState_ == "Shaking") {
    if (FollowNote) Place(PipeNote3, FollowNote->position());
    // At rest the head points from the control node to itself, and the line is not redrawn.
    TurnHead(PositionOf(PipeNote2), PositionOf(PipeNote3));
  } else if (curState_ == "InDrag") {
    // Redraws from the live nodes first, because FollowLastPoint reads the fresh CurBeziers to
    // place and turn the head.
    GetDragBezier();
    FollowLastPoint(CurBeziers, true);
  }
}

void MiniLineRendererCtrler::OnDestroy() {
  ClearCallBack();
  // The tween callbacks hold a raw this, so they have to end before the component goes. The pulses
  // need the separate kill below.
  KillPipeTweens();
  KillOwn(kNote3Scale);
}

void MiniLineRendererCtrler::BindLua(engine::lua::State& lua) {
  using C = MiniLineRendererCtrler;
  using S = const std::string&;
  // CurState is bound through its setter because the class never enters "InDrag" or "Shaking" and
  // never returns to "Idle" by itself; scripts switch to these. Names in Params follow the
  // argument order of the method bound just before.
  engine::lua::Class<C>(lua, "Kestrin.MiniRuntime.MiniLineRendererCtrler")
      .Base<engine::Behaviour>()
      .Fields(kPipeFields)
      .Field("CurBeziers", &C::CurBeziers)
      .Field("TargetBeziers", &C::TargetBeziers)
      .Field("InitPoints", &C::InitPoints)
      .Field("BezierPoints_shake", &C::BezierPoints_shake)
      .Field("BezierPoints_Rebound", &C::BezierPoints_Rebound)
      .Field("PipeType", &C::PipeType)
      .Property(
          "CurState", [](C& self) { return self.CurState(); },
          [](C& self, std::string state) { self.SetCurState(std::move(state)); })
      .Method("GetDragBezier", &C::GetDragBezier)
      .Method("ShowAutoJoinPre",
              [](C& self, S dir, S toDir, Vec3 targetPos, Vec3 autoBackPos, Vec3 pipeJoinPos,
                 std::function<void()> cbFunc) {
                self.ShowAutoJoinPre(dir, toDir, targetPos, autoBackPos, pipeJoinPos, std::move(cbFunc));
              })
      .Params({"dir", "toDir", "targetPos", "autoBackPos", "pipeJoinPos", "cbFunc"})
      .Method("ShowAutoJoinPipeDelay", &C::ShowAutoJoinPipeDelay)
      .Params({"dir", "toDir", "targetPos", "autoBackPos", "pipeJoinPos"})
      .Method("ShowAutoGoBack", &C::ShowAutoGoBack)
      .Params({"dir", "toDir", "targetPos", "autoBackPos", "pipeJoinPos"})
      .Method("ShowAutoJoinPipe", &C::ShowAutoJoinPipe)
      .Params({"dir", "toDir", "targetPos", "autoBackPos", "pipeJoinPos"})
      .Method("SetControlPos", &C::SetControlPos)
      .Params({"connectType", "toDir", "targetPos"})
      .Method("ShowReboundEffect",
              [](C& self, std::function<void(std::string)> finishCallback) {
                self.ShowReboundEffect(std::move(finishCallback));
              })
      .Params({"finishCallback"})
      .StaticMethod("GetInterValPoint", &C::GetInterValPoint)
      .Params({"startPos", "endPos", "interValue"})
      .Method("ClearCallBack", &C::ClearCallBack)
      .Method("StartShake", &C::StartShake)
      .Params({"pipeType"})
      .Method("StopShake", &C::StopShake)
      .Method("CalculateEulerAngles2D", &C::CalculateEulerAngles2D)
      .Params({"startPos", "endPos", "isAnticlockwise"})
      .Method("formula", &C::formula)
      .Params({"t"})
      .Method("quardaticBezier", &C::quardaticBezier)
      .Params({"t"})
      .Method("lineBezier", &C::lineBezier)
      .Params({"t"})
      .Method("cubicBezier", &C::cubicBezier)
      .Params({"t"})
      .StaticMethod("quardaticBezierByParam", &C::quardaticBezierByParam)
      .Params({"pos0", "pos1", "pos2", "t"})
      .StaticMethod("cubicBezierByParam", &C::cubicBezierByParam)
      .Params({"posStart", "pos1", "pos2", "posEnd", "t"});
}

}  // namespace kestrin::mini
