/*
 * Animates a band of shine across a graphic in two independent parts. ModifyMesh stores in each
 * vertex where it lies across the band, which depends on the rectangle and shinyRotate, while
 * Update moves shinyEffect through a sweep and sends the values to the material through
 * ApplyMaterialValues. Between sweeps timer_ counts down the pause. GetModifiedMaterial decides
 * whether the component owns a material copy or leaves the work to a soft mask above it.
 */
#include "runtime/presentation/widgets/effects/ui_shiny.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/lua/lua.h"
#include "engine/ui/graphic.h"
#include "engine/ui/soft_mask.h"

namespace kestrin::runtime {

namespace lua = engine::lua;

namespace {
// A generic lambda, because the same list is applied to two kinds of builder: the type information
// in StaticType and the Lua class in BindLua.
constexpr auto kShinyFields = [](auto& fields) {
  fields.Field("shinyEffect", &UIShiny::shinyEffect)
      .Field("shinyRotate", &UIShiny::shinyRotate)
      .Field("shinyWidth", &UIShiny::shinyWidth)
      .Field("shinyGloss", &UIShiny::shinyGloss)
      .Field("shinyBrightness", &UIShiny::shinyBrightness)
      .Field("shinySoftness", &UIShiny::shinySoftness)
      .Field("duration", &UIShiny::duration)
      .Field("interval", &UIShiny::interval)
      .Field("animationSpeed", &UIShiny::animationSpeed);
};

// Held to [0, 1]; NaN (a zero duration at a zero frame time) gives 0.
float Clamp01(float v) { return v > 0 ? std::min(v, 1.f) : 0.f; }

struct ShinyIds {
  int effect = engine::Material::PropertyToID("_ShinyEffect");
  int width = engine::Material::PropertyToID("_ShinyWidth");
  int brightness = engine::Material::PropertyToID("_ShinyBrightness");
  int softness = engine::Material::PropertyToID("_ShinySoftness");
  int gloss = engine::Material::PropertyToID("_ShinyGloss");
  int rotate = engine::Material::PropertyToID("_ShinyRotate");
};
const ShinyIds& Ids() {
  static const ShinyIds ids;
  return ids;
}

// The unit vector along `v`; zero for a vector too short to have a direction.
engine::Vec2 Normalised(engine::Vec2 v) {
  float length = std::sqrt(v.x * v.x + v.y * v.y);
  return length > 1e-5f ? engine::Vec2{v.x / length, v.y / length} : engine::Vec2{};
}

// The search starts at the object itself and ends at the nearest mask, even a disabled one; the
// caller checks whether that mask is active.
engine::SoftMask* SoftMaskAbove(const engine::GameObject* object) {
  for (; object; object = object->parent())
    if (auto* mask = object->GetComponent<engine::SoftMask>()) return mask;
  return nullptr;
}
}  // namespace

Matrix2x3::Matrix2x3(engine::Rect rect, float cos, float sin) {
  float a = -0.5f - rect.xMin() / rect.width;
  float b = -0.5f - rect.yMin() / rect.height;
  m00 = cos / rect.width;
  m01 = -sin / rect.height;
  m02 = a * cos - b * sin + 0.5f;
  m10 = sin / rect.width;
  m11 = cos / rect.height;
  m12 = a * sin + b * cos + 0.5f;
}

// Each value is rounded down to a step of 1/4095: (0.5, 1) gives 2047 + 4095 * 4096 = 16775167.
float PackUV(float x, float y) {
  auto twelveBits = [](float v) { return static_cast<int>(std::floor(Clamp01(v) * 4095)); };
  return static_cast<float>(twelveBits(x) + twelveBits(y) * 4096);
}

const engine::TypeInfo& UIShiny::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<UIShiny>("UIShiny", kShinyFields);
  return type;
}

