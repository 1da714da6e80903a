// The mini text and scene-object helpers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/render/render_components.h"
#include "mini_runtime/core/mini_kestrin_exception.h"
#include "mini_runtime/core/mini_kestrin_extension.h"
#include "mini_runtime/extensions/mini_kestrin_engine_extensions.h"
#include "mini_runtime/lua/mini_lua_behaviour.h"
#include "runtime/root/runtime_registry.h"
#include "tests/support/mini_fixture.h"

namespace kestrin::mini {
namespace {

using ::testing::ElementsAre;
using X = MiniKestrinExtension;
using E = MiniKestrinEngineExtensions;

TEST(MiniKestrinExtensionTest, ClockTextsForEveryShownCombination) {
  struct Case {
    bool h, m, s, ms;
    std::optional<std::string> text;
  };
  const std::vector<Case> cases = {
      {true, true, true, true, "01:02:03.500"}, {false, true, true, true, "62:03.500"},
      {false, false, true, true, "03.500"},     {false, false, true, false, "03"},
      {true, true, true, false, "01:02:03"},    {false, true, true, false, "62:03"},
      {true, false, true, true, std::nullopt},  {false, false, false, false, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(X::_FloatToTimeString(3723.5f, c.h, c.m, c.s, c.ms), c.text);

  EXPECT_FLOAT_EQ(X::_TimeStringToFloat("01:02:03:500"), 3723.5f);
  EXPECT_FLOAT_EQ(X::_TimeStringToFloat("01:02:xx:500"), 3720.5f);  // a bad part adds nothing
  EXPECT_FLOAT_EQ(X::_TimeStringToFloat("000000:00:01"), 1.0f);     // three parts: nothing for the fourth
  try {
    X::_TimeStringToFloat("1:2:3:500");
    ADD_FAILURE() << "no error";
  } catch (const MiniKestrinException& e) {
    EXPECT_STREQ(e.what(), "The time in the TimeStringToFloat method must be specified using a hh:mm:ss:SSS syntax");
  }
}

TEST(MiniKestrinExtensionTest, TextHelpers) {
  EXPECT_EQ(X::_RichTextLength("<color=#ff0000>Red</color><br>Blue"), 8);
  EXPECT_EQ(X::_RemoveExtraSpaces("\tone  two\u00a0\u2003three "), " one two three ");
  EXPECT_EQ(X::_UppercaseFirst("élan vital"), "Élan vital");
  EXPECT_EQ(X::_UppercaseFirst(""), "");
  EXPECT_EQ(X::_ToTitleCase("hELLO wORLD-wide"), "Hello World-Wide");
}

class MiniEngineExtensionsTest : public testing::MiniTest {};

TEST_F(MiniEngineExtensionsTest, RoutesLayersAndComponents) {
  engine::GameObject* top = world().CreateObject("Top");
  engine::GameObject* mid = world().CreateObject("Mid");
  engine::GameObject* leaf = world().CreateObject("Leaf");
  mid->SetParent(top, false);
  leaf->SetParent(mid, false);
  leaf->SetActive(false);
  EXPECT_EQ(E::_GetRoute(*leaf->transform(), "/"), "Top/Mid/Leaf");
  EXPECT_EQ(E::_GetRouteNum(*leaf->transform()), 2);
  EXPECT_EQ(E::_GetRouteNum(*top->transform()), 0);

  E::_SetLayerRecursively(*top, 5);
  EXPECT_EQ(leaf->layer(), 5);

  auto* light = leaf->AddComponent<engine::Light>();
  EXPECT_EQ(E::_GetComponentAroundOrAdd(*top, engine::Light::StaticType()), light);  // inactive child found
  EXPECT_EQ(E::_GetOrAddComponent<engine::Light>(*leaf), light);
  EXPECT_NE(E::_GetOrAddComponent<engine::Light>(*mid), nullptr);
  EXPECT_EQ(E::_GetComponentNoAlloc(*leaf, engine::Light::StaticType()), light);
  EXPECT_EQ(E::_GetComponentNoAlloc(*top, engine::Light::StaticType()), nullptr);

  auto* lua = mid->AddComponent<MiniLuaBehaviour>();
  lua->m_LuaScriptNamesNone = {"mid"};
  EXPECT_EQ(E::_GetLuaInParent(*leaf, "mid"), lua);
  EXPECT_EQ(E::_GetLuaInParent(*leaf, "other"), nullptr);
  EXPECT_EQ(E::_GetLuaInChildren(*top, "mid"), lua);
  EXPECT_THAT(E::_GetLuasInChildren(*top, "mid"), ElementsAre(lua));
  EXPECT_EQ(E::_GetLua(*top, "mid"), nullptr);
}

TEST_F(MiniEngineExtensionsTest, ParticleOrdersBecomeConsecutiveFromTheGivenOne) {
  engine::GameObject* root = world().CreateObject("Fx");
  std::vector<engine::ParticleSystemRenderer*> renderers;
  for (int order : {7, 0, 3, 0}) {
    engine::GameObject* child = world().CreateObject("p");
    child->SetParent(root, false);
    renderers.push_back(child->AddComponent<engine::ParticleSystemRenderer>());
    renderers.back()->sortingOrder = order;
  }
  auto orders = [&] {
    std::vector<int> out;
    for (auto* r : renderers) out.push_back(r->sortingOrder);
    return out;
  };
  E::_SetParticleSortOrder(root, 10, true);
  EXPECT_THAT(orders(), ElementsAre(12, 10, 11, 10));
  E::_SetParticleSortOrder(root, 4, false);
  EXPECT_THAT(orders(), ElementsAre(4, 4, 4, 4));
  E::_SetParticleSortOrder(nullptr, 4, false);
}

TEST_F(MiniEngineExtensionsTest, DiscsArePaintedInsideTheTextureOnly) {
  auto texture = engine::Texture2D::Create("t", 64, 64);
  engine::Color red{1, 0, 0, 1};
  E::_ChangePixelColorByCircle(*texture, 0, 0, 4, red);
  auto block = texture->GetPixels(0, 0, 5, 5);
  int painted = 0;
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) {
      bool inside = x < 4 && y < 4 && x * x + y * y <= 16;
      EXPECT_EQ(block[y * 5 + x] == red, inside) << x << "," << y;
      painted += inside;
    }
  EXPECT_EQ(painted, 15);
  EXPECT_EQ(texture->applyCount(), 1);
  EXPECT_THROW(E::_ChangePixelColorByCircle(*texture, 10, 10, 0, red), std::out_of_range);
  EXPECT_THROW(E::_ChangePixelColorByCircle(*texture, 100, 100, 4, red), std::out_of_range);
  EXPECT_THROW(engine::Texture2D::Create("big", 16385, 1), std::invalid_argument);
}

TEST_F(MiniEngineExtensionsTest, ScriptsReachTheTransformFamilies) {
  engine::GameObject* object = world().CreateObject("Panel");
  engine::lua::State lua;
  runtime::BindRuntime(lua);
  BindMiniRuntime(lua);
  lua.Globals().Set(std::string("t"), object->transform());
  lua.DoString(R"(
    local E = Kestrin.MiniRuntime.MiniKestrinEngineExtensions
    E._SetLocalPositionX(t, 3)
    E._AddLocalPositionX(t, 2)
    E._SetLocalScaleZ(t, 4)
    route = E._GetRoute(t, "/")
  )");
  EXPECT_EQ(object->transform()->localPosition().x, 5);
  EXPECT_EQ(object->transform()->localScale().z, 4);
  EXPECT_EQ(lua.Globals().Get<std::string>(std::string("route")), "Panel");
}

}  // namespace
}  // namespace kestrin::mini
