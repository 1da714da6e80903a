#pragma once
// An engine with the framework's types registered and its statics fresh, plus helpers to
// write a game folder's files and boot a scene.

#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/scene_file.h"
#include "runtime/core/components/dispatcher.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/log/log.h"
#include "runtime/presentation/tools/console/backdoor.h"
#include "runtime/presentation/tools/console/engine_log_receiver.h"
#include "runtime/resources/network/host_resolver.h"
#include "runtime/resources/paths/path.h"
#include "runtime/root/root.h"
#include "runtime/root/runtime_registry.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/key_record.h"

namespace kestrin::testing {

class RuntimeTest : public EngineTest {
 protected:
  RuntimeTest() {
    runtime::RegisterRuntimeTypes();
    ResetFramework();
  }
  ~RuntimeTest() override { ResetFramework(); }

  static void ResetFramework() {
    runtime::Root::ResetStatics();
    runtime::KestrinComponentsGroup::Clear();
    runtime::Dispatcher::ClearPending();
    runtime::Log::SetLogLevel(runtime::Log::LogLevel::Info);
    runtime::Path::ResetCaches();
    runtime::HostResolver::SetInstance(nullptr);
    runtime::EngineLogReceiver::Reset();
    runtime::Backdoor::Reset();
  }

  // Writes "<game>/<relative>" with the JSON document.
  void WriteGameFile(const std::string& relative, const nlohmann::json& document) {
    WriteFile(gameFolder() / relative, document.dump(2));
  }
  // The test key record as the built-in resource "Aes".
  void WriteTestKeys() { WriteGameFile("resources/Aes.json", KeyRecordDocument()); }
  engine::Scene& Boot(const nlohmann::json& scene) {
    WriteGameFile("boot.json", scene);
    return engine::LoadSceneFile(engine(), gameFolder() / "boot.json", "boot.json");
  }
};

}  // namespace kestrin::testing