void UIShiny::ModifyMesh(engine::VertexHelper& mesh) {
  engine::Graphic* g = graphic();
  if (!g) return;
  engine::Rect r = g->rect();
  float theta = shinyRotate * 0.017453292f;
  // The turn happens in 0..1 coordinates, where a wide rectangle is squeezed, so the cosine is
  // corrected by the aspect and the vector brought back to length 1. A 200 by 100 rectangle at 45
  // degrees gives (0.354, 0.707), then (0.447, 0.894).
  engine::Vec2 d = Normalised({std::cos(theta) * (r.height / r.width), std::sin(theta)});
  Matrix2x3 m(r, d.x, d.y);
  for (int i = 0; i < mesh.currentVertCount(); ++i) {
    engine::UIVertex v = mesh.PopulateUIVertex(i);
    engine::Vec2 across = m * engine::Vec2{v.position.x, v.position.y};
    // Turned corners can fall outside 0..1, and PackUV holds them to the edge. The picture's UV is
    // overwritten by its packed form, so this must run once per freshly built mesh.
    v.uv0 = {PackUV(v.uv0.x, v.uv0.y), PackUV(across.y, 0), 0, 0};
    mesh.SetUIVertex(v, i);
  }
}

engine::Material* UIShiny::GetModifiedMaterial(engine::Material* base) {
  // Destroyed before the mask is looked for, so the branch that returns the mask's material leaves
  // no copy behind.
  material_.Destroy();
  engine::SoftMask* mask = SoftMaskAbove(gameObject());
  if (mask && mask->isMasking && mask->isActiveAndEnabled()) return mask->modifiedMaterial();
  return base ? material_.ReplaceWithCopyOf(*base, "UIShiny - ") : nullptr;
}

void UIShiny::ApplyMaterialValues() {
  engine::Material* m = material_.InUse(*this);
  if (!m) return;
  const ShinyIds& ids = Ids();
  m->SetFloat(ids.effect, shinyEffect);
  m->SetFloat(ids.width, shinyWidth);
  m->SetFloat(ids.brightness, shinyBrightness);
  m->SetFloat(ids.softness, shinySoftness);
  m->SetFloat(ids.gloss, shinyGloss);
  m->SetFloat(ids.rotate, shinyRotate);
}

void UIShiny::Start() { ApplyMaterialValues(); }

void UIShiny::Update() {
  if (isStopped_) return;
  auto dt = static_cast<float>(engine::Engine::Current().time().deltaTime());
  // timer_ has two meanings: time swept, scaled by the speed, during a sweep, and seconds left
  // during a pause. With duration 1, interval 1, speed 2 and frames of 0.25 s, shinyEffect goes
  // 0.5, 1, and then four frames count the pause down to 0.
  if (isSweeping_) {
    timer_ += dt * animationSpeed;
    shinyEffect = Clamp01(timer_ / duration);
    ApplyMaterialValues();
    if (timer_ >= duration) {
      isSweeping_ = false;
      timer_ = interval;
    }
  } else {
    // Stopping at 0 makes the next sweep start from exactly 0. The frame that ends the pause only
    // sets the flag; the band moves from the following frame.
    timer_ = std::max(timer_ - dt, 0.f);
    isSweeping_ = timer_ <= 0;
  }
}

void UIShiny::OnDestroy() {
  Super::OnDestroy();
  material_.Destroy();
  // The graphic would otherwise keep drawing with the destroyed copy.
  if (engine::Graphic* g = graphic()) g->SetMaterialDirty();
}

// Setting a shine field from Lua only stores it: the material receives it at the next sweep step,
// and the band's direction in the mesh changes when the mesh is next built.
void UIShiny::BindLua(lua::State& lua) {
  lua::Class<UIShiny>(lua, "UIShiny")
      .Base<engine::Behaviour>()
      .Fields(kShinyFields)
      .Property("IsPlaying", &UIShiny::IsPlaying)
      .Method("Play", &UIShiny::Play)
      .Method("Stop", &UIShiny::Stop);
}

}  // namespace kestrin::runtime
