#pragma once
// Scene rendering components: the state scripts read and set; nothing is drawn headless.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/lua/fwd.h"

namespace kestrin::engine {

class Camera final : public Behaviour {
  KESTRIN_OBJECT(Camera, Behaviour)

 public:
  bool orthographic = true;
  float orthographicSize = 5;
  float depth = 0;
  int cullingMask = -1;
};

class ParticleSystem final : public Component {
  KESTRIN_OBJECT(ParticleSystem, Component)

 public:
  bool playOnAwake = true;
  bool loop = false;
  bool isPlaying = false;
};

// Draws a particle system; the sorting order places it among the other renderers.
class ParticleSystemRenderer final : public Component {
  KESTRIN_OBJECT(ParticleSystemRenderer, Component)

 public:
  int sortingOrder = 0;
};

class Light final : public Behaviour {
  KESTRIN_OBJECT(Light, Behaviour)

 public:
  float intensity = 1;
  Color color{};
};

class SpriteRenderer final : public Component {
  KESTRIN_OBJECT(SpriteRenderer, Component)

 public:
  std::string sprite = "";
  Color color{};
  int sortingOrder = 0;
  std::string sortingLayerName = "Default";
  bool flipX = false;
  bool flipY = false;
};

class Tilemap final : public Component {
  KESTRIN_OBJECT(Tilemap, Component)

 public:
  Color color{};
  Vec3 tileAnchor = {0.5f, 0.5f, 0};
};

// Binds the classes above under "Engine".
void BindRenderComponents(lua::State& lua);

}  // namespace kestrin::engine
