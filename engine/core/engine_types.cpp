#include "engine/core/engine_types.h"

#include "engine/assets/asset_bundle.h"
#include "engine/assets/bundle_assets.h"
#include "engine/assets/bundle_manifest.h"
#include "engine/assets/data_asset.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace kestrin::engine {

const TypeInfo& DataAsset::StaticType() {
  static const TypeInfo type = TypeInfo::Make<DataAsset>("Engine.DataAsset");
  return type;
}

void RegisterEngineTypes() {
  TypeRegistry& registry = TypeRegistry::Global();
  for (const TypeInfo* type : {&Object::StaticType(), &GameObject::StaticType(), &Component::StaticType(),
                               &Behaviour::StaticType(), &Transform::StaticType(), &RectTransform::StaticType(),
                               &DataAsset::StaticType(), &AssetBundle::StaticType(), &TextAsset::StaticType(),
                               &Texture2D::StaticType(), &Sprite::StaticType(), &AudioClip::StaticType(),
                               &Font::StaticType(), &AssetBundleManifest::StaticType()})
    registry.Add(*type);
}

}  // namespace kestrin::engine
