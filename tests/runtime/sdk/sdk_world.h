#pragma once
// A root object with the framework components the bridges use, a clean component
// registry and a log level that lets every line through.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/lua/lua.h"
#include "engine/sdk/analytics_sdk.h"
#include "runtime/core/analytics/tga_json.h"
#include "runtime/core/components/dispatcher.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/log/log.h"
#include "runtime/core/persist/persist_component.h"
#include "runtime/lua/lua_component.h"
#include "runtime/resources/config/config_component.h"
#include "runtime/root/root.h"
#include "runtime/root/runtime_registry.h"
#include "runtime/sdk/analytics/tga_helper.h"
#include "tests/support/engine_fixture.h"

namespace kestrin::runtime {
// Property values print as their JSON form in test failures.
inline void PrintTo(const TgaValue& value, std::ostream* os) { *os << ToJsonText(ToJson(value)); }
}  // namespace kestrin::runtime

namespace kestrin::testing {

class SdkWorldTest : public EngineTest {
 protected:
  SdkWorldTest() {
    runtime::RegisterRuntimeTypes();  // the composition root gives Lua environments their surface
    runtime::KestrinComponentsGroup::Clear();
    runtime::Dispatcher::ClearPending();
    runtime::Root::ResetStatics();
    runtime::Log::SetLogLevel(runtime::Log::LogLevel::Info);
    root_ = engine::GameObject::Create("Kestrin");
  }
  ~SdkWorldTest() override {
    runtime::KestrinComponentsGroup::Clear();
    runtime::Dispatcher::ClearPending();
  }
  // Runs the main-thread hand-offs of the bridges whose SDKs answer on other threads.
  void StartDispatcher() { runtime::Dispatcher::Initialize(); }

  // Adds a component to the root object; it registers itself at once.
  template <class T>
  T* Add() {
    return root_->AddComponent<T>();
  }

  // An analytics bridge over a recording SDK.
  runtime::TGAHelper* AddAnalytics() {
    auto* tga = Add<runtime::TGAHelper>();
    tga->SetSdk(analytics_);
    return tga;
  }

  // Configures and starts `tga`, then forgets what it sent and logged on the way.
  void StartAnalytics(runtime::TGAHelper* tga) {
    SetConfig("TGAAppID", "test-app-id");
    SetConfig("TGAServerUrl", "https://receiver.example");
    SetConfig("TGAMode", "0");
    tga->Init();
    analytics_->Clear();
    log().Clear();
  }

  // A configuration entry whose release value is `value`, in place of any earlier one.
  void SetConfig(const std::string& key, const std::string& value) {
    auto* config = runtime::KestrinComponentsGroup::Find<runtime::ConfigComponent>();
    if (!config) config = Add<runtime::ConfigComponent>();
    config->Manager().RemoveConfig(key);
    config->Manager().AddConfig(key, false, 0, 0, "develop-" + value);
    config->Manager().AddConfig(key, false, 0, 0, value);
  }

  // A Lua component with its environment made. Its own set-up stops at the missing
  // launcher; what it logged for that is not the bridges' and is cleared.
  runtime::LuaComponent* AddLua() {
    auto* lua = Add<runtime::LuaComponent>();
    lua->CreateEnvironment();
    log().Clear();
    return lua;
  }

  // Runs a chunk in the Lua component's environment.
  std::vector<engine::lua::Value> RunLua(const std::string& code) {
    return runtime::KestrinComponentsGroup::Find<runtime::LuaComponent>()->Env()->DoString(code);
  }
  // Makes `object` the Lua global `name`.
  template <class T>
  void SetLuaGlobal(const char* name, T* object) {
    lua_State* L = runtime::KestrinComponentsGroup::Find<runtime::LuaComponent>()->Env()->L();
    engine::lua::Stack<T*>::Push(L, object);
    lua_setglobal(L, name);
  }

  std::vector<std::string> Lines(engine::LogChannel channel) { return log().Texts(channel); }

  // The analytics events sent since the last call, each as its name followed by its
  // properties' JSON text.
  std::vector<std::string> TakeEvents() {
    std::vector<std::string> events;
    for (const auto& event : analytics_->Events())
      events.push_back(event.name + (event.properties.is_null() ? "" : " " + event.properties.dump()));
    analytics_->Clear();
    return events;
  }
  // The texts a script noted in its global list `heard` since the last call.
  std::vector<std::string> TakeHeard() {
    engine::lua::Table table(RunLua("local h = heard heard = {} return h")[0]);
    std::vector<std::string> lines;
    for (size_t i = 1; i <= table.Length(); ++i) lines.push_back(*table.RawGet(static_cast<lua_Integer>(i)).AsString());
    return lines;
  }

  engine::GameObject* root_ = nullptr;
  std::shared_ptr<engine::sdk::AnalyticsSdkStandIn> analytics_ = std::make_shared<engine::sdk::AnalyticsSdkStandIn>();
};

}  // namespace kestrin::testing
