#pragma once
// The entry point of the store's in-app review prompt. This platform has none to offer.

#include <string>

#include "runtime/core/components/kestrin_component.h"

namespace kestrin::runtime {

class AppReviewHelper : public KestrinComponent {
  KESTRIN_OBJECT(AppReviewHelper, KestrinComponent)

 public:
  // Writes "此平台不支持应用内评论引导！！！" to the engine's console log; `appId` is not used.
  void OpenReviews(const std::string& appId);

  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::runtime
