/*
 * Implements the state behind cameras, renderers, particle systems and their Lua bindings. Camera
 * conversions and the view rectangle depend on the screen size and the object's position. Once per
 * frame UpdateRendererVisibility tests renderer bounds against the active cameras, and SetVisible
 * passes changes on to the behaviours of the same object. Particle systems run no simulation; they
 * only measure played time against the unscaled clock.
 */
#include "engine/render/render_components.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/lua/binding.h"
#include "engine/lua/math_stack.h"

namespace kestrin::engine {

namespace {
// Each field list is written once and used twice, by StaticType and by the Lua class, so a field
// added here reaches both.
constexpr auto kCameraFields = [](auto& fields) {
  fields.Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("depth", &Camera::depth)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane);
};
constexpr auto kRendererFields = [](auto& fields) {
  fields.Field("sortingLayerID", &Renderer::sortingLayerID)
      .Field("sortingOrder", &Renderer::sortingOrder)
      .Field("size", &Renderer::size);
};
// isPlaying is read-only here because Play, Pause and Stop must change it together with the
// elapsed time.
constexpr auto kParticleSystemFields = [](auto& fields) {
  fields.Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("loop", &ParticleSystem::loop)
      .ReadOnlyField("isPlaying", &ParticleSystem::isPlaying);
};
constexpr auto kLightFields = [](auto& fields) {
  fields.Field("intensity", &Light::intensity).Field("color", &Light::color);
};
constexpr auto kSpriteRendererFields = [](auto& fields) {
  fields.Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY);
};
constexpr auto kTilemapFields = [](auto& fields) {
  fields.Field("color", &Tilemap::color).Field("tileAnchor", &Tilemap::tileAnchor);
};

Vec2 ScreenSize() {
  Engine* engine = Engine::TryCurrent();
  // Without a running engine a fixed 1920 by 1080 screen keeps the camera conversions usable.
  if (!engine) return {1920, 1080};
  return {static_cast<float>(engine->application().screenWidth()),
          static_cast<float>(engine->application().screenHeight())};
}

double Now() {
  Engine* engine = Engine::TryCurrent();
  // Without an engine the clock stands at 0, so a playing system gains no time.
  return engine ? engine->time().unscaledTime() : 0;
}

// A layer's id is its index in this list. Names are only ever appended, so ids already handed out
// stay valid.
std::vector<std::string>& SortingLayerNames() {
  static std::vector<std::string> names{"Default"};
  return names;
}
}  // namespace

const TypeInfo& Camera::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Camera>("Engine.Camera", kCameraFields);
  return type;
}

