/*
 * Loads one prefab synchronously through the asset component and places the instance. Awake and
 * Start both lead to Load, with loadOnAwake choosing between them, and loaded_ limits the
 * component to a single attempt.
 */
#include "runtime/presentation/media/prefab_loader.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/lua/lua.h"
#include "engine/lua/math_stack.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/log/log.h"
#include "runtime/resources/assets/asset_component.h"

namespace kestrin::runtime {

namespace {
constexpr auto kLoaderFields = [](auto& fields) {
  fields.Field("abPath", &PrefabLoader::abPath)
      .Field("assetName", &PrefabLoader::assetName)
      .Field("parent", &PrefabLoader::parent)
      .Field("offset", &PrefabLoader::offset)
      .Field("localScale", &PrefabLoader::localScale)
      .Field("loadOnAwake", &PrefabLoader::loadOnAwake);
};
}  // namespace

const engine::TypeInfo& PrefabLoader::StaticType() {
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<PrefabLoader>("Kestrin.Runtime.PrefabLoader", kLoaderFields);
  return type;
}

void PrefabLoader::Awake() {
  if (loadOnAwake) Load();
}

void PrefabLoader::Start() {
  if (!loadOnAwake) Load();
}

void PrefabLoader::Load() {
  if (loaded_) return;
  // Set before the attempt, so a failed load is not retried and a call that comes back in during
  // the load returns at once.
  loaded_ = true;
  auto* asset = KestrinComponentsGroup::GetComponent<AssetComponent>();
  if (!asset) {
    Log::Fatal("Asset Component 无效。");
    return;
  }
  engine::Transform* under = parent ? parent.Get() : transform();
  // The instance's Lua class may destroy either object during the load.
  engine::Ref<PrefabLoader> self(this);
  engine::Ref<engine::GameObject> made = asset->LoadPrefabSync(abPath, assetName, under, {});
  // The component is checked before instance_ is written, because the load may have destroyed it.
  if (!self || !made) return;
  instance_ = made;
  engine::Transform* placed = made->transform();
  // A scale of (1, 1, 1) means "keep the prefab's own scale", not "reset it to one".
  if (!NearlyEqual(localScale, engine::Vec3{1, 1, 1})) placed->SetLocalScale(localScale);
  // The offset adds to the prefab's own position: (1, 0, 0) with offset (0, 2, 0) ends at (1, 2,
  // 0).
  placed->SetLocalPosition(placed->localPosition() + offset);
}

void PrefabLoader::BindLua(engine::lua::State& lua) {
  engine::lua::Class<PrefabLoader>(lua, "Kestrin.Runtime.PrefabLoader").Base<engine::Behaviour>().Fields(kLoaderFields);
}

}  // namespace kestrin::runtime
