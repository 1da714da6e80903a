#include "engine/render/render_components.h"

#include "engine/core/type_builder.h"
#include "engine/lua/binding.h"
#include "engine/lua/math_stack.h"

namespace kestrin::engine {

const TypeInfo& Camera::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Camera>("Engine.Camera", [](TypeBuilder<Camera>& t) {
    t.Field("orthographic", &Camera::orthographic).Field("orthographicSize", &Camera::orthographicSize).Field("depth", &Camera::depth).Field("cullingMask", &Camera::cullingMask);
  });
  return type;
}

const TypeInfo& ParticleSystem::StaticType() {
  static const TypeInfo type = TypeInfo::Make<ParticleSystem>("Engine.ParticleSystem", [](TypeBuilder<ParticleSystem>& t) {
    t.Field("playOnAwake", &ParticleSystem::playOnAwake).Field("loop", &ParticleSystem::loop).Field("isPlaying", &ParticleSystem::isPlaying);
  });
  return type;
}

const TypeInfo& Light::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Light>("Engine.Light", [](TypeBuilder<Light>& t) {
    t.Field("intensity", &Light::intensity).Field("color", &Light::color);
  });
  return type;
}

const TypeInfo& SpriteRenderer::StaticType() {
  static const TypeInfo type = TypeInfo::Make<SpriteRenderer>("Engine.SpriteRenderer", [](TypeBuilder<SpriteRenderer>& t) {
    t.Field("sprite", &SpriteRenderer::sprite).Field("color", &SpriteRenderer::color).Field("sortingOrder", &SpriteRenderer::sortingOrder).Field("sortingLayerName", &SpriteRenderer::sortingLayerName).Field("flipX", &SpriteRenderer::flipX).Field("flipY", &SpriteRenderer::flipY);
  });
  return type;
}

const TypeInfo& Tilemap::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Tilemap>("Engine.Tilemap", [](TypeBuilder<Tilemap>& t) {
    t.Field("color", &Tilemap::color).Field("tileAnchor", &Tilemap::tileAnchor);
  });
  return type;
}

void BindRenderComponents(lua::State& lua) {
  lua::Class<Camera>(lua, "Engine.Camera")
      .Base<Behaviour>()
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("depth", &Camera::depth)
      .Field("cullingMask", &Camera::cullingMask);
  lua::Class<ParticleSystem>(lua, "Engine.ParticleSystem")
      .Base<Component>()
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("loop", &ParticleSystem::loop)
      .Field("isPlaying", &ParticleSystem::isPlaying);
  lua::Class<Light>(lua, "Engine.Light")
      .Base<Behaviour>()
      .Field("intensity", &Light::intensity)
      .Field("color", &Light::color);
  lua::Class<SpriteRenderer>(lua, "Engine.SpriteRenderer")
      .Base<Component>()
      .Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("sortingOrder", &SpriteRenderer::sortingOrder)
      .Field("sortingLayerName", &SpriteRenderer::sortingLayerName)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY);
  lua::Class<Tilemap>(lua, "Engine.Tilemap")
      .Base<Component>()
      .Field("color", &Tilemap::color)
      .Field("tileAnchor", &Tilemap::tileAnchor);
}

}  // namespace kestrin::engine