float Camera::aspect() const {
  Vec2 screen = ScreenSize();
  return screen.x / screen.y;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  Vec2 size = ScreenSize();
  Vec3 at = transform()->position();
  // The screen position becomes a fraction from -0.5 to 0.5 across the view. With size 5 on a 1920
  // by 1080 screen, x = 1920 gives 0.5 * 2 * 5 * 1.78, about 8.9 units right of the camera.
  return {at.x + (screen.x / size.x - 0.5f) * 2 * orthographicSize * aspect(),
          at.y + (screen.y / size.y - 0.5f) * 2 * orthographicSize, at.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec2 size = ScreenSize();
  Vec3 at = transform()->position();
  // A size of 0 would divide by zero, so 1 stands in for it.
  float halfHeight = orthographicSize != 0 ? orthographicSize : 1;
  return {((world.x - at.x) / (2 * halfHeight * aspect()) + 0.5f) * size.x,
          ((world.y - at.y) / (2 * halfHeight) + 0.5f) * size.y, world.z - at.z};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  // Passing the near plane as z puts the origin that far in front of the camera; the direction is
  // +z for every pixel.
  return {ScreenToWorldPoint({screen.x, screen.y, nearClipPlane}), {0, 0, 1}};
}

Rect Camera::ViewRect() const {
  Vec3 at = transform()->position();
  // The absolute value keeps the rectangle's width and height from turning negative with the size.
  // Size 5 at 16:9 gives a view about 17.8 wide and 10 high.
  float h = std::abs(orthographicSize), w = h * aspect();
  return {at.x - w, at.y - h, 2 * w, 2 * h};
}

bool Camera::Draws(int layer) const {
  // The range test comes first because shifting a 32-bit value by a negative amount or by 32 and
  // more is undefined. The default mask of -1 has every bit set, so it draws layers 0 to 31.
  return layer >= 0 && layer < 32 && (static_cast<unsigned>(cullingMask) & (1u << layer)) != 0;
}

int SortingLayer::NameToID(const std::string& name) {
  auto& names = SortingLayerNames();
  auto it = std::find(names.begin(), names.end(), name);
  return it == names.end() ? 0 : static_cast<int>(it - names.begin());
}

std::string SortingLayer::IDToName(int id) {
  auto& names = SortingLayerNames();
  // An id outside the list gives an empty name.
  return id >= 0 && static_cast<size_t>(id) < names.size() ? names[static_cast<size_t>(id)] : "";
}

int SortingLayer::Define(const std::string& name) {
  auto& names = SortingLayerNames();
  auto it = std::find(names.begin(), names.end(), name);
  if (it != names.end()) return static_cast<int>(it - names.begin());
  names.push_back(name);
  // The first layer defined after "Default" gets id 1.
  return static_cast<int>(names.size() - 1);
}

const TypeInfo& Renderer::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Renderer>("Engine.Renderer", kRendererFields);
  return type;
}

Rect Renderer::WorldBounds() const {
  Vec3 at = transform()->position();
  Vec3 scale = transform()->lossyScale();
  // A mirrored object has a negative scale, but its bounds need positive sides: size 1 at scale -2
  // is 2 wide, still centred on the object.
  float w = size.x * std::abs(scale.x), h = size.y * std::abs(scale.y);
  return {at.x - w / 2, at.y - h / 2, w, h};
}

void Renderer::SetVisible(bool visible) {
  // Hooks run on changes only, so when OnDestroy follows OnDisable the second call does nothing.
  if (visible == visible_) return;
  // Stored before the hooks run, so a hook that reads isVisible sees the new state and a nested
  // call with the same value returns at once.
  visible_ = visible;
  // By index: a hook may add components (removal waits for the end of the frame).
  GameObject* object = gameObject();
  const TypeInfo& behaviourType = Behaviour::StaticType();
  for (size_t i = 0; i < object->components().size(); ++i) {
    Component* component = object->components()[i].get();
    if (!component->Type().Is(behaviourType)) continue;
    auto* target = static_cast<Behaviour*>(component);
    // Behaviours that are destroyed or have not yet awoken are passed over. The renderer is itself
    // a Behaviour, so it hears its own change too.
    if (target->IsDestroyed() || !target->IsAwake()) continue;
    if (visible)
      target->OnBecameVisible();
    else
      target->OnBecameInvisible();
  }
}

void UpdateRendererVisibility(const World& world) {
  // The active cameras are gathered once and reused for each renderer. With none active, any_of is
  // false and every active renderer turns invisible.
  std::vector<const Camera*> cameras;
  for (Component* component : world.FindObjectsOfType(Camera::StaticType()))
    if (auto* camera = static_cast<Camera*>(component); camera->isActiveAndEnabled()) cameras.push_back(camera);
  for (Component* component : world.FindObjectsOfType(Renderer::StaticType())) {
    auto* renderer = static_cast<Renderer*>(component);
    // Disabled renderers need no update: OnDisable has already made them invisible.
    if (!renderer->isActiveAndEnabled()) continue;
    Rect bounds = renderer->WorldBounds();
    int layer = renderer->gameObject()->layer();
    bool seen = std::any_of(cameras.begin(), cameras.end(), [&](const Camera* camera) {
      return camera->Draws(layer) && camera->ViewRect().Overlaps(bounds);
    });
    renderer->SetVisible(seen);
  }
}

