/*
 * Fills the global type registry with the type descriptions of the engine's own classes. The
 * Engine constructor calls RegisterEngineTypes before it builds any service, so the types are
 * known by the time the world exists. Each StaticType call hands out a description that lives in
 * its class, and the loop passes them to the registry one after another. The list is written by
 * hand.
 */
#include "engine/core/engine_types.h"

#include "engine/anim/animator.h"
#include "engine/assets/asset_bundle.h"
#include "engine/assets/bundle_assets.h"
#include "engine/assets/bundle_manifest.h"
#include "engine/assets/data_asset.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/gesture_driver.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/physics2d/polygon_collider_2d.h"
#include "engine/physics3d/box_collider_3d.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/render_components.h"
#include "engine/render/tile.h"
#include "engine/render/video_player.h"
#include "engine/spine/skeleton_animation.h"
#include "engine/text/mesh_text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/icon_text.h"
#include "engine/ui/list_view.h"
#include "engine/ui/soft_mask.h"
#include "engine/ui/widgets.h"

namespace kestrin::engine {

// The description is built on the first call and shared by later ones. The language makes that
// first call thread-safe, and the reference stays valid until static destruction at program exit.
const TypeInfo& DataAsset::StaticType() {
  static const TypeInfo type = TypeInfo::Make<DataAsset>("Engine.DataAsset");
  return type;
}

// Runs once per engine, so a process that creates several engines goes through the whole list
// several times against the same registry. That works only as long as adding a type again does no
// harm.
void RegisterEngineTypes() {
  TypeRegistry& registry = TypeRegistry::Global();
  // The list holds pointers because an initializer list copies its elements, and a copied
  // description would have another address than the one StaticType returns. A new engine class
  // needs an entry here, or this function leaves it out of the registry.
  for (const TypeInfo* type :
       {&Object::StaticType(), &GameObject::StaticType(), &Component::StaticType(), &Behaviour::StaticType(),
        &Transform::StaticType(), &RectTransform::StaticType(), &DataAsset::StaticType(),
        // bundles and their assets
        &AssetBundle::StaticType(), &TextAsset::StaticType(), &Texture2D::StaticType(), &Sprite::StaticType(),
        &AudioClip::StaticType(), &Font::StaticType(), &AssetBundleManifest::StaticType(),
        // UI, rendering and text-mesh components
        &Graphic::StaticType(), &Text::StaticType(), &Image::StaticType(), &Button::StaticType(),
        &Scrollbar::StaticType(), &ScrollRect::StaticType(), &Toggle::StaticType(), &Slider::StaticType(),
        &Dropdown::StaticType(), &InputField::StaticType(), &Canvas::StaticType(), &CanvasGroup::StaticType(),
        &CanvasScaler::StaticType(), &GraphicRaycaster::StaticType(), &BoxCollider2D::StaticType(),
        &BoxCollider3D::StaticType(), &ListView::StaticType(), &GridLayoutGroup::StaticType(),
        &LineRenderer::StaticType(), &Camera::StaticType(), &ParticleSystem::StaticType(), &Light::StaticType(),
        &SpriteRenderer::StaticType(), &Tilemap::StaticType(), &MeshText::StaticType(), &IconText::StaticType(),
        &MeshInputField::StaticType(), &MeshDropdown::StaticType(), &WorldText::StaticType(), &Renderer::StaticType(),
        &MeshRenderer::StaticType(), &ParticleSystemRenderer::StaticType(), &Material::StaticType(),
        &VideoPlayer::StaticType(), &PolygonCollider2D::StaticType(), &Tile::StaticType(), &SoftMask::StaticType(),
        // sound, input and animation
        &AudioListener::StaticType(), &AudioSource::StaticType(), &AudioMixer::StaticType(),
        &GestureDriver::StaticType(), &SkeletonAnimation::StaticType(), &Animator::StaticType()})
    registry.Add(*type);
}

}  // namespace kestrin::engine
