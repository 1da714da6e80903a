#include "engine/core/engine_types.h"

#include "engine/assets/asset_bundle.h"
#include "engine/assets/bundle_assets.h"
#include "engine/assets/bundle_manifest.h"
#include "engine/assets/data_asset.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/physics3d/box_collider_3d.h"
#include "engine/render/render_components.h"
#include "engine/text/mesh_text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/list_view.h"
#include "engine/ui/widgets.h"

namespace kestrin::engine {

const TypeInfo& DataAsset::StaticType() {
  static const TypeInfo type = TypeInfo::Make<DataAsset>("Engine.DataAsset");
  return type;
}

void RegisterEngineTypes() {
  TypeRegistry& registry = TypeRegistry::Global();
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
        &BoxCollider3D::StaticType(), &ListView::StaticType(), &Camera::StaticType(), &ParticleSystem::StaticType(),
        &ParticleSystemRenderer::StaticType(), &Light::StaticType(), &SpriteRenderer::StaticType(),
        &Tilemap::StaticType(), &MeshText::StaticType(), &MeshInputField::StaticType(), &MeshDropdown::StaticType(),
        &WorldText::StaticType()})
    registry.Add(*type);
}

}  // namespace kestrin::engine