const TypeInfo& SpriteRenderer::StaticType() {
  static const TypeInfo type = TypeInfo::Make<SpriteRenderer>("Engine.SpriteRenderer", kSpriteRendererFields);
  return type;
}

const TypeInfo& MeshRenderer::StaticType() {
  static const TypeInfo type = TypeInfo::Make<MeshRenderer>("Engine.MeshRenderer");
  return type;
}

const TypeInfo& ParticleSystemRenderer::StaticType() {
  static const TypeInfo type = TypeInfo::Make<ParticleSystemRenderer>("Engine.ParticleSystemRenderer");
  return type;
}

const TypeInfo& ParticleSystem::StaticType() {
  static const TypeInfo type = TypeInfo::Make<ParticleSystem>("Engine.ParticleSystem", kParticleSystemFields);
  return type;
}

// Time banked by earlier stretches plus the one now running: 2 seconds before a pause and 3 since
// the resume give 5.
float ParticleSystem::time() const { return static_cast<float>(elapsed_ + (isPlaying ? Now() - resumedAt_ : 0)); }

void ParticleSystem::Play() {
  if (isPlaying) return;
  // Only a paused system keeps its banked time; a stopped one starts again from 0.
  if (!paused_) elapsed_ = 0;
  paused_ = false;
  isPlaying = true;
  resumedAt_ = Now();
}

void ParticleSystem::Pause() {
  if (!isPlaying) return;
  // The running stretch must be banked before isPlaying is cleared, as time() then returns the
  // banked part alone.
  elapsed_ += Now() - resumedAt_;
  isPlaying = false;
  paused_ = true;
}

void ParticleSystem::Stop() {
  isPlaying = false;
  // Clearing the pause as well makes the next Play start over instead of resuming.
  paused_ = false;
  elapsed_ = 0;
}

const TypeInfo& Light::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Light>("Engine.Light", kLightFields);
  return type;
}

const TypeInfo& Tilemap::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Tilemap>("Engine.Tilemap", kTilemapFields);
  return type;
}

void BindRenderComponents(lua::State& lua) {
  lua::Class<Camera>(lua, "Engine.Camera")
      .Base<Behaviour>()
      .Fields(kCameraFields)
      .Property("aspect", &Camera::aspect)
      .Method("ScreenToWorldPoint", &Camera::ScreenToWorldPoint)
      .Params({"position"})
      .Method("WorldToScreenPoint", &Camera::WorldToScreenPoint)
      .Params({"position"});
  lua::Class<Renderer>(lua, "Engine.Renderer")
      .Base<Behaviour>()
      .Fields(kRendererFields)
      .Property("isVisible", &Renderer::isVisible)
      .Property("sortingLayerName", &Renderer::sortingLayerName, &Renderer::SetSortingLayerName);
  lua::Class<SpriteRenderer>(lua, "Engine.SpriteRenderer").Base<Renderer>().Fields(kSpriteRendererFields);
  lua::Class<MeshRenderer>(lua, "Engine.MeshRenderer").Base<Renderer>();
  lua::Class<ParticleSystemRenderer>(lua, "Engine.ParticleSystemRenderer").Base<Renderer>();
  lua::Class<ParticleSystem>(lua, "Engine.ParticleSystem")
      .Base<Behaviour>()
      .Fields(kParticleSystemFields)
      .Property("isPaused", &ParticleSystem::isPaused)
      .Property("time", &ParticleSystem::time)
      .Method("Play", &ParticleSystem::Play)
      .Method("Pause", &ParticleSystem::Pause)
      .Method("Stop", &ParticleSystem::Stop);
  lua::Class<Light>(lua, "Engine.Light").Base<Behaviour>().Fields(kLightFields);
  lua::Class<Tilemap>(lua, "Engine.Tilemap").Base<Component>().Fields(kTilemapFields);
}

}  // namespace kestrin::engine
