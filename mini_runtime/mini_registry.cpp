/*
 * Feeds two separate consumers from two hand-kept lists: the engine's global type registry, which
 * finds object types by name, and a Lua state, which gets the script-facing classes. The type list
 * only collects the TypeInfo each class builds in its StaticType, while the Lua list calls each
 * class's BindLua in a fixed order. The lists overlap without matching, since helper classes can
 * be script-only and component types can be registry-only. Neither function calls the other, so a
 * new class has to be entered in whichever list it needs, or in both.
 */
#include "mini_runtime/mini_registry.h"

#include "engine/core/type_info.h"
#include "engine/render/shader.h"
#include "mini_runtime/assets/mini_ab_load_manager.h"
#include "mini_runtime/assets/mini_asset_component.h"
#include "mini_runtime/assets/mini_asset_load_manager.h"
#include "mini_runtime/assets/mini_path.h"
#include "mini_runtime/assets/mini_prefab_instance_go_behaviour.h"
#include "mini_runtime/assets/mini_prefab_load_manager.h"
#include "mini_runtime/core/events/mini_event_component.h"
#include "mini_runtime/core/mini_assembly.h"
#include "mini_runtime/core/mini_definitions.h"
#include "mini_runtime/core/mini_kestrin_components_group.h"
#include "mini_runtime/core/mini_kestrin_exception.h"
#include "mini_runtime/core/mini_kestrin_extension.h"
#include "mini_runtime/core/mini_launcher_component.h"
#include "mini_runtime/core/mini_localization_component.h"
#include "mini_runtime/core/mini_log.h"
#include "mini_runtime/core/mini_root.h"
#include "mini_runtime/core/mini_table_component.h"
#include "mini_runtime/core/mini_timer.h"
#include "mini_runtime/core/mini_txt.h"
#include "mini_runtime/extensions/mini_kestrin_engine_extensions.h"
#include "mini_runtime/lua/mini_encryption.h"
#include "mini_runtime/lua/mini_life_cycles_behaviours.h"
#include "mini_runtime/lua/mini_lua_behaviour.h"
#include "mini_runtime/lua/mini_lua_component.h"
#include "mini_runtime/lua/mini_lua_handler.h"
#include "mini_runtime/media/mini_bezier_curve.h"
#include "mini_runtime/media/mini_line_renderer_ctrler.h"
#include "mini_runtime/media/mini_scene_camera_actor.h"
#include "mini_runtime/media/mini_scene_component.h"
#include "mini_runtime/media/sound/mini_play_sound_params.h"
#include "mini_runtime/media/sound/mini_sound_component.h"
#include "mini_runtime/media/sound/mini_sound_group.h"
#include "mini_runtime/media/sound/mini_sound_helpers.h"
#include "mini_runtime/media/text/mini_buttons.h"
#include "mini_runtime/media/text/mini_text_area.h"
#include "mini_runtime/media/text/mini_text_effects.h"
#include "mini_runtime/media/text/mini_text_localizing.h"
#include "mini_runtime/media/text/mini_text_pic_mixed.h"
#include "mini_runtime/ui/list/mini_click_event_listener.h"
#include "mini_runtime/ui/list/mini_list_view.h"
#include "mini_runtime/ui/list/mini_list_view_item.h"
#include "mini_runtime/ui/mini_tree.h"
#include "mini_runtime/ui/mini_tree_data.h"
#include "mini_runtime/ui/mini_tree_node.h"
#include "mini_runtime/ui/mini_ui_component.h"
#include "mini_runtime/ui/mini_ui_info.h"
#include "mini_runtime/ui/mini_ui_overlays.h"
#include "mini_runtime/util/mini_aes_encrypt.h"
#include "mini_runtime/util/mini_converter.h"
#include "mini_runtime/util/mini_kestrin_binary_extension.h"
#include "mini_runtime/util/mini_md5_handler.h"

