#pragma once
// Scene rendering components: the state scripts read and set. Nothing is drawn headless,
// but cameras convert between screen and world and decide which renderers are in view.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/lua/fwd.h"

namespace kestrin::engine {

class World;

// Cameras look along +z from their position, without rotation. The screen is the
// application's, in pixels, origin at the bottom left. A perspective camera converts as
// an orthographic one of the same size would: nothing headless needs its depth.
class Camera final : public Behaviour {
  KESTRIN_OBJECT(Camera, Behaviour)

 public:
  bool orthographic = true;
  float orthographicSize = 5;
  // Vertical, in degrees; what a perspective camera sees.
  float fieldOfView = 60;
  float depth = 0;
  int cullingMask = -1;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;

  // Screen width over height.
  float aspect() const;
  // `screen.z` is the distance in front of the camera.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  // z of the result is the distance in front of the camera.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // Starts on the near plane.
  Ray ScreenPointToRay(Vec2 screen) const;
  // The world rectangle the camera sees.
  Rect ViewRect() const;
  // Whether the camera draws objects of `layer`.
  bool Draws(int layer) const;
};

// Sorting layers by name. "Default" is id 0; a project defines the others.
class SortingLayer {
 public:
  // The id of the layer with that name; 0 for an unknown name, as for "Default".
  static int NameToID(const std::string& name);
  static std::string IDToName(int id);
  // Adds a layer after the known ones and returns its id; a known name keeps its id.
  static int Define(const std::string& name);
};

// Something drawn: in view of a camera or not. Visibility is decided once per frame after
// the tweens (UpdateRendererVisibility); a new renderer is not visible until then. The
// behaviours on its object hear OnBecameVisible / OnBecameInvisible at each change, and a
// visible renderer that is disabled, deactivated or destroyed becomes invisible first.
class Renderer : public Behaviour {
  KESTRIN_OBJECT(Renderer, Behaviour)

 public:
  int sortingLayerID = 0;
  int sortingOrder = 0;
  // The drawn size in local units, centred on the object; the world size scales with it.
  Vec2 size{1, 1};

  bool isVisible() const { return visible_; }
  std::string sortingLayerName() const { return SortingLayer::IDToName(sortingLayerID); }
  void SetSortingLayerName(const std::string& name) { sortingLayerID = SortingLayer::NameToID(name); }
  Rect WorldBounds() const;
  // Sets the state and tells the object's behaviours when it changed.
  void SetVisible(bool visible);

 protected:
  Renderer() = default;
  void OnDisable() override { SetVisible(false); }
  void OnDestroy() override { SetVisible(false); }

 private:
  bool visible_ = false;
};

// Marks every active renderer in view of an active camera that draws its layer visible,
// the others invisible.
void UpdateRendererVisibility(const World& world);

class SpriteRenderer final : public Renderer {
  KESTRIN_OBJECT(SpriteRenderer, Renderer)

 public:
  std::string sprite = "";
  Color color{};
  bool flipX = false;
  bool flipY = false;
};

class MeshRenderer final : public Renderer {
  KESTRIN_OBJECT(MeshRenderer, Renderer)
};

class ParticleSystemRenderer final : public Renderer {
  KESTRIN_OBJECT(ParticleSystemRenderer, Renderer)
};

// Emission state on the engine's unscaled clock: Play resumes a paused system where it
// was and restarts a stopped one.
class ParticleSystem final : public Behaviour {
  KESTRIN_OBJECT(ParticleSystem, Behaviour)

 public:
  bool playOnAwake = true;
  bool loop = false;
  bool isPlaying = false;

  bool isPaused() const { return paused_; }
  bool isStopped() const { return !isPlaying && !paused_; }
  // Seconds played since the last start from stopped.
  float time() const;
  void Play();
  void Pause();
  void Stop();

 protected:
  void Awake() override {
    if (playOnAwake) Play();
  }

 private:
  double elapsed_ = 0;    // played before the last resume
  double resumedAt_ = 0;  // unscaled time of the last resume
  bool paused_ = false;
};

// Draws a particle system; the sorting order places it among the other renderers.
class Light final : public Behaviour {
  KESTRIN_OBJECT(Light, Behaviour)

 public:
  float intensity = 1;
  Color color{};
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
