#pragma once
// The account and play-time services of one store; stubs on this platform.

#include <functional>
#include <string>

#include "runtime/core/components/kestrin_component.h"

namespace kestrin::runtime {

class TapHelper : public KestrinComponent {
  KESTRIN_OBJECT(TapHelper, KestrinComponent)

 public:
  // These do nothing on this platform.
  void Init() {}
  void StartAntiTime() {}
  void StopAntiTime() {}
  void LogOutAntiAuth() {}
  void LogOut() {}
  // The play-time limit is off here: callback(true) at once; an empty callback is skipped.
  void CheckAntiState(const std::function<void(bool)>& callback);
  // -1: no limit.
  int GetRemainPlayTime() const { return -1; }
  // Stored only; nothing calls it on this platform.
  void SetChangeAccountCallBack(std::function<void()> callBack) { changeAccountCallBack_ = std::move(callBack); }
  const std::string& OpenId() const { return openId_; }
  const std::string& Name() const { return name_; }

  static void BindLua(engine::lua::State& lua);

 private:
  std::string openId_, name_;
  std::function<void()> changeAccountCallBack_;
};

}  // namespace kestrin::runtime
