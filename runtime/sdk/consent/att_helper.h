#pragma once
// The app-tracking permission prompt. This platform has none: the bridge starts nothing
// and asks nothing.

#include <functional>
#include <optional>
#include <string>

#include "runtime/core/components/kestrin_component.h"

namespace kestrin::runtime {

class ATTHelper : public KestrinComponent {
  KESTRIN_OBJECT(ATTHelper, KestrinComponent)

 public:
  // False: there is no prompt to start on this platform.
  bool Init();
  // Nothing: `action` is never called on this platform.
  void DeterminePrivacyPermissions(const std::function<void()>& action);
  // The advertising id; nothing in the framework sets it.
  const std::optional<std::string>& IDFA() const { return idfa_; }
  void SetIDFA(std::optional<std::string> idfa) { idfa_ = std::move(idfa); }

  static void BindLua(engine::lua::State& lua);

 private:
  std::optional<std::string> idfa_;
};

}  // namespace kestrin::runtime