namespace kestrin::mini {

// Works on the process-wide registry and takes no state of its own. A component class left out
// here can still compile and be bound to Lua, yet a lookup by its type name has no entry from this
// list to find, so saved scene data naming it depends on this list.
void RegisterMiniTypes() {
  engine::TypeRegistry& registry = engine::TypeRegistry::Global();
  // The braced list is built in full before the loop body runs, so each StaticType call happens
  // before the first Add. Taking addresses is sound where StaticType returns a function-local
  // static, as in MiniListView, MiniListViewItem and MiniClickEventListener: the object is built
  // on the first call and stays at the same address afterwards.
  for (const engine::TypeInfo* type : {
           &MiniRoot::StaticType(),
           &MiniKestrinComponent::StaticType(),
           &MiniLauncherComponent::StaticType(),
           &MiniAssetComponent::StaticType(),
           &MiniLuaComponent::StaticType(),
           &MiniLocalizationComponent::StaticType(),
           &MiniUIComponent::StaticType(),
           &MiniSceneComponent::StaticType(),
           &MiniTree::StaticType(),
           &MiniSceneCameraActor::StaticType(),
           &MiniFocusObjToCamera::StaticType(),
           &MiniSoundComponent::StaticType(),
           &MiniSoundGroupHelper::StaticType(),
           &MiniSoundAgentHelper::StaticType(),
           &MiniListView::StaticType(),
           &MiniListViewItem::StaticType(),
           &MiniClickEventListener::StaticType(),
           &MiniLineRendererCtrler::StaticType(),
           &MiniBezierCurve::StaticType(),
           &MiniTreeNode::StaticType(),
           &MiniEventComponent::StaticType(),
           &MiniLuaBehaviour::StaticType(),
           &MiniPrefabInstanceGOBehaviour::StaticType(),
           &MiniUIInstanceGOBehaviour::StaticType(),
           &MiniUIWaitingBehaviour::StaticType(),
           &MiniUIFloatWordsBehaviour::StaticType(),
           &MiniCollider2DLifeCyclesBehaviour::StaticType(),
           &MiniCollider3DLifeCyclesBehaviour::StaticType(),
           &MiniTrigger2DLifeCyclesBehaviour::StaticType(),
           &MiniTrigger3DLifeCyclesBehaviour::StaticType(),
           &MiniTextEffectSpacing::StaticType(),
           &MiniTextEffectOutline::StaticType(),
           &MiniTextEffectCurve::StaticType(),
           &MiniTextEffectGradient::StaticType(),
           &MiniTextPicMixed::StaticType(),
           &MiniTextArea::StaticType(),
           &MiniTextLocalizing::StaticType(),
           &MiniButtonScale::StaticType(),
           &MiniSwitchButton::StaticType(),
           &MiniTableComponent::StaticType(),
       })
    registry.Add(*type);
  // The outline effect's shader ships with the mini runtime.
  engine::Shader::Add(MiniTextEffectOutline::ShaderName);
}

// Runs the binders strictly from top to bottom on the one state passed in. Order matters where a
// binder names a base class: the list classes, for example, declare engine::Behaviour as their
// base, which is why the host's classes have to be in the state already.
void BindMiniRuntime(engine::lua::State& lua) {
  // From here down to MiniPath come classes that appear only in this list; none of them has an
  // entry in RegisterMiniTypes.
  MiniLog::BindLua(lua);
  MiniTxt::BindLua(lua);
  MiniTimer::BindLua(lua);
  MiniDefinitions::BindLua(lua);
  MiniAssembly::BindLua(lua);
  MiniEncryption::BindLua(lua);
  MiniConverter::BindLua(lua);
  MiniKestrinBinaryExtension::BindLua(lua);
  MiniAESEncrypt::BindLua(lua);
  MiniMD5Handler::BindLua(lua);
  MiniPath::BindLua(lua);
  // Bound ahead of the other component classes, in keeping with the bases-first rule; keep a new
  // base class above whatever derives from it.
  MiniKestrinComponent::BindLua(lua);
  MiniKestrinComponentsGroup::BindLua(lua);
  MiniRoot::BindLua(lua);
  MiniLauncherComponent::BindLua(lua);
  // The three load managers are script-only here, while MiniPrefabInstanceGOBehaviour and
  // MiniAssetComponent just below are also in the type list.
  MiniABLoadManager::BindLua(lua);
  MiniAssetLoadManager::BindLua(lua);
  MiniPrefabLoadManager::BindLua(lua);
  MiniPrefabInstanceGOBehaviour::BindLua(lua);
  MiniAssetComponent::BindLua(lua);
  MiniLuaComponent::BindLua(lua);
  MiniLocalizationComponent::BindLua(lua);
  MiniUIWaitingBehaviour::BindLua(lua);
  MiniUIFloatWordsBehaviour::BindLua(lua);
  MiniUIComponent::BindLua(lua);
  MiniSceneComponent::BindLua(lua);
  MiniLineRendererCtrler::BindLua(lua);
  MiniBezierCurve::BindLua(lua);
  // Bound without a type entry, unlike MiniTree and MiniTreeNode, which are in both lists.
  MiniTreeData::BindLua(lua);
  MiniSceneCameraActor::BindLua(lua);
  MiniFocusObjToCamera::BindLua(lua);
  MiniTextEffectSpacing::BindLua(lua);
  MiniTextEffectOutline::BindLua(lua);
  MiniTextEffectCurve::BindLua(lua);
  MiniTextEffectGradient::BindLua(lua);
  MiniTextPicMixed::BindLua(lua);
  MiniTextArea::BindLua(lua);
  MiniTextLocalizing::BindLua(lua);
  MiniButtonScale::BindLua(lua);
  MiniSwitchButton::BindLua(lua);
  MiniTableComponent::BindLua(lua);
  // MiniPlaySoundParams and MiniSoundGroup are only bound, whereas MiniSoundGroupHelper is only
  // registered, so the sound classes differ between the two lists on purpose of neither being a
  // copy of the other.
  MiniPlaySoundParams::BindLua(lua);
  MiniSoundAgentHelper::BindLua(lua);
  MiniSoundGroup::BindLua(lua);
  MiniSoundComponent::BindLua(lua);
  MiniClickEventListener::BindLua(lua);
  // The item comes before the list view, whose bound methods take and return items. The list
  // view's binder also binds MiniItemCornerEnum, so that enum needs no line of its own.
  MiniListViewItem::BindLua(lua);
  MiniListView::BindLua(lua);
  MiniTree::BindLua(lua);
  MiniTreeNode::BindLua(lua);
  MiniEventComponent::BindLua(lua);
  MiniKestrinException::BindLua(lua);
  MiniLuaHandler::BindLua(lua);
  // Also a registered type, unlike its neighbours here; MiniListView looks this component up on
  // each item it hands out.
  MiniLuaBehaviour::BindLua(lua);
  MiniKestrinExtension::BindLua(lua);
  MiniKestrinEngineExtensions::BindLua(lua);
}

}  // namespace kestrin::mini
