/*
 * Builds the "Engine" namespace that scripts see, from objects and components to time, assets and
 * waits. BindEngine runs class by class with bases first, then calls the binders of other modules,
 * and ends with free functions placed straight in the namespace table. The lambdas look up the
 * engine and its world at each call instead of capturing them, and they report bad input by
 * throwing, which the binding layer turns into a Lua error. Two helpers in detail read and write
 * number fields of Lua tables.
 */
#include "engine/lua/engine_bindings.h"

#include "engine/anim/animator.h"
#include "engine/assets/asset_bundle.h"
#include "engine/assets/bundle_assets.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/input/gesture_driver.h"
#include "engine/lua/binding.h"
#include "engine/lua/math_stack.h"
#include "engine/lua/scene_handle.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/render/render_components.h"
#include "engine/spine/skeleton_animation.h"
#include "engine/text/mesh_text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/list_view.h"
#include "engine/ui/widgets.h"

namespace kestrin::engine::lua {

namespace detail {

// The value at index has to be a table already, as lua_rawget does not check that. The
// TypeMismatch thrown for a missing or non-numeric field gets its argument number and function
// name from ReadArg.
float ReadNumberField(lua_State* L, int index, const char* key, const char* typeName) {
  // Raw: an __index of the script's could raise, and a Lua error must not unwind the
  // C++ frames of the bound call reading the argument.
  index = lua_absindex(L, index);
  // This push shifts relative positions, so an index of -1 would now mean the key; that is why the
  // index was made absolute first.
  lua_pushstring(L, key);
  lua_rawget(L, index);
  int isNumber = 0;
  // Follows Lua's conversion rule, so a numeric string such as "2.5" counts as a number, while nil
  // clears isNumber.
  lua_Number value = lua_tonumberx(L, -1, &isNumber);
  // Popped before the check, so the stack is level again on both the normal and the throwing path.
  lua_pop(L, 1);
  if (!isNumber) throw TypeMismatch(std::string(typeName) + " needs a number '" + key + "'");
  return NumberToFloat(value);
}

// Expects the table on top of the stack and leaves it there. lua_setfield honours __newindex, so
// the table should be one without a metatable, or script code could raise an error through C++
// frames.
void SetNumberField(lua_State* L, const char* key, float value) {
  lua_pushnumber(L, value);
  lua_setfield(L, -2, key);
}

}  // namespace detail

namespace {

// Types named from Lua: a full name ("Kestrin.Runtime.LuaBehaviour") or a short one.
const TypeInfo& TypeByName(const std::string& name) {
  TypeRegistry& registry = TypeRegistry::Global();
  // The full name is tried first, so it wins over another type's equal short name.
  if (const TypeInfo* type = registry.FindFullName(name)) return *type;
  // A linear search in which the first match wins: if two types share a short name, scripts need
  // the full one to pick between them.
  for (const TypeInfo* type : registry.All())
    if (type->Name() == name) return *type;
  throw std::invalid_argument("unknown type '" + name + "'");
}

// Fetched for each call, so a binding does not hold on to a world that may be gone.
World& CurrentWorld() { return Engine::Current().world(); }

// The class that carries Engine.Screen's static properties.
struct ScreenFacts {};

}  // namespace

// The order of the statements matters: each Class temporary finishes at its semicolon, and a later
// Base<>() throws if the class it names is not bound yet.
void BindEngine(State& state) {
  Class<Object>(state, "Engine.Object")
      .Method("GetInstanceID", &Object::GetInstanceID)
      .StaticMethod("IsNull",
                    [](Value value) {
                      // Takes a raw Value because a destroyed object has to be examined here, not
                      // converted to a C++ pointer.
                      if (value.IsNil()) return true;
                      // Numbers, strings and tables are not null in this sense, and a value whose
                      // state is closed can no longer be looked at.
                      if (value.type() != LUA_TUSERDATA || !value.core() || !value.core()->L) return false;
                      lua_State* L = value.core()->Active();
                      // Uses the thread that is running the call, which may be a coroutine and not
                      // the main state.
                      value.Push(L);
                      Box* box = ToBox(L, -1);
                      // The token outlives the engine object and its pointer is cleared on
                      // destruction. Boxes without a token, such as shared objects, and foreign
                      // userdata give false. The value stays on the stack until this is read,
                      // which keeps the box from being collected.
                      bool dead = box && box->token && !box->token->object;
                      lua_pop(L, 1);
                      return dead;
                    })
      .Params({"object"})
      .StaticMethod("Destroy", [](Object* object) { CurrentWorld().Destroy(object); })
      .Params({"object"})
      .StaticMethod("DestroyImmediate", [](Object* object) { CurrentWorld().DestroyImmediate(object); })
      .Params({"object"})
      .StaticMethod("Instantiate",
                    [](GameObject* original, std::optional<GameObject*> parent) {
                      // Unlike DontDestroyOnLoad below, which ignores a null object, this has
                      // nothing to copy and so raises an error.
                      if (!original) throw std::invalid_argument("the object to instantiate is nil");
                      // An omitted parent and an explicit null one both end as nullptr.
                      return CurrentWorld().Instantiate(*original, parent.value_or(nullptr));
                    })
      .Params({"original", "parent"})
      .StaticMethod("DontDestroyOnLoad",
                    [](GameObject* object) {
                      if (object) CurrentWorld().DontDestroyOnLoad(*object);
                    })
      .Params({"object"});

  // GetComponent and AddComponent take type names, which TypeByName resolves; an unknown name is
  // an error and not a nil result.
  Class<GameObject>(state, "Engine.GameObject")
      .Base<Object>()
      .StaticMethod("New",
                    [](std::optional<std::string> name) { return GameObject::Create(name.value_or("GameObject")); })
      .Params({"name"})
      .StaticMethod("Find", [](const std::string& name) { return CurrentWorld().Find(name); })
      .Params({"name"})
      .Property("name", &GameObject::name, [](GameObject& o, std::string name) { o.SetName(std::move(name)); })
      .Property("activeSelf", &GameObject::activeSelf)
      .Property("activeInHierarchy", &GameObject::activeInHierarchy)
      .Property("layer", &GameObject::layer, &GameObject::SetLayer)
      .Property("tag", &GameObject::tag, [](GameObject& o, std::string tag) { o.SetTag(std::move(tag)); })
      .Property("transform", &GameObject::transform)
      .Property("scene",
                [](GameObject& o) {
                  // The handle carries the scene's name, not its pointer, so a script may keep it
                  // after the scene is gone. An object outside any scene gives a null handle.
                  return o.scene() ? std::make_shared<SceneHandle>(SceneHandle{o.scene()->name()}) : nullptr;
                })
      .Method("SetActive", &GameObject::SetActive)
      .Params({"active"})
      .Method("GetComponent", [](GameObject& o, const std::string& type) { return o.GetComponent(TypeByName(type)); })
      .Params({"typeName"})
      .Method("AddComponent", [](GameObject& o, const std::string& type) { return o.AddComponent(TypeByName(type)); })
      .Params({"typeName"});

  Class<Component>(state, "Engine.Component")
      .Base<Object>()
      .Property("gameObject", &Component::gameObject)
      .Property("transform", &Component::transform)
      .Property("name", &Component::name)
      .Method("GetComponent",
              [](Component& c, const std::string& type) { return c.gameObject()->GetComponent(TypeByName(type)); })
      .Params({"typeName"});

  Class<Behaviour>(state, "Engine.Behaviour")
      .Base<Component>()
      .Property("enabled", &Behaviour::enabled, &Behaviour::SetEnabled)
      .Property("isActiveAndEnabled", &Behaviour::isActiveAndEnabled);

  // The hierarchy is kept by the game objects, so parent, child and search members go through
  // gameObject() and turn the result back into a transform.
  Class<Transform>(state, "Engine.Transform")
      .Base<Component>()
      .Property("localPosition", &Transform::localPosition, &Transform::SetLocalPosition)
      .Property("position", &Transform::position, &Transform::SetPosition)
      .Property("localScale", &Transform::localScale, &Transform::SetLocalScale)
      .Property(
          "parent", &Transform::parent,
          [](Transform& t, Transform* parent) { t.gameObject()->SetParent(parent ? parent->gameObject() : nullptr); })
      .Property("childCount", [](Transform& t) { return t.gameObject()->childCount(); })
      .Method("GetChild",
              [](Transform& t, int index) -> Transform* {
                // Children count from 0, unlike Lua tables: with two children, 0 and 1 are
                // accepted, while -1 and 2 throw. The sign is tested before the cast because a
                // negative int would become a huge size_t.
                if (index < 0 || static_cast<size_t>(index) >= t.gameObject()->childCount())
                  throw std::out_of_range("child index out of range");
                return t.gameObject()->GetChild(static_cast<size_t>(index))->transform();
              })
      .Params({"index"})
      .Method("Find",
              [](Transform& t, const std::string& path) -> Transform* {
                GameObject* child = t.gameObject()->FindChild(path);
                // A path that leads nowhere gives null, which a script can test, whereas a bad
                // GetChild index is an error.
                return child ? child->transform() : nullptr;
              })
      .Params({"name"})
      .Method("SetParent",
              [](Transform& t, Transform* parent, std::optional<bool> worldPositionStays) {
                // Without the third argument the world position is kept. Assigning the parent
                // property passes no such flag and so uses GameObject::SetParent's own default.
                t.gameObject()->SetParent(parent ? parent->gameObject() : nullptr, worldPositionStays.value_or(true));
              })
      .Params({"parent", "worldPositionStays"});

  // Takes its fields from RectTransform::DescribeFields, so a field is added or renamed there and
  // not here.
  Class<RectTransform>(state, "Engine.RectTransform").Base<Transform>().Fields([](auto& fields) {
    RectTransform::DescribeFields(fields);
  });

  // Assets as bundles and resources give them: scripts read their names and the bytes of
  // text assets.
  Class<DataAsset>(state, "Engine.DataAsset").Base<Object>().Property("name", &DataAsset::name);
  // Both properties return the same bytes with no decoding; a Lua string can hold any byte, zeros
  // included.
  Class<TextAsset>(state, "Engine.TextAsset")
      .Base<DataAsset>()
      .Property("text", [](TextAsset& t) { return t.bytes(); })
      .Property("bytes", [](TextAsset& t) { return t.bytes(); });
  Class<Texture2D>(state, "Engine.Texture2D")
      .Base<DataAsset>()
      .Property("width", &Texture2D::width)
      .Property("height", &Texture2D::height)
      .Property("mipmapCount", &Texture2D::mipmapCount)
      .Property("isReadable", &Texture2D::isReadable);
  Class<SceneHandle>(state, "Engine.Scene")
      .Property("name", [](SceneHandle& h) { return h.name; })
      .Property("isLoaded", [](SceneHandle& h) {
        // Searched again on each read, so isLoaded turns false when no scene is found for the
        // handle any more.
        Scene* scene = h.Find();
        return scene && scene->isLoaded();
      });
  Class<AssetBundle>(state, "Engine.AssetBundle").Base<Object>().Property("name", &AssetBundle::name);

  // Each property runs its lambda when read, so a script sees the current value. None has a
  // setter, so timeScale is read-only from Lua as well.
  Class<Time>(state, "Engine.Time")
      .StaticProperty("time", [] { return Engine::Current().time().time(); })
      .StaticProperty("deltaTime", [] { return Engine::Current().time().deltaTime(); })
      .StaticProperty("unscaledTime", [] { return Engine::Current().time().unscaledTime(); })
      .StaticProperty("unscaledDeltaTime", [] { return Engine::Current().time().unscaledDeltaTime(); })
      .StaticProperty("realtimeSinceStartup", [] { return Engine::Current().time().realtimeSinceStartup(); })
      .StaticProperty("frameCount", [] { return Engine::Current().time().frameCount(); })
      .StaticProperty("timeScale", [] { return Engine::Current().time().timeScale(); });

  // These binders come after the core classes so that a class in them can name Component,
  // Behaviour or another class above as its base.
  BindWidgets(state);
  BindCanvas(state);
  BindGraphicRaycaster(state);
  BindEventSystem(state);
  BindPhysics2D(state);
  BindListView(state);
  BindRenderComponents(state);
  BindAudio(state);
  BindGestures(state);
  BindSkeletonAnimation(state);
  BindAnimator(state);
  BindMeshText(state);

  Class<Application>(state, "Engine.Application")
      .StaticProperty("isEditor", [] { return Engine::Current().application().isEditor(); })
      .StaticProperty("version", [] { return Engine::Current().application().version(); })
      .StaticProperty("platform", [] { return Engine::Current().application().platformName(); });
  // Needs a C++ type of its own because classes are registered by type and Application already
  // stands for Engine.Application, though the figures come from the application object.
  Class<ScreenFacts>(state, "Engine.Screen")
      .StaticProperty("width", [] { return Engine::Current().application().screenWidth(); })
      .StaticProperty("height", [] { return Engine::Current().application().screenHeight(); });

  // Has no members: to a script it is an opaque value to hold and pass on, but the type must be
  // registered for the functions below to return it.
  Class<Wait>(state, "Engine.Wait");
  Class<RoutineHandle>(state, "Engine.RoutineHandle").Property("IsDone", &RoutineHandle::IsDone);
  Table engine = state.Namespace("Engine");
  // Binds a function that belongs to no class, so the steps that Class<T> otherwise takes are done
  // by hand: make a record, push its closure, store it in the Engine table.
  auto bindFunction = [&](const std::string& name, auto function) {
    std::vector<std::unique_ptr<detail::FunctionRecord>> records;
    // Added with push_back because a unique_ptr cannot be copied out of an initializer list.
    records.push_back(detail::MakeStatic("Engine." + name, std::move(function)));
    detail::PushRecords(state.L(), std::move(records));
    engine.RawSet(name, Value::FromStack(state.L(), -1));
    // Removes the closure that PushRecords left, so repeated binding does not grow the stack.
    lua_pop(state.L(), 1);
  };
  // Returned as a shared_ptr so that the wait stays alive for as long as Lua holds it, with no
  // engine object behind it.
  bindFunction("WaitForSeconds", [](double seconds) { return std::make_shared<Wait>(WaitForSeconds(seconds)); });
  bindFunction("WaitForSecondsRealtime",
               [](double seconds) { return std::make_shared<Wait>(WaitForSecondsRealtime(seconds)); });
  bindFunction("WaitForEndOfFrame", [] { return std::make_shared<Wait>(EndOfFrame()); });
}

}  // namespace kestrin::engine::lua
