#pragma once
// The Apple sign-in bridge. The sign-in plug-in works only on Apple platforms: here every
// request answers at once with its "unsupported" result.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "runtime/core/components/kestrin_component.h"

namespace kestrin::runtime {

struct AppleLoginResult {
  bool result = false;
  std::optional<std::string> userId, userName, userEmail, errorMessage;
  int errorCode = 0;

  static void BindLua(engine::lua::State& lua);
};

class AppleHelper : public KestrinComponent {
  KESTRIN_OBJECT(AppleHelper, KestrinComponent)

 public:
  // Credential states of GetAppleAccountState besides the plug-in's own (0..3).
  static constexpr int kNoManager = -1;
  static constexpr int kUnsupportedPlatform = -2;
  static constexpr int kPluginError = -3;

  // Nothing: the sign-in manager is made on demand.
  void Init() {}
  // Makes the sign-in manager where the plug-in supports the platform: nowhere here.
  void InitManager() {}
  // Here: result false with "[AppleHelper.Login] Unsupport Platform!", at once. An empty
  // callback is skipped.
  void Login(const std::function<void(std::shared_ptr<AppleLoginResult>)>& loginCallback);
  // Here: logs "[AppleHelper.GetAppleAccountState] 不支持当前平台" and answers -2, at once.
  void GetAppleAccountState(const std::string& userID, const std::function<void(int)>& stateCallback);

  const std::optional<std::string>& AppleID() const { return appleId_; }
  const std::optional<std::string>& AppleUserName() const { return appleUserName_; }
  const std::optional<std::string>& AppleEmail() const { return appleEmail_; }

  static void BindLua(engine::lua::State& lua);

 private:
  std::optional<std::string> appleId_, appleUserName_, appleEmail_;
};

}  // namespace kestrin::runtime
