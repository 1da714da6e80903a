#pragma once
// A framework with the launcher and the asset facade on one object, over bundles written
// into the built-in folder, stepped one frame at a time.

#include <string>

#include "engine/assets/bundles.h"
#include "runtime/core/components/launcher_component.h"
#include "runtime/resources/assets/asset_component.h"
#include "runtime/resources/bundles/ab_load_manager.h"
#include "runtime/resources/paths/path.h"
#include "tests/support/bundle_folder.h"
#include "tests/support/runtime_fixture.h"

namespace kestrin::testing {

class AssetTest : public RuntimeTest {
 protected:
  AssetTest() : folder(engine()) {
    runtime::Path::ResetCaches();
    WriteTestKeys();
  }
  ~AssetTest() override { runtime::Path::ResetCaches(); }

  // Writes the manifest, then creates the launcher and the asset component and reads it.
  void Start(int assetDelay = 3600, int sceneDelay = 60) {
    folder.WriteManifest();
    root = world().CreateObject("Kestrin");
    root->AddComponent<runtime::LauncherComponent>();
    asset = static_cast<runtime::AssetComponent*>(root->AddComponent(runtime::AssetComponent::StaticType()));
    asset->SetUnloadAssetDelayFrameNum(assetDelay);
    asset->SetUnloadSceneDelayFrameNum(sceneDelay);
    asset->LoadManifest();
    log().Clear();
  }

  // One frame, after the workers handed their results over: the facade's step of this
  // frame sees every request finished in the previous one.
  void Step(int count = 1) {
    for (int i = 0; i < count; ++i) {
      engine().threadPool().WaitIdle();
      Frame();
    }
  }

  runtime::AssetLoadManager& cache() { return *asset->GetAssetLoadManager(); }
  runtime::ABLoadManager& bundles() { return *cache().GetABLoadManager(); }
  runtime::PrefabLoadManager& prefabs() { return *asset->GetPrefabLoadManager(); }

  // The count of the bundle of `abPath`, -1 when the loader has no record of it.
  int BundleCount(const std::string& abPath) {
    std::string name = BundleFolder::Name(abPath);
    for (const auto* table : {&bundles().LoadedABList(), &bundles().LoadingABList(), &bundles().ReadyABList()})
      if (const auto* record = table->Find(name)) return (*record)->RefCount;
    return -1;
  }
  bool BundleOpen(const std::string& abPath) { return engine().bundles().Find(BundleFolder::Name(abPath)) != nullptr; }
  // The cached entry of a key, or null.
  runtime::AssetLoadManager::AssetObject* Entry(const std::string& key) {
    if (const auto* entry = cache().LoadedList().Find(key)) return entry->get();
    if (const auto* entry = cache().LoadingList().Find(key)) return entry->get();
    return nullptr;
  }

  BundleFolder folder;
  engine::GameObject* root = nullptr;
  runtime::AssetComponent* asset = nullptr;
};

}  // namespace kestrin::testing
