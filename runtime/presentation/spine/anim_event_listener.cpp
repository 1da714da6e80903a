/*
 * Runs callbacks when an animation clip reaches a given time. AddEvent puts an event carrying a
 * key into the clip and files the callback under that key; when the event fires, OnAnimEvent looks
 * the key up and invokes the callbacks. The clip event stays once added, and RemoveEvent only
 * takes callbacks away.
 */
#include "runtime/presentation/spine/anim_event_listener.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/lua/lua.h"
#include "runtime/presentation/extensions/kestrin_engine_extensions.h"

namespace kestrin::runtime {

const engine::TypeInfo& AnimEventListener::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<AnimEventListener>("Kestrin.Runtime.AnimEventListener");
  return type;
}

AnimEventListener* AnimEventListener::Get(engine::GameObject* go) {
  return KestrinEngineExtensions::GetOrAddComponent<AnimEventListener>(go);
}

// AddEvent depends on this lookup: without an animator it finds no clip and refuses.
void AnimEventListener::Awake() { animator_ = GetComponent<engine::Animator>(); }

bool AnimEventListener::AddEvent(const std::string& animName, const std::string& animEventName, float time,
                                 const AnimEventCallback& callback) {
  if (!callback.IsSet() || destroyed_) return false;
  // For "run" and "hit" the key is "run_hit"; RemoveEvent must build it the same way.
  std::string key = animName + "_" + animEventName;
  engine::AnimationClip* clip = animator_ ? animator_->FindClip(animName) : nullptr;
  if (!clip) {
    engine::EngineLog::Warning("动画片段未找到 #" + animName + "# 物体 #" + gameObject()->name() + "#");
    return false;
  }
  const engine::AnimationEvent* existing = nullptr;
  for (const engine::AnimationEvent& event : clip->events)
    if (event.stringParameter == key) existing = &event;
  // An event already in the clip is reused and its time wins. With 0.50 stored, a request for
  // 0.505 is accepted silently; one for 0.60 logs a warning, yet its callback can still be added
  // and then runs at 0.50.
  if (existing) {
    if (std::abs(existing->time - time) > 0.01f)
      engine::EngineLog::Warning(
          "运行时为clip添加事件帧异常,已检索到同名事件但设置时间不同.不支持该类处理,建议定义不同事件名_" + key);
  } else {
    clip->AddEvent({time, "OnAnimEvent", key, false});
  }
  std::vector<AnimEventCallback>& list = callbacks_[key];
  for (const AnimEventCallback& record : list)
    if (record.CallbackEquals(callback)) {
      engine::EngineLog::Warning("添加动画事件异常,回调重复添加,组件不支持,请检查逻辑!!!_" + key);
      return false;
    }
  list.push_back(callback);
  return true;
}

bool AnimEventListener::RemoveEvent(const std::string& animName, const std::string& animEventName,
                                    const AnimEventCallback& callback) {
  auto it = callbacks_.find(animName + "_" + animEventName);
  if (it == callbacks_.end()) return false;
  for (auto record = it->second.begin(); record != it->second.end(); ++record)
    if (record->CallbackEquals(callback)) {
      // Only the record goes; the clip event still fires and finds one callback fewer, or an empty
      // list.
      it->second.erase(record);
      return true;
    }
  return false;
}

void AnimEventListener::OnAnimEvent(const engine::AnimationEvent& animEvent) {
  auto it = callbacks_.find(animEvent.stringParameter);
  if (it == callbacks_.end()) return;
  // A copy: callbacks may add or remove records of the key.
  std::vector<AnimEventCallback> records = it->second;
  // A callback that an earlier one removes during this loop still runs, since the copy keeps it.
  for (const AnimEventCallback& record : records) {
    record.Invoke();
    if (!record.AutoDelete) continue;
    // Looked up again because the callback may have changed the map, which could leave the first
    // iterator stale.
    auto live = callbacks_.find(animEvent.stringParameter);
    if (live == callbacks_.end()) continue;
    std::erase_if(live->second, [&](const AnimEventCallback& r) { return r.CallbackEquals(record); });
  }
}

void AnimEventListener::BindLua(engine::lua::State& lua) {
  using L = AnimEventListener;
  engine::lua::Class<L>(lua, "Kestrin.Runtime.AnimEventListener")
      .Base<engine::Behaviour>()
      .StaticMethod("Get", &L::Get)
      .Params({"go"})
      .Method("AddEvent",
              [](L& self, const std::string& anim, const std::string& event, float time, engine::lua::Function callback,
                 bool autoRemove) { return self.AddEvent(anim, event, time, AnimEventCallback(callback, autoRemove)); })
      .Params({"animName", "animEventName", "time", "callback", "autoRemoveCallback"})
      .Method("RemoveEvent",
              [](L& self, const std::string& anim, const std::string& event, engine::lua::Function callback) {
                return self.RemoveEvent(anim, event, AnimEventCallback(callback, false));
              })
      .Params({"animName", "animEventName", "callback"});
}

}  // namespace kestrin::runtime
