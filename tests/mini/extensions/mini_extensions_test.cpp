// The mini text and scene-object helpers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/application.h"
#include "engine/core/transform.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/physics3d/box_collider_3d.h"
#include "engine/render/render_components.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widgets.h"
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

// The sample is 3723.5 s = 1 h + 2 min + 3.5 s. With hours hidden they fold into the minutes, 60 +
// 2 = 62, but with minutes hidden too the seconds stay at 03 rather than growing to 3723.
TEST(MiniKestrinExtensionTest, ClockTextsForEveryShownCombination) {
  struct Case {
    bool h, m, s, ms;
    // Empty for combinations that have no format, such as hours and seconds without the minutes
    // between them.
    std::optional<std::string> text;
  };
  const std::vector<Case> cases = {
      {true, true, true, true, "01:02:03.500"}, {false, true, true, true, "62:03.500"},
      {false, false, true, true, "03.500"},     {false, false, true, false, "03"},
      {true, true, true, false, "01:02:03"},    {false, true, true, false, "62:03"},
      {true, false, true, true, std::nullopt},  {false, false, false, false, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(X::_FloatToTimeString(3723.5f, c.h, c.m, c.s, c.ms), c.text);

  // Parsing expects a colon before the milliseconds, although the formatted text above has a dot
  // there.
  EXPECT_FLOAT_EQ(X::_TimeStringToFloat("01:02:03:500"), 3723.5f);
  // The seconds are unreadable and count as 0: 3600 + 120 + 0 + 0.5 = 3720.5. No error is raised.
  EXPECT_FLOAT_EQ(X::_TimeStringToFloat("01:02:xx:500"), 3720.5f);  // a bad part adds nothing
  // This text has the same twelve characters in length as hh:mm:ss:SSS but splits into three
  // parts, giving 0 h, 0 min and 1 s.
  EXPECT_FLOAT_EQ(X::_TimeStringToFloat("000000:00:01"), 1.0f);     // three parts: nothing for the fourth
  try {
    // Nine characters with single-digit parts: this is refused outright, unlike the unreadable
    // part above.
    X::_TimeStringToFloat("1:2:3:500");
    ADD_FAILURE() << "no error";
  } catch (const MiniKestrinException& e) {
    EXPECT_STREQ(e.what(), "The time in the TimeStringToFloat method must be specified using a hh:mm:ss:SSS syntax");
  }
}

TEST(MiniKestrinExtensionTest, TextHelpers) {
  // The colour tags count nothing and the line break counts as one: 3 + 1 + 4 = 8.
  EXPECT_EQ(X::_RichTextLength("<color=#ff0000>Red</color><br>Blue"), 8);
  // Tabs, no-break spaces and em spaces count as space too. A run becomes one plain space, and the
  // ends are reduced but not trimmed away.
  EXPECT_EQ(X::_RemoveExtraSpaces("\tone  two\u00a0\u2003three "), " one two three ");
  // The first letter takes two bytes in UTF-8, so upper-casing works on whole characters and not
  // on the first byte.
  EXPECT_EQ(X::_UppercaseFirst("élan vital"), "Élan vital");
  EXPECT_EQ(X::_UppercaseFirst(""), "");
  // Letters after the first are lowered, and a hyphen starts a new word just as a space does.
  EXPECT_EQ(X::_ToTitleCase("hELLO wORLD-wide"), "Hello World-Wide");
}

class MiniEngineExtensionsTest : public testing::MiniTest {};

TEST_F(MiniEngineExtensionsTest, RoutesLayersAndComponents) {
  engine::GameObject* top = world().CreateObject("Top");
  engine::GameObject* mid = world().CreateObject("Mid");
  engine::GameObject* leaf = world().CreateObject("Leaf");
  mid->SetParent(top, false);
  leaf->SetParent(mid, false);
  // The leaf is inactive on purpose: the route, layer and component searches below must still
  // reach it.
  leaf->SetActive(false);
  EXPECT_EQ(E::_GetRoute(*leaf->transform(), "/"), "Top/Mid/Leaf");
  // The route number counts the ancestors, so a root object has 0 and the leaf, under Mid and Top,
  // has 2.
  EXPECT_EQ(E::_GetRouteNum(*leaf->transform()), 2);
  EXPECT_EQ(E::_GetRouteNum(*top->transform()), 0);

  E::_SetLayerRecursively(*top, 5);
  EXPECT_EQ(leaf->layer(), 5);

  auto* light = leaf->AddComponent<engine::Light>();
  EXPECT_EQ(E::_GetComponentAroundOrAdd(*top, engine::Light::StaticType()), light);  // inactive child found
  EXPECT_EQ(E::_GetOrAddComponent<engine::Light>(*leaf), light);
  // Mid had no Light, so this call adds one. From here on both Mid and Leaf carry a Light.
  EXPECT_NE(E::_GetOrAddComponent<engine::Light>(*mid), nullptr);
  EXPECT_EQ(E::_GetComponentNoAlloc(*leaf, engine::Light::StaticType()), light);
  // The lookup stays on the object itself: Top gets null although two descendants have a Light.
  EXPECT_EQ(E::_GetComponentNoAlloc(*top, engine::Light::StaticType()), nullptr);

  auto* lua = mid->AddComponent<MiniLuaBehaviour>();
  // Naming the script is enough for these searches; the behaviour is never woken in this test.
  lua->m_LuaScriptNamesNone = {"mid"};
  EXPECT_EQ(E::_GetLuaInParent(*leaf, "mid"), lua);
  EXPECT_EQ(E::_GetLuaInParent(*leaf, "other"), nullptr);
  EXPECT_EQ(E::_GetLuaInChildren(*top, "mid"), lua);
  EXPECT_THAT(E::_GetLuasInChildren(*top, "mid"), ElementsAre(lua));
  // The plain form does not descend, so Top finds nothing even though its child runs the script.
  EXPECT_EQ(E::_GetLua(*top, "mid"), nullptr);
}

TEST_F(MiniEngineExtensionsTest, ParticleOrdersBecomeConsecutiveFromTheGivenOne) {
  engine::GameObject* root = world().CreateObject("Fx");
  std::vector<engine::ParticleSystemRenderer*> renderers;
  // Unsorted orders with a gap and a tie, so that ranking, closing of gaps and equal values are
  // all exercised.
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
  // The distinct old orders 0, 3 and 7 become 10, 11 and 12. Renderers that shared an order go on
  // sharing one, and their relative layering stays.
  EXPECT_THAT(orders(), ElementsAre(12, 10, 11, 10));
  E::_SetParticleSortOrder(root, 4, false);
  // With false the old orders are ignored and every renderer gets the given number.
  EXPECT_THAT(orders(), ElementsAre(4, 4, 4, 4));
  // A null root is accepted and does nothing.
  E::_SetParticleSortOrder(nullptr, 4, false);
}

TEST_F(MiniEngineExtensionsTest, DiscsArePaintedInsideTheTextureOnly) {
  auto texture = engine::Texture2D::Create("t", 64, 64);
  engine::Color red{1, 0, 0, 1};
  // The centre sits on the texture's corner, so three quarters of the disc fall outside and have
  // to be skipped.
  E::_ChangePixelColorByCircle(*texture, 0, 0, 4, red);
  // One pixel wider than the radius on both axes, so painting past the edge would be noticed.
  auto block = texture->GetPixels(0, 0, 5, 5);
  int painted = 0;
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) {
      // The far edge is left out: (4, 0) satisfies 16 <= 16 but fails x < 4. Pixels are stored row
      // by row, hence y * 5 + x below.
      bool inside = x < 4 && y < 4 && x * x + y * y <= 16;
      EXPECT_EQ(block[y * 5 + x] == red, inside) << x << "," << y;
      painted += inside;
    }
  // Of the 4 x 4 pixels in reach, (3, 3) alone drops out, since 9 + 9 = 18 is more than 16.
  EXPECT_EQ(painted, 15);
  // All pixels are written first and uploaded with a single Apply.
  EXPECT_EQ(texture->applyCount(), 1);
  EXPECT_THROW(E::_ChangePixelColorByCircle(*texture, 10, 10, 0, red), std::out_of_range);
  // A disc wholly outside the 64 x 64 texture is an error, whereas one that is partly outside is
  // clipped.
  EXPECT_THROW(E::_ChangePixelColorByCircle(*texture, 100, 100, 4, red), std::out_of_range);
  EXPECT_THROW(engine::Texture2D::Create("big", 16385, 1), std::invalid_argument);
}

TEST_F(MiniEngineExtensionsTest, ScriptsReachTheTransformFamilies) {
  engine::GameObject* object = world().CreateObject("Panel");
  engine::lua::State lua;
  // The script names types under Kestrin.MiniRuntime and is handed an engine transform, so the
  // bindings are in place before it runs.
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
  // Set to 3, then moved by 2.
  EXPECT_EQ(object->transform()->localPosition().x, 5);
  EXPECT_EQ(object->transform()->localScale().z, 4);
  EXPECT_EQ(lua.Globals().Get<std::string>(std::string("route")), "Panel");
}

TEST_F(MiniEngineExtensionsTest, AnimatorParametersFollowTheirSetsAndChecks) {
  using Type = engine::AnimatorControllerParameterType;
  auto* a = world().CreateObject("Hero")->AddComponent<engine::Animator>();
  a->parameters = {{"speed", Type::Float}, {"lives", Type::Int}, {"open", Type::Bool}, {"jump", Type::Trigger}};
  // Parameters are addressed by name or by this hash; the sets of type ParameterIds hold hashes.
  auto id = [](const char* name) { return engine::Animator::StringToHash(name); };
  EXPECT_FALSE(E::_HasParameterOfType(*a, "", Type::Float));
  EXPECT_TRUE(E::_HasParameterOfType(*a, "speed", Type::Float));
  EXPECT_FALSE(E::_HasParameterOfType(*a, "speed", Type::Int));

  E::ParameterIds ids;
  // An empty name gives -1 and adds nothing.
  EXPECT_EQ(E::_AddAnimatorParameterIfExists(*a, "", Type::Trigger, ids), -1);
  // The hash comes back even when the type does not match, so the return value does not tell
  // whether the set grew.
  EXPECT_EQ(E::_AddAnimatorParameterIfExists(*a, "jump", Type::Bool, ids), id("jump"));
  EXPECT_TRUE(ids.empty());  // another type
  // By hash: the check refuses what the set lacks; without it the trigger fires.
  EXPECT_FALSE(E::_UpdateAnimatorTrigger(*a, id("jump"), ids, true));
  // A trigger's pending state is read through GetBool, here still unset after the refusal.
  EXPECT_FALSE(a->GetBool(id("jump")));
  EXPECT_TRUE(E::_UpdateAnimatorTrigger(*a, id("jump"), ids, false));
  EXPECT_TRUE(a->GetBool(id("jump")));
  E::_AddAnimatorParameterIfExists(*a, "lives", Type::Int, ids);
  EXPECT_TRUE(E::_UpdateAnimatorInteger(*a, id("lives"), 4, ids, true));
  EXPECT_EQ(a->GetInteger(id("lives")), 4);
  // By name with a set: only listed names, whatever the check says.
  a->ResetTrigger(id("jump"));
  E::ParameterNames names;
  // The set is still empty, so the trigger stays unset even though the check is off.
  E::_UpdateAnimatorTrigger(*a, "jump", names, false);
  EXPECT_FALSE(a->GetBool(id("jump")));
  E::_AddAnimatorParameterIfExists(*a, "open", Type::Bool, names);
  E::_UpdateAnimatorBool(*a, "open", true, names, false);
  EXPECT_TRUE(a->GetBool(id("open")));
  // IfExists: only with the matching type.
  E::_UpdateAnimatorFloatIfExists(*a, "lives", 9, true);
  E::_UpdateAnimatorIntegerIfExists(*a, "lives", 7, false);
  E::_UpdateAnimatorFloat(*a, "speed", 2.5f, true);
  // 7, not 9: the float write was dropped because lives is an integer parameter.
  EXPECT_EQ(a->GetInteger(id("lives")), 7);
  EXPECT_EQ(a->GetFloat(id("speed")), 2.5f);

  // Scripts keep their sets as tables keyed by the members.
  engine::lua::State lua;
  runtime::BindRuntime(lua);
  BindMiniRuntime(lua);
  lua.Globals().Set(std::string("a"), a);
  // Returns three values: both sets were filled, a trigger checked against an empty table is
  // refused, and the same trigger checked against ids is accepted.
  auto results = lua.DoString(R"(
    local E = Kestrin.MiniRuntime.MiniKestrinEngineExtensions
    local T = Engine.AnimatorControllerParameterType
    local ids, names = {}, {}
    local jump = E._AddAnimatorParameterIfExists(a, "jump", T.Trigger, ids)
    E._AddAnimatorParameterNameIfExists(a, "speed", T.Float, names)
    E._UpdateAnimatorFloat(a, "speed", 0.5, names, true)
    E._UpdateAnimatorBool(a, "open", false)
    return ids[jump] == true and names.speed == true, E._UpdateAnimatorTrigger(a, jump, {}, true),
           E._UpdateAnimatorTrigger(a, jump, ids, true)
  )");
  EXPECT_EQ(results[0].AsBool(), true);
  EXPECT_EQ(results[1].AsBool(), false);
  EXPECT_EQ(results[2].AsBool(), true);
  EXPECT_EQ(a->GetFloat(id("speed")), 0.5f);
  // The C++ part above left open at true, so false can only come from the script's overload
  // without a set.
  EXPECT_FALSE(a->GetBool(id("open")));
}

TEST_F(MiniEngineExtensionsTest, PickingUnderScreenPoints) {
  engine::GameObject* eye = world().CreateObject("Eye");
  eye->transform()->SetPosition({0, 0, -10});
  auto* camera = eye->AddComponent<engine::Camera>();
  // Returns the transform, since that is what the picking helpers give back and the checks
  // compare.
  auto box = [&](const char* name, engine::Vec3 at) {
    engine::GameObject* object = world().CreateObject(name);
    object->transform()->SetPosition(at);
    object->AddComponent<engine::BoxCollider2D>();
    return object->transform();
  };
  engine::Transform* left = box("Left", {-2, 0, 0});
  engine::Transform* right = box("Right", {2, 0, 0});
  // Overlaps Right: x = 2.2 lies inside both boxes, which lets one point return two hits.
  engine::Transform* over = box("Over", {2.5f, 0, 0});
  // Test points are written in world units on the z = 0 plane and projected, so no screen size is
  // built into the numbers.
  auto screen = [&](float x, float y) {
    engine::Vec3 p = camera->WorldToScreenPoint({x, y, 0});
    return engine::Vec2{p.x, p.y};
  };
  EXPECT_EQ(E::_GetRaycastHit2DRaycastTransform(screen(-2, 0.2f), *camera), left);
  EXPECT_EQ(E::_GetRaycastHit2DRaycastTransform(screen(0, 0), *camera), nullptr);
  EXPECT_THAT(E::_GetRaycastHit2DRaycastAllTransform(screen(2.2f, 0), *camera), ElementsAre(right, over));
  EXPECT_TRUE(E::_GetRaycastHit2DRaycastAllTransform(screen(0, 3), *camera).empty());
  // Lines and discs run from the first point to the second.
  EXPECT_EQ(E::_GetRaycastHit2DLineRaycastTransform(screen(4, 0), screen(-4, 0), *camera), over);
  // Hits come in the order the line meets them. Run the other way, as in the check before, Over is
  // met first because it reaches further right.
  EXPECT_THAT(E::_GetRaycastHit2DLineCastAllTransform(screen(-4, 0), screen(4, 0), *camera),
              ElementsAre(left, right, over));
  // The segment ends at x = -3, short of Left: hits beyond the second point do not count.
  EXPECT_EQ(E::_GetRaycastHit2DLineRaycastTransform(screen(-4, 0), screen(-3, 0), *camera), nullptr);
  // The disc's centre passes above the boxes. Its radius of 0.5 and a box half-height of 0.5 reach
  // 1.0 together, so a path at 0.9 touches and the one at 1.1 below misses.
  EXPECT_EQ(E::_GetRaycastHit2DCircleCastTransform(screen(0, 0.9f), 0.5f, screen(4, 0.9f), *camera), right);
  EXPECT_TRUE(E::_GetRaycastHit2DCircleCastAllTransform(screen(0, 1.1f), 0.5f, screen(4, 1.1f), *camera).empty());
  // The 3D ray through the point.
  engine::GameObject* crate = world().CreateObject("Crate");
  // The crate lies behind the z = 0 plane where the point was projected, so the ray has to go on
  // past it.
  crate->transform()->SetPosition({0, 3, 5});
  crate->AddComponent<engine::BoxCollider3D>();
  engine::Vec2 above = screen(0, 3);
  EXPECT_EQ(E::_GetRaycastHit3DTransform({above.x, above.y, 0}, *camera), crate->transform());
  engine::Vec2 beside = screen(3, 3);
  EXPECT_EQ(E::_GetRaycastHit3DTransform({beside.x, beside.y, 0}, *camera), nullptr);
}

TEST_F(MiniEngineExtensionsTest, ClearTexturesAndPixelsInRectangles) {
  engine::GameObject* canvas = world().CreateObject("Canvas");
  canvas->AddComponent<engine::RectTransform>();
  canvas->AddComponent<engine::Canvas>();
  engine::GameObject* panel = world().CreateObject("Panel", canvas);
  auto* rect = panel->AddComponent<engine::RectTransform>();
  auto* image = panel->AddComponent<engine::Image>();

  // No source is given, so the pixels start transparent; the image is switched to the new texture
  // at the given pixels per unit.
  std::shared_ptr<engine::Texture2D> clear = E::_CreateClearTexture2d(*image, 4, 2, nullptr, 50);
  EXPECT_EQ(clear->width(), 4);
  EXPECT_EQ(clear->applyCount(), 1);
  for (const engine::Color& pixel : clear->GetPixels(0, 0, 4, 2)) EXPECT_EQ(pixel, (engine::Color{0, 0, 0, 0}));
  ASSERT_NE(image->activeSprite(), nullptr);
  EXPECT_EQ(image->activeSprite()->texture(), clear.get());
  EXPECT_EQ(image->pixelsPerUnit(), 50);
  // A source of the same pixel count is copied; the image keeps what it shows.
  engine::Color red{1, 0, 0, 1};
  // Marks the pixel at (0, 0), so the copy below can be told from a blank texture.
  E::_ChangePixelColorByCircle(*clear, 0, 0, 1, red);
  // 2 x 4 and 4 x 2 both hold 8 pixels; the count has to match, not the shape. The returned shared
  // pointer ends with this statement, so the raw pointer stays valid through the image's own hold
  // on the texture.
  engine::Texture2D* copy = E::_CreateClearTexture2d(*image, 2, 4, clear.get(), 100).get();
  EXPECT_EQ(copy->GetPixels(0, 0, 1, 1).front(), red);
  EXPECT_EQ(image->activeSprite()->texture(), copy);
  // 9 pixels wanted, 8 in the source.
  EXPECT_THROW(E::_CreateClearTexture2d(*image, 3, 3, clear.get(), 100), std::out_of_range);
  EXPECT_THROW(E::_CreateClearTexture2d(*image, 0, 3, nullptr, 100), std::invalid_argument);

  // The screen point from the rectangle's lower-left corner (pivot at the centre).
  const engine::Application& app = engine().application();
  engine::Vec2 centre{app.screenWidth() / 2.0f, app.screenHeight() / 2.0f};
  // The panel's centre is 50 units from its left and lower edges, so the screen centre gives (50,
  // 50) and the point 50 lower and further left gives the corner itself.
  EXPECT_EQ(E::_ScreenPoint2Pixel(*rect, centre, nullptr), (engine::Vec2{50, 50}));
  EXPECT_EQ(E::_ScreenPoint2Pixel(*rect, centre - engine::Vec2{50, 50}, nullptr), (engine::Vec2{0, 0}));
}

}  // namespace
}  // namespace kestrin::mini
