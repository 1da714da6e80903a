#pragma once
// Named events added at run time to the clips of its object's animator, routed to
// callbacks. The key of an event is "<clip>_<event>"; the clip event calls "OnAnimEvent"
// with the key and needs no receiver.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/lua/fwd.h"
#include "engine/lua/value.h"

namespace kestrin::runtime {

// A callback that can be found again: a Lua function equals every callback made from the
// same function; a C++ one only its copies.
class AnimEventCallback {
 public:
  AnimEventCallback(std::function<void()> callback, bool autoDelete)
      : cpp_(std::make_shared<const std::function<void()>>(std::move(callback))), AutoDelete(autoDelete) {}
  AnimEventCallback(engine::lua::Function callback, bool autoDelete)
      : lua_(std::move(callback)), AutoDelete(autoDelete) {}

  bool CallbackEquals(const AnimEventCallback& other) const {
    return lua_.IsValid() ? other.lua_.IsValid() && lua_ == other.lua_ : cpp_ == other.cpp_;
  }
  bool IsSet() const { return lua_.IsValid() || (cpp_ && *cpp_); }
  void Invoke() const {
    if (lua_.IsValid())
      lua_.Call();
    else if (cpp_ && *cpp_)
      (*cpp_)();
  }

 private:
  std::shared_ptr<const std::function<void()>> cpp_;
  engine::lua::Function lua_;

 public:
  bool AutoDelete = false;
};

class AnimEventListener final : public engine::Behaviour, public engine::AnimationEventReceiver {
  KESTRIN_OBJECT(AnimEventListener, engine::Behaviour)

 public:
  // The object's listener, added when missing; null for a null object.
  static AnimEventListener* Get(engine::GameObject* go);

  // False (with an engine warning) for a missing clip or a callback already added for the
  // key; the clip gets its event only once per key.
  bool AddEvent(const std::string& animName, const std::string& animEventName, float time,
                const AnimEventCallback& callback);
  bool RemoveEvent(const std::string& animName, const std::string& animEventName, const AnimEventCallback& callback);
  void OnAnimEvent(const engine::AnimationEvent& animEvent);
  void ReceiveAnimationEvent(const engine::AnimationEvent& event) override {
    if (event.functionName == "OnAnimEvent") OnAnimEvent(event);
  }

  static void BindLua(engine::lua::State& lua);

 protected:
  void Awake() override;
  void OnDestroy() override {
    destroyed_ = true;
    callbacks_.clear();
  }

 private:
  engine::Ref<engine::Animator> animator_;
  std::map<std::string, std::vector<AnimEventCallback>> callbacks_;
  bool destroyed_ = false;
};

}  // namespace kestrin::runtime
