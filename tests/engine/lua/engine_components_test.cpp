/*
 * Creates UI, canvas, camera, sprite and mesh text components on one object through the type
 * registry, then lets a Lua script use them. The object reaches the script as a global, the script
 * writes some fields and returns what it reads back, and the test then checks the same components
 * from C++. A value that stayed on the Lua side would pass the first checks and fail the last two.
 */
#include <gtest/gtest.h>

#include "engine/lua/engine_bindings.h"
#include "engine/lua/lua.h"
#include "engine/render/render_components.h"
#include "engine/text/mesh_text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widgets.h"
#include "tests/support/engine_fixture.h"

namespace kestrin::engine {
namespace {

class EngineComponentsTest : public testing::EngineTest {};

// Every state-holding component is creatable by its full name and keeps what scripts set.
TEST_F(EngineComponentsTest, ComponentsAreCreatedByNameAndScriptsReadAndSetTheirState) {
  lua::State lua;
  lua::BindEngine(lua);
  GameObject* object = GameObject::Create("panel");
  for (const char* name : {"Engine.UI.Text", "Engine.UI.Image", "Engine.UI.Button", "Engine.UI.Slider",
                           "Engine.UI.Dropdown", "Engine.Canvas", "Engine.CanvasGroup", "Engine.Camera",
                           "Engine.SpriteRenderer", "Engine.TextMesh.MeshText"}) {
    const TypeInfo* type = TypeRegistry::Global().FindFullName(name);
    // Stops the test on an unknown name, because the next line dereferences the pointer.
    ASSERT_NE(type, nullptr) << name;
    object->AddComponent(*type);
  }
  lua::Stack<GameObject*>::Push(lua.L(), object);
  lua_setglobal(lua.L(), "panel");
  auto results = lua.DoString(R"(
    local text = panel:GetComponent("Engine.UI.Text")
    text.text = "你好"
    text.color = { r = 1, g = 0, b = 0, a = 1 }
    local group = panel:GetComponent("CanvasGroup")
    group.alpha = 0.5
    local dropdown = panel:GetComponent("Dropdown")
    dropdown.options = { "a", "b" }
    return text.text, text.color.r, group.alpha, #dropdown.options, panel:GetComponent("Camera").orthographic
  )");
  EXPECT_EQ(results[0].AsString(), "你好");
  EXPECT_EQ(results[1].AsNumber(), 1.0);
  EXPECT_EQ(results[2].AsNumber(), 0.5);
  EXPECT_EQ(results[3].AsInteger(), 2);
  // The script reads this field without setting it, so true is what the component starts with.
  EXPECT_EQ(results[4].AsBool(), true);
  EXPECT_EQ(object->GetComponent<Text>()->text, "你好");
  // 0.5 is exact in both float and double, so plain equality holds.
  EXPECT_EQ(object->GetComponent<CanvasGroup>()->alpha, 0.5f);
}

}  // namespace
}  // namespace kestrin::engine
