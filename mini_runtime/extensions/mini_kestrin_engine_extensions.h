#pragma once
// Helpers on scene objects for the mini runtime and the mini game's scripts: animator
// parameters, finding or adding components, finding Lua behaviours by script name, layers,
// particle draw order, transparent and painted textures, rectangle edges and positions,
// hierarchy paths, and picking under screen points. Scripts call them as
// Kestrin.MiniRuntime.MiniKestrinEngineExtensions._Name(object, ...), where a component
// stands for its scene object. Main thread only.

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/assets/bundle_assets.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/lua/fwd.h"

namespace kestrin::engine {
class Camera;
class Image;
namespace lua {
template <class T>
class Class;
}  // namespace lua
}  // namespace kestrin::engine

namespace kestrin::mini {

class MiniLuaBehaviour;

class MiniKestrinEngineExtensions {
 public:
  using ParameterType = engine::AnimatorControllerParameterType;
  using ParameterIds = std::unordered_set<int>;
  using ParameterNames = std::unordered_set<std::string>;

  // Animator parameters. A set holds the parameters (name hashes, or names) a caller has
  // found on the animator with _AddAnimatorParameterIfExists.
  // False for an empty name; else whether the animator has a parameter of that name and type.
  static bool _HasParameterOfType(const engine::Animator& animator, const std::string& name, ParameterType type);
  // -1 for an empty name; else the name's hash, added to the set when the parameter exists.
  static int _AddAnimatorParameterIfExists(const engine::Animator& animator, const std::string& parameterName,
                                           ParameterType type, ParameterIds& parameterList);
  static void _AddAnimatorParameterIfExists(const engine::Animator& animator, const std::string& parameterName,
                                            ParameterType type, ParameterNames& parameterList);
  // By name, at once.
  static void _UpdateAnimatorBool(engine::Animator& animator, const std::string& parameterName, bool value);
  static void _UpdateAnimatorInteger(engine::Animator& animator, const std::string& parameterName, int value);
  static void _UpdateAnimatorFloat(engine::Animator& animator, const std::string& parameterName, float value,
                                   bool performSanityCheck);
  // By hash: with the check on, false and nothing set when the set lacks the hash.
  static bool _UpdateAnimatorBool(engine::Animator& animator, int parameter, bool value,
                                  const ParameterIds& parameterList, bool performSanityCheck);
  static bool _UpdateAnimatorFloat(engine::Animator& animator, int parameter, float value,
                                   const ParameterIds& parameterList, bool performSanityCheck);
  static bool _UpdateAnimatorInteger(engine::Animator& animator, int parameter, int value,
                                     const ParameterIds& parameterList, bool performSanityCheck);
  static bool _UpdateAnimatorTrigger(engine::Animator& animator, int parameter, const ParameterIds& parameterList,
                                     bool performSanityCheck);
  // By name from a set: only when the set holds the name, whatever the check says.
  static void _UpdateAnimatorBool(engine::Animator& animator, const std::string& parameterName, bool value,
                                  const ParameterNames& parameterList, bool performSanityCheck);
  static void _UpdateAnimatorFloat(engine::Animator& animator, const std::string& parameterName, float value,
                                   const ParameterNames& parameterList, bool performSanityCheck);
  static void _UpdateAnimatorInteger(engine::Animator& animator, const std::string& parameterName, int value,
                                     const ParameterNames& parameterList, bool performSanityCheck);
  static void _UpdateAnimatorTrigger(engine::Animator& animator, const std::string& parameterName,
                                     const ParameterNames& parameterList, bool performSanityCheck);
  // Only when the animator has the name with the matching type.
  static void _UpdateAnimatorBoolIfExists(engine::Animator& animator, const std::string& parameterName, bool value,
                                          bool performSanityCheck);
  static void _UpdateAnimatorFloatIfExists(engine::Animator& animator, const std::string& parameterName, float value,
                                           bool performSanityCheck);
  static void _UpdateAnimatorIntegerIfExists(engine::Animator& animator, const std::string& parameterName, int value,
                                             bool performSanityCheck);
  static void _UpdateAnimatorTriggerIfExists(engine::Animator& animator, const std::string& parameterName,
                                             bool performSanityCheck);

  // The object's component of that type, else a new one.
  static engine::Component* _GetOrAddComponent(engine::GameObject& object, const engine::TypeInfo& type);
  template <class T>
  static T* _GetOrAddComponent(engine::GameObject& object) {
    return static_cast<T*>(_GetOrAddComponent(object, T::StaticType()));
  }
  // The first in the object or its children (inactive ones too), else in the object or
  // its parents, else a new one.
  static engine::Component* _GetComponentAroundOrAdd(engine::GameObject& object, const engine::TypeInfo& type);
  // The object's first component of that type through the shared buffer, or null.
  static engine::Component* _GetComponentNoAlloc(engine::GameObject& object, const engine::TypeInfo& type);

