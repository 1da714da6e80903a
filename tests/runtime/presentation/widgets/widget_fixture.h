#pragma once
// UI objects on a 1920 x 1080 screen with the framework's types, and a Lua component with
// its environment (no launcher, no bundles) whose delegates tests bind from scripts.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/lua/lua.h"
#include "runtime/lua/lua_component.h"
#include "tests/support/runtime_fixture.h"

namespace kestrin::testing {

class WidgetTest : public RuntimeTest {
 protected:
  // An object with a rect transform of `size`, under `parent` (the scene root when null).
  engine::GameObject* UIObject(const std::string& name, engine::Vec2 size = {100, 100},
                               engine::GameObject* parent = nullptr) {
    engine::GameObject* object = world().CreateObject(name, parent);
    object->AddComponent<engine::RectTransform>()->sizeDelta = size;
    return object;
  }

  // A Lua component with an environment, made once; `script` runs in it.
  runtime::LuaComponent& Lua(const std::string& script = "") {
    if (!lua_) {
      engine::GameObject* holder = world().CreateObject("Lua");
      lua_ = holder->AddComponent<runtime::LuaComponent>();
      lua_->CreateEnvironment();
    }
    if (!script.empty()) lua_->Env()->DoString(script);
    return *lua_;
  }
  engine::lua::Function Global(const std::string& name) {
    return engine::lua::Function(Lua().Env()->Globals().RawGet(name));
  }
  // The Lua global "journal" as one text, entries joined by ";".
  std::string Journal() {
    auto values = Lua().Env()->DoString("return table.concat(journal or {}, ';')");
    return values.empty() ? "" : values[0].AsString().value_or("");
  }

 private:
  runtime::LuaComponent* lua_ = nullptr;
};

}  // namespace kestrin::testing
