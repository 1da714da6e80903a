/*
 * Works through two hand-kept lists of classes, one filling the engine's type registry and one
 * creating the Lua classes. The functions hold no state and do not call each other, so the caller
 * decides when each list is worked through. Nothing checks one list against the other: a new
 * component needs its own line in each list it belongs to, and its header among the includes
 * above. Most names stand in both lists, in nearly the same order, which makes a difference easy
 * to find by eye.
 */
#include "runtime/presentation/widgets/widget_types.h"

#include "runtime/presentation/map/immovable_editors.h"
#include "runtime/presentation/map/map_editor.h"
#include "runtime/presentation/map/map_markers.h"
#include "runtime/presentation/map/map_tile_group_cover_animation.h"
#include "runtime/presentation/media/bezier_curve.h"
#include "runtime/presentation/media/line_renderer_ctrler.h"
#include "runtime/presentation/media/prefab_loader.h"
#include "runtime/presentation/media/ui_load_effect.h"
#include "runtime/presentation/media/video_player_behaviour.h"
#include "runtime/presentation/tools/console/backdoor.h"
#include "runtime/presentation/tools/console/engine_log_receiver.h"
#include "runtime/presentation/tools/console/log_panel.h"
#include "runtime/presentation/tools/profiler/ui_runtime_profiler.h"
#include "runtime/presentation/widgets/button_companions.h"
#include "runtime/presentation/widgets/click_relays.h"
#include "runtime/presentation/widgets/drag_behaviours.h"
#include "runtime/presentation/widgets/effects/mirror_image.h"
#include "runtime/presentation/widgets/effects/ui_image_effect.h"
#include "runtime/presentation/widgets/effects/ui_shiny.h"
#include "runtime/presentation/widgets/image/image_widgets.h"
#include "runtime/presentation/widgets/image/segments_progress_bar.h"
#include "runtime/presentation/widgets/layout_behaviours.h"
#include "runtime/presentation/widgets/text/localized_texts.h"
#include "runtime/presentation/widgets/text/rich_text.h"
#include "runtime/presentation/widgets/text/text_auto_show.h"

namespace kestrin::runtime {

// Adds the TypeInfo of each listed class to `registry`. A class left out still compiles, but this
// function then does not make it known to the registry. UIHelper, EngineLogReceiver and Backdoor
// are bound to Lua further down and are not in this list.
void RegisterWidgetTypes(engine::TypeRegistry& registry) {
  // The braced list is evaluated in full, from top to bottom, before the loop body first runs.
  // Each StaticType call has therefore returned before the first Add. The list holds pointers
  // because an initializer list cannot hold references; they are followed again in the Add call.
  for (const engine::TypeInfo* type : {
           &UiPierceButton::StaticType(),
           &UIScaleAdapter::StaticType(),
           &UIScrollViewDragTools::StaticType(),
           &UIArrangeElement::StaticType(),
           &UIDragAdsorption::StaticType(),
           &UIDragComponent::StaticType(),
           &UIForceRebuildLayOut::StaticType(),
           &UiLoadEffect::StaticType(),
           &VideoPlayerBehaviour::StaticType(),
           &PrefabLoader::StaticType(),
           &BezierCurve::StaticType(),
           &LineRendererCtrler::StaticType(),
           &BtnPressComponent::StaticType(),
           &BtnSoundComponent::StaticType(),
           &BtnTweenComponent::StaticType(),
           &UiTextAutoShow::StaticType(),
           &UICircleTextTool::StaticType(),
           &CustomText::StaticType(),
           &RichText::StaticType(),
           &UIPolygon::StaticType(),
           &EmptyGraphicRaycast::StaticType(),
           &IconImage::StaticType(),
           &ImageSlider::StaticType(),
           &LineImage::StaticType(),
           &SegmentsProgressBar::StaticType(),
           &MirrorImage::StaticType(),
           &UIShiny::StaticType(),
           &UIImageEffect::StaticType(),
           &UIRuntimeProfiler::StaticType(),
           &UIBackdoorEntrance::StaticType(),
           &UIBackdoorPanel::StaticType(),
           &UILogPanel::StaticType(),
           &UILogItem::StaticType(),
           &UILogDetail::StaticType(),
           &MapEditor::StaticType(),
           &TileGroupEditor::StaticType(),
           &ImmovableFrameEditor::StaticType(),
           &ImmovableCoveringEditor::StaticType(),
           &KWTile::StaticType(),
           &PositionResetInEditor::StaticType(),
           &ImmovableObjectEditor::StaticType(),
           &ImmovableEffectEditor::StaticType(),
           &MapTileGroupCoverAnimtion::StaticType(),
           &UIIconImageInEditorScene::StaticType(),
           &EditParticleSystem::StaticType(),
           &ElementEditorInScene::StaticType(),
           &TiledMapEditorPipeGame::StaticType(),
       })
    registry.Add(*type);
}

// Calls the binders one after another on the same Lua state. The static BindLua of each class
// describes its own fields and methods, so a change to what a script sees belongs in that class,
// and this function changes only when a class is added or removed.
void BindWidgetTypes(engine::lua::State& lua) {
  UiPierceButton::BindLua(lua);
  UIScaleAdapter::BindLua(lua);
  UIScrollViewDragTools::BindLua(lua);
  UIArrangeElement::BindLua(lua);
  UIDragAdsorption::BindLua(lua);
  UIDragComponent::BindLua(lua);
  UIForceRebuildLayOut::BindLua(lua);
  UiLoadEffect::BindLua(lua);
  VideoPlayerBehaviour::BindLua(lua);
  PrefabLoader::BindLua(lua);
  BezierCurve::BindLua(lua);
  LineRendererCtrler::BindLua(lua);
  UIHelper::BindLua(lua);
  BtnPressComponent::BindLua(lua);
  BtnSoundComponent::BindLua(lua);
  BtnTweenComponent::BindLua(lua);
  UiTextAutoShow::BindLua(lua);
  UICircleTextTool::BindLua(lua);
  CustomText::BindLua(lua);
  RichText::BindLua(lua);
  UIPolygon::BindLua(lua);
  EmptyGraphicRaycast::BindLua(lua);
  IconImage::BindLua(lua);
  ImageSlider::BindLua(lua);
  LineImage::BindLua(lua);
  SegmentsProgressBar::BindLua(lua);
  MirrorImage::BindLua(lua);
  UIShiny::BindLua(lua);
  UIImageEffect::BindLua(lua);
  UIRuntimeProfiler::BindLua(lua);
  EngineLogReceiver::BindLua(lua);
  Backdoor::BindLua(lua);
  UIBackdoorEntrance::BindLua(lua);
  UIBackdoorPanel::BindLua(lua);
  UILogPanel::BindLua(lua);
  UILogItem::BindLua(lua);
  UILogDetail::BindLua(lua);
  MapEditor::BindLua(lua);
  TileGroupEditor::BindLua(lua);
  ImmovableFrameEditor::BindLua(lua);
  ImmovableCoveringEditor::BindLua(lua);
  KWTile::BindLua(lua);
  PositionResetInEditor::BindLua(lua);
  ImmovableObjectEditor::BindLua(lua);
  ImmovableEffectEditor::BindLua(lua);
  MapTileGroupCoverAnimtion::BindLua(lua);
  // A free function, unlike the calls before it. UIIconImageInEditorScene, EditParticleSystem,
  // ElementEditorInScene and TiledMapEditorPipeGame, the last four in the registry list, have no
  // BindLua call of their own here.
  BindMapMarkers(lua);
}

}  // namespace kestrin::runtime
