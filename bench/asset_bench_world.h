/*
 * Sets up one throwaway runtime per benchmark run and tears it down again. Construction clears
 * process-wide state and starts an engine over two temporary folders; bundles then go in through
 * folder(), and Start() writes the manifest, builds the root object and hands back the component
 * to load from. Bundles belong before Start(), since the manifest is written there. The statics
 * are shared by the whole process, so two worlds must not be alive at once.
 */
#pragma once
// A quiet engine with the launcher and the asset facade, over bundles written into its
// built-in folder, for the asset benchmarks.

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/components/launcher_component.h"
#include "runtime/core/log/log.h"
#include "runtime/resources/assets/asset_component.h"
#include "runtime/resources/paths/path.h"
#include "runtime/root/root.h"
#include "runtime/root/runtime_registry.h"
#include "tests/support/bundle_folder.h"
#include "tests/support/temp_folder.h"

namespace kestrin::bench {

class AssetBenchWorld {
 public:
  AssetBenchWorld() {
    engine::EngineLog::SetConsoleEnabled(false);
    runtime::RegisterRuntimeTypes();
    // Google Benchmark may call one benchmark function several times in a process, so state left
    // by an earlier world is cleared before the new engine exists.
    runtime::Root::ResetStatics();
    runtime::KestrinComponentsGroup::Clear();
    runtime::Path::ResetCaches();
    engine::EngineOptions options;
    options.gameFolder = game_.path();
    options.dataFolder = data_.path();
    options.clock = std::make_shared<engine::ManualClock>();
    engine_ = std::make_unique<engine::Engine>(options);
    folder_ = std::make_unique<testing::BundleFolder>(*engine_);
    game_.Write("resources/Aes.json",
                R"({"type": "Kestrin.Runtime.AesPassward", "fields": {"ArchiveKey": "TEST-ONLY-archive-key-0123456789",
                    "HttpKey": "TEST-ONLY-http-key-0123456789abc", "NormalKey": "TEST-ONLY-normal-key-0123456789a",
                    "NormalIv": "TEST-ONLY-iv-012", "LuaKey": "TEST-ONLY-lua-key"}})");
  }
  ~AssetBenchWorld() {
    // The engine goes first, while its temporary folders still exist; the statics are cleared once
    // it is gone.
    engine_.reset();
    runtime::KestrinComponentsGroup::Clear();
    runtime::Path::ResetCaches();
  }

  testing::BundleFolder& folder() { return *folder_; }
  engine::Engine& engine() { return *engine_; }
  const testing::TempFolder& game() const { return game_; }

  // Writes the manifest and creates the framework's asset facade.
  runtime::AssetComponent& Start() {
    folder_->WriteManifest();
    engine::GameObject* root = engine_->world().CreateObject("Kestrin");
    root->AddComponent<runtime::LauncherComponent>();
    asset_ = static_cast<runtime::AssetComponent*>(root->AddComponent(runtime::AssetComponent::StaticType()));
    asset_->LoadManifest();
    return *asset_;
  }

 private:
  testing::TempFolder game_, data_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<testing::BundleFolder> folder_;
  // Not owned here; null until Start().
  runtime::AssetComponent* asset_ = nullptr;
};

}  // namespace kestrin::bench