  // The object's behaviour when its script names hold `name`, else null.
  static MiniLuaBehaviour* _GetLua(engine::GameObject& object, const std::string& name);
  // The first behaviour in the object or its parents, when its names hold `name`.
  static MiniLuaBehaviour* _GetLuaInParent(engine::GameObject& object, const std::string& name);
  // The first active behaviour in the object or its children, when its names hold `name`.
  static MiniLuaBehaviour* _GetLuaInChildren(engine::GameObject& object, const std::string& name);
  // Every active behaviour below (object included) whose names hold `name`, in hierarchy order.
  static std::vector<MiniLuaBehaviour*> _GetLuasInChildren(engine::GameObject& object, const std::string& name);
  static std::vector<MiniLuaBehaviour*> _GetLuasInChildren(engine::GameObject& object, bool includeInactive);
  static engine::RectTransform* _rectTransform(engine::GameObject& object);

  // Whether the object belongs to a loaded scene (one with a name).
  static bool _InScene(const engine::GameObject& object);
  // The object and every descendant, inactive ones too.
  static void _SetLayerRecursively(engine::GameObject& object, int layer);
  // The particle renderers of the object and its active descendants: all at sortOrder, or
  // (isSortParticle) their distinct prior orders made consecutive from sortOrder upwards,
  // their relative order kept.
  static void _SetParticleSortOrder(engine::GameObject* object, int sortOrder, bool isSortParticle);
  // Paints the disc of `radius` around (x, y), clipped to the texture, and applies it.
  // std::out_of_range (the texture's error) when the clipped block is empty.
  static void _ChangePixelColorByCircle(engine::Texture2D& texture, int x, int y, int radius, engine::Color col);
  // A new width x height texture of transparent black, or of the source's pixels, applied,
  // and shown by the image as a sprite over the whole of it (pivot at the centre, the
  // given pixels per unit); the image keeps both alive. The texture's errors for a side
  // outside 1..16384 (std::invalid_argument) or a source of another pixel count or
  // without pixels (std::out_of_range).
  static std::shared_ptr<engine::Texture2D> _CreateClearTexture2d(engine::Image& image, int width, int height,
                                                                  const engine::Texture2D* sourceTexture2D,
                                                                  float pixelsPerUnit);
  // The screen point in the rectangle's space plus half its size: from its lower-left
  // corner when the pivot is the centre.
  static engine::Vec2 _ScreenPoint2Pixel(engine::RectTransform& rect, engine::Vec2 screenPos, engine::Camera* camera);

  // Rectangle edges: the lower-left and upper-right offsets from the anchors.
  static void _SetLeft(engine::RectTransform& rect, float left);
  static void _SetRight(engine::RectTransform& rect, float right);
  static void _SetTop(engine::RectTransform& rect, float top);
  static void _SetBottom(engine::RectTransform& rect, float bottom);

  // The direction to the point on the ground plane (its y is world z); nothing at zero length.
  static void _LookAt2D(engine::Transform& transform, engine::Vec2 lookAtPoint2D);
  // The names from the top ancestor down, joined by `splitter`.
  static std::string _GetRoute(const engine::Transform& transform, const std::string& splitter);
  // The number of ancestors.
  static int _GetRouteNum(const engine::Transform& transform);
  static engine::Vec3 _ToVector3(engine::Vec2 v, float y = 0) { return {v.x, y, v.y}; }

  // Picking under screen points (pixels) through the camera, on the default layers; the
  // 2D queries work at depth 0 of the screen points' world positions.
  // The collider under the point.
  static engine::Transform* _GetRaycastHit2DRaycastTransform(engine::Vec2 origin, const engine::Camera& camera);
  static std::vector<engine::Transform*> _GetRaycastHit2DRaycastAllTransform(engine::Vec2 origin,
                                                                             const engine::Camera& camera);
  // Along the line from the origin's point to the end point `direction`.
  static engine::Transform* _GetRaycastHit2DLineRaycastTransform(engine::Vec2 origin, engine::Vec2 direction,
                                                                 const engine::Camera& camera);
  static std::vector<engine::Transform*> _GetRaycastHit2DLineCastAllTransform(engine::Vec2 origin,
                                                                              engine::Vec2 direction,
                                                                              const engine::Camera& camera);
  // A disc of `radius` (world units) moved from the origin's point to the end point's.
  static engine::Transform* _GetRaycastHit2DCircleCastTransform(engine::Vec2 origin, float radius,
                                                                engine::Vec2 direction, const engine::Camera& camera);
  static std::vector<engine::Transform*> _GetRaycastHit2DCircleCastAllTransform(engine::Vec2 origin, float radius,
                                                                                engine::Vec2 direction,
                                                                                const engine::Camera& camera);
  // The 3D collider the camera's ray through the point meets first, without a distance limit.
  static engine::Transform* _GetRaycastHit3DTransform(engine::Vec3 origin, const engine::Camera& camera);

  static void BindLua(engine::lua::State& lua);

 private:
  // The animator, texture and picking helpers' Lua surface, beside their code.
  static void BindAnimatorHelpers(engine::lua::Class<MiniKestrinEngineExtensions>& c);
  static void BindPickingHelpers(engine::lua::Class<MiniKestrinEngineExtensions>& c);
};

}  // namespace kestrin::mini
