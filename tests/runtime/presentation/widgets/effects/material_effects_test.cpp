/*
 * Checks the shiny band effect and the outline and sketch effect, along with the UV packing and
 * the rectangle matrix helper. The fixture builds an image, adds an effect and rebuilds, so that
 * the effect normally owns a copy of the image's material before its first frame. Tests then set
 * fields, step game time and read values back from the component and from that copy. Order
 * matters: values set before the first step reach the material when the effect starts, and
 * rebuilding a dirty material replaces the copy, so a raw pointer taken earlier must not be used
 * afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/ui/soft_mask.h"
#include "engine/ui/widgets.h"
#include "runtime/presentation/widgets/effects/ui_image_effect.h"
#include "runtime/presentation/widgets/effects/ui_shiny.h"
#include "tests/runtime/presentation/widgets/widget_fixture.h"

namespace kestrin::runtime {
namespace {

using engine::Color;
using engine::Material;
using engine::Vec2;
using engine::Vec4;

class MaterialEffectsTest : public testing::WidgetTest {
 protected:
  // An image with the effect, its material already chosen (as for a template
  // instantiated during a frame), so that the effect finds a material when it starts.
  template <class Effect>
  Effect* OnImage(Vec2 size = {100, 100}, engine::GameObject* parent = nullptr) {
    engine::GameObject* object = UIObject("picture", size, parent);
    image_ = object->AddComponent<engine::Image>();
    auto* effect = object->AddComponent<Effect>();
    // Runs after both components exist, so the effect takes part in the choice of material and
    // tests can read ownMaterial before the first Tick.
    image_->Rebuild();
    return effect;
  }
  // One frame of `seconds` of game time.
  void Tick(double seconds) { engine().Step(seconds); }

  // The image of the latest OnImage call; a loop that calls OnImage again moves this on to the new
  // image.
  engine::Image* image_ = nullptr;
};

// ---- UIShiny ----

TEST_F(MaterialEffectsTest, PackUvHoldsTwelveBitsOfEachValue) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // x fills the low twelve bits and y the next twelve, each scaled by 4095 and rounded down. For
  // (0.25, 0.75) that is 1023 + 3071 * 4096 = 12579839. Values outside 0 to 1 are clamped, so (-1,
  // 2) packs like (0, 1), and NaN counts as 0. The largest result, 2^24 - 1, is still an integer
  // that a float holds exactly.
  const struct {
    float x, y, packed;
  } cases[] = {
      {1, 1, 16777215},  {0.5f, 0, 2047},          {0, 0, 0},
      {-1, 2, 16773120}, {nan, 0.5f, 2047 * 4096}, {0.25f, 0.75f, 12579839},
  };
  for (const auto& c : cases) EXPECT_EQ(PackUV(c.x, c.y), c.packed) << c.x << ", " << c.y;
}

TEST_F(MaterialEffectsTest, Matrix2x3MapsTheRectangleToUnitCoordinatesTurnedAboutItsCentre) {
  // The last two arguments are the cosine and sine of the turn. Unturned, the scale is one over
  // the size, 1/100 and 1/50, and the 0.5 offsets put the rectangle's centre, here the origin, at
  // (0.5, 0.5).
  Matrix2x3 straight({-50, -25, 100, 50}, 1, 0);
  EXPECT_EQ(straight.m00, 0.01f);
  EXPECT_EQ(straight.m01, 0.f);
  EXPECT_EQ(straight.m02, 0.5f);
  EXPECT_EQ(straight.m10, 0.f);
  EXPECT_EQ(straight.m11, 0.02f);
  EXPECT_EQ(straight.m12, 0.5f);
  // A quarter turn of a rectangle with its corner at the origin.
  Matrix2x3 turned({0, 0, 100, 50}, 0, 1);
  // With this turn x' = 1 - y / 50 and y' = x / 100, so the centre (50, 25) still lands on (0.5,
  // 0.5) while the corner (100, 50) goes to (0, 1).
  EXPECT_EQ(turned.m02, 1.f);
  EXPECT_EQ(turned.m12, 0.f);
  const std::pair<Vec2, Vec2> points[] = {{{50, 25}, {0.5f, 0.5f}}, {{100, 50}, {0, 1}}, {{0, 0}, {1, 0}}};
  for (const auto& [in, out] : points) {
    Vec2 got = turned * in;
    EXPECT_NEAR(got.x, out.x, 1e-6) << in.x << ", " << in.y;
    EXPECT_NEAR(got.y, out.y, 1e-6) << in.x << ", " << in.y;
  }
}

TEST_F(MaterialEffectsTest, ShinyPacksEachVertexsPictureUvAndPlaceAcrossTheBand) {
  auto* shiny = OnImage<UIShiny>({100, 50});
  shiny->shinyRotate = 0;  // the band runs bottom to top
  // OnImage has already built the mesh with the default rotation, so the vertices are marked dirty
  // to have them computed again with the new one.
  image_->SetVerticesDirty();
  image_->Rebuild();
  std::vector<Vec4> uvs;
  // uv0.x holds the packed picture UV and uv0.y the packed place across the band. The top-left
  // corner has picture UV (0, 1), giving 4095 * 4096 = 16773120, and its place 1 gives 4095 in the
  // low bits.
  for (const auto& v : image_->mesh().vertices()) uvs.push_back(v.uv0);
  // Bottom-left, top-left, top-right, bottom-right, with picture UVs (0,0) (0,1) (1,1) (1,0).
  EXPECT_EQ(uvs, (std::vector<Vec4>{{0, 0, 0, 0}, {16773120, 4095, 0, 0}, {16777215, 4095, 0, 0}, {4095, 0, 0, 0}}));
  for (const auto& v : image_->mesh().vertices()) EXPECT_EQ(v.position.z, 0);
}

TEST_F(MaterialEffectsTest, ShinySweepsAtItsSpeedAndWaitsTheWholeInterval) {
  auto* shiny = OnImage<UIShiny>();
  // Speed shortens the sweep but not the wait: a 0.25 s frame advances the sweep by 0.5, yet the
  // interval still lasts a full second of game time.
  shiny->animationSpeed = 2;  // duration 1 and interval 1 by default
  Material* material = shiny->ownMaterial();
  ASSERT_NE(material, nullptr);
  // Frames of 0.25 s: the first finds the timer at 0, a sweep takes two frames (0.5 s),
  // the wait four (1 s), then the next sweep begins.
  const float effectAfterFrame[] = {0, 0.5f, 1, 1, 1, 1, 1, 0.5f, 1, 1};
  // During the wait the value rests at 1, and the next sweep is first seen at 0.5, without a frame
  // that shows 0. Field and material are compared in the same frame, so a late write to the
  // material would fail.
  for (size_t frame = 0; frame < std::size(effectAfterFrame); ++frame) {
    Tick(0.25);
    EXPECT_EQ(shiny->shinyEffect, effectAfterFrame[frame]) << "frame " << frame + 1;
    EXPECT_EQ(material->GetFloat("_ShinyEffect"), effectAfterFrame[frame]) << "frame " << frame + 1;
  }
}

TEST_F(MaterialEffectsTest, StopFreezesTheBandAndPlayResumesWithTheTimerWhereItStopped) {
  auto* shiny = OnImage<UIShiny>();
  // Two seconds per sweep makes each 0.5 s frame worth 0.25 once the first frame has started the
  // timer.
  shiny->duration = 2;
  Tick(0.5);  // the sweep starts
  Tick(0.5);
  ASSERT_EQ(shiny->shinyEffect, 0.25f);
  shiny->Stop();
  EXPECT_FALSE(shiny->IsPlaying());
  // Time passes while stopped, and none of it may be made up later: after Play one frame gives
  // 0.25 + 0.25 = 0.5, neither a restart from 0 nor a jump.
  Tick(0.5);
  Tick(0.5);
  EXPECT_EQ(shiny->shinyEffect, 0.25f);
  shiny->Play();
  EXPECT_TRUE(shiny->IsPlaying());
  Tick(0.5);
  EXPECT_EQ(shiny->shinyEffect, 0.5f);
}

TEST_F(MaterialEffectsTest, ShinyAppliesItsSixValuesWhenItStarts) {
  auto* shiny = OnImage<UIShiny>();
  // Plain assignments are enough here because the effect has not started; the Tick below starts it
  // and copies the fields to the material.
  shiny->shinyEffect = 0.3f;
  shiny->shinyRotate = 45;
  shiny->shinyWidth = 0.2f;
  shiny->shinyGloss = 0.7f;
  shiny->shinyBrightness = 0.5f;
  shiny->shinySoftness = 0.9f;
  Tick(0.25);
  Material* m = shiny->ownMaterial();
  const std::pair<const char*, float> values[] = {{"_ShinyEffect", 0.3f},     {"_ShinyRotate", 45},
                                                  {"_ShinyWidth", 0.2f},      {"_ShinyGloss", 0.7f},
                                                  {"_ShinyBrightness", 0.5f}, {"_ShinySoftness", 0.9f}};
  for (const auto& [name, value] : values) EXPECT_EQ(m->GetFloat(name), value) << name;
  // Six writes for six values: the frame that starts the sweep leaves shinyEffect at 0.3 and adds
  // no write of its own.
  EXPECT_EQ(m->writes(), 6u);
}

TEST_F(MaterialEffectsTest, ShinyDrawsWithAFreshCopyOrWithTheMaskThatMasksIt) {
  struct Case {
    bool withMask, masking, maskEnabled, drawsWithMask;
  };
  // The mask's material is used only when the mask exists, is masking and is enabled; each of the
  // other rows takes away one of these conditions.
  const Case cases[] = {
      {false, false, false, false}, {true, true, true, true}, {true, false, true, false}, {true, true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mask " << c.withMask << " masking " << c.masking << " enabled "
                                      << c.maskEnabled);
    engine::GameObject* parent = UIObject("mask");
    auto* mask = parent->AddComponent<engine::SoftMask>();
    mask->isMasking = c.masking;
    mask->SetEnabled(c.maskEnabled);
    if (!c.withMask) world().Destroy(mask);
    // Destruction takes effect at the end of a frame, so a step of no game time removes the mask
    // before the image is created under its parent.
    Tick(0);
    auto* shiny = OnImage<UIShiny>({100, 100}, parent);
    if (c.drawsWithMask) {
      EXPECT_EQ(image_->materialForRendering(), mask->modifiedMaterial());
      EXPECT_EQ(shiny->ownMaterial(), nullptr);
      continue;
    }
    // A Ref is kept rather than a raw pointer because it can still be asked, after the rebuild
    // below, whether its material was destroyed.
    engine::Ref<Material> first = shiny->ownMaterial();
    ASSERT_TRUE(first);
    EXPECT_EQ(image_->materialForRendering(), first.Get());
    EXPECT_EQ(first->name(), "UIShiny - Default UI Material");
    image_->SetMaterialDirty();
    image_->Rebuild();
    EXPECT_TRUE(first.IsNull());
    EXPECT_EQ(image_->materialForRendering(), shiny->ownMaterial());
  }
}

TEST_F(MaterialEffectsTest, DestroyingAnEffectDestroysItsCopyAndTheImageDrawsWithItsOwnMaterialAgain) {
  Material gem("Gem");
  for (bool shine : {true, false}) {
    SCOPED_TRACE(shine ? "UIShiny" : "UIImageEffect");
    // The two effect types share no pointer type for the conditional operator, so one branch is
    // cast to the base and the other converts to it.
    engine::Behaviour* effect = shine ? static_cast<engine::Behaviour*>(OnImage<UIShiny>()) : OnImage<UIImageEffect>();
    image_->material = &gem;
    image_->SetMaterialDirty();
    image_->Rebuild();
    engine::Ref<Material> copy = image_->materialForRendering();
    ASSERT_NE(copy.Get(), &gem);
    world().Destroy(effect);
    Tick(0.25);  // destroyed at the end of the frame
    EXPECT_TRUE(copy.IsNull());
    // A whole frame without the effect runs before the image is asked for its material.
    Tick(0.25);
    // The outline effect gives the image back the default material; the shine leaves it.
    EXPECT_EQ(image_->materialForRendering(), shine ? &gem : &engine::Graphic::DefaultMaterial());
  }
}

TEST_F(MaterialEffectsTest, WithoutAMaterialInUseNothingIsAppliedNorReported) {
  // There is no graphic on this object, so neither effect has a material; the shine's timer must
  // still run, reaching 0.5 in the second frame.
  engine::GameObject* object = UIObject("bare");
  auto* shiny = object->AddComponent<UIShiny>();
  object->AddComponent<UIImageEffect>();
  Tick(0.5);  // the sweep starts
  Tick(0.5);
  EXPECT_EQ(shiny->shinyEffect, 0.5f);
  EXPECT_TRUE(log().Texts(engine::LogChannel::Error).empty());
  EXPECT_TRUE(log().Texts(engine::LogChannel::Warning).empty());
}

// ---- UIImageEffect ----

TEST_F(MaterialEffectsTest, ImageEffectAppliesOutlineAndSketchWhenItStarts) {
  struct Case {
    bool outline, sketch;
    float width;
    Color outlineColor, sketchColor;
  };
  // The first row holds the defaults and calls no setter; the second replaces all of them before
  // the effect starts.
  const Case cases[] = {{false, false, 4.5f, {0, 0, 0, 1}, {1, 1, 1, 1}},
                        {true, true, 2, {1, 0, 0, 1}, {0, 1, 0, 0.5f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outline);
    auto* effect = OnImage<UIImageEffect>();
    if (c.outline) {
      effect->SetOutlineEnabled(true);
      effect->SetSketchEnabled(true);
      effect->SetOutlineWidth(c.width);
      effect->SetOutlineColor(c.outlineColor);
      effect->SetSketchColor(c.sketchColor);
    }
    Tick(0.25);
    Material* m = effect->ownMaterial();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->name(), "UIImageEffect - Default UI Material");
    EXPECT_EQ(m->GetFloat("_OutlineEnabled"), c.outline ? 1.f : 0.f);
    EXPECT_EQ(m->GetFloat("_OutlinePixelWidth"), c.width);
    EXPECT_EQ(m->GetColor("_OutlineColor"), c.outlineColor);
    EXPECT_EQ(m->GetFloat("_SketchEnabled"), c.sketch ? 1.f : 0.f);
    // The sketch colour travels in the property "_Color", unlike the outline's, which has a name
    // of its own.
    EXPECT_EQ(m->GetColor("_Color"), c.sketchColor);
  }
}

TEST_F(MaterialEffectsTest, ImageEffectPropertiesSetAfterStartChangeNothingDrawn) {
  auto* effect = OnImage<UIImageEffect>();
  Tick(0.25);
  // After the start a setter changes just the stored value: the getter reports it, while the
  // material keeps the 4.5 written at start.
  effect->SetOutlineEnabled(true);
  effect->SetOutlineWidth(9);
  Tick(0.25);
  EXPECT_TRUE(effect->OutlineEnabled());
  EXPECT_EQ(effect->ownMaterial()->GetFloat("_OutlineEnabled"), 0);
  EXPECT_EQ(effect->ownMaterial()->GetFloat("_OutlinePixelWidth"), 4.5f);
  // A new copy carries the base material's values, not those applied at start.
  image_->SetMaterialDirty();
  Tick(0.25);
  EXPECT_FALSE(effect->ownMaterial()->HasProperty(Material::PropertyToID("_OutlinePixelWidth")));
}

TEST_F(MaterialEffectsTest, LuaReadsAndWritesTheEffectsSurfaces) {
  auto* shiny = OnImage<UIShiny>();
  auto* effect = image_->gameObject()->AddComponent<UIImageEffect>();
  Lua().Env()->Globals().RawSet(std::string("shiny"), static_cast<engine::Object*>(shiny));
  Lua().Env()->Globals().RawSet(std::string("effect"), static_cast<engine::Object*>(effect));
  // IsPlaying is read as a property, without a call. Were it exposed as a function, it would be
  // truthy in Lua and stopped would be false. SketchEnabled and SketchColor are left untouched, so
  // the script returns their defaults.
  auto result = Lua().Env()->DoString(R"(
    shiny.duration = 3
    shiny:Stop()
    local stopped = not shiny.IsPlaying
    effect.OutlineEnabled = true
    effect.OutlineWidth = 2
    effect.OutlineColor = { r = 1, g = 0, b = 0, a = 1 }
    return stopped, effect.SketchEnabled, effect.SketchColor.g)");
  ASSERT_EQ(result.size(), 3u);
  EXPECT_EQ(result[0].AsBool(), true);
  EXPECT_EQ(result[1].AsBool(), false);
  EXPECT_EQ(result[2].AsNumber(), 1.0);
  EXPECT_EQ(shiny->duration, 3);
  EXPECT_FALSE(shiny->IsPlaying());
  EXPECT_TRUE(effect->OutlineEnabled());
  EXPECT_EQ(effect->OutlineWidth(), 2);
  EXPECT_EQ(effect->OutlineColor(), (Color{1, 0, 0, 1}));
}

}  // namespace
}  // namespace kestrin::runtime
