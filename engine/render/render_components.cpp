#include "engine/render/render_components.h"

#include "engine/core/type_builder.h"
#include "engine/lua/binding.h"
#include "engine/lua/math_stack.h"

namespace kestrin::engine {

namespace {
constexpr auto kCameraFields = [](auto& fields) {
  fields.Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("depth", &Camera::depth)
      .Field("cullingMask", &Camera::cullingMask);
};
constexpr auto kParticleSystemFields = [](auto& fields) {
  fields.Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("loop", &ParticleSystem::loop)
      .Field("isPlaying", &ParticleSystem::isPlaying);
};
constexpr auto kLightFields = [](auto& fields) {
  fields.Field("intensity", &Light::intensity).Field("color", &Light::color);
};
constexpr auto kParticleSystemRendererFields = [](auto& fields) {
  fields.Field("sortingOrder", &ParticleSystemRenderer::sortingOrder);
};
constexpr auto kSpriteRendererFields = [](auto& fields) {
  fields.Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("sortingOrder", &SpriteRenderer::sortingOrder)
      .Field("sortingLayerName", &SpriteRenderer::sortingLayerName)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY);
};
constexpr auto kTilemapFields = [](auto& fields) {
  fields.Field("color", &Tilemap::color).Field("tileAnchor", &Tilemap::tileAnchor);
};
}  // namespace

const TypeInfo& Camera::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Camera>("Engine.Camera", kCameraFields);
  return type;
}

const TypeInfo& ParticleSystem::StaticType() {
  static const TypeInfo type = TypeInfo::Make<ParticleSystem>("Engine.ParticleSystem", kParticleSystemFields);
  return type;
}

const TypeInfo& ParticleSystemRenderer::StaticType() {
  static const TypeInfo type =
      TypeInfo::Make<ParticleSystemRenderer>("Engine.ParticleSystemRenderer", kParticleSystemRendererFields);
  return type;
}

const TypeInfo& Light::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Light>("Engine.Light", kLightFields);
  return type;
}

const TypeInfo& SpriteRenderer::StaticType() {
  static const TypeInfo type = TypeInfo::Make<SpriteRenderer>("Engine.SpriteRenderer", kSpriteRendererFields);
  return type;
}

const TypeInfo& Tilemap::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Tilemap>("Engine.Tilemap", kTilemapFields);
  return type;
}

void BindRenderComponents(lua::State& lua) {
  lua::Class<Camera>(lua, "Engine.Camera").Base<Behaviour>().Fields(kCameraFields);
  lua::Class<ParticleSystem>(lua, "Engine.ParticleSystem").Base<Component>().Fields(kParticleSystemFields);
  lua::Class<ParticleSystemRenderer>(lua, "Engine.ParticleSystemRenderer")
      .Base<Component>()
      .Fields(kParticleSystemRendererFields);
  lua::Class<Light>(lua, "Engine.Light").Base<Behaviour>().Fields(kLightFields);
  lua::Class<SpriteRenderer>(lua, "Engine.SpriteRenderer").Base<Component>().Fields(kSpriteRendererFields);
  lua::Class<Tilemap>(lua, "Engine.Tilemap").Base<Component>().Fields(kTilemapFields);
}

}  // namespace kestrin::engine
