#pragma once
// The feedback corner of the loading screen: the version, the player's id and a button
// that opens the feedback mail.

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/ui/widgets.h"

namespace kestrin::runtime {

class UILoadingFeedBackTips : public engine::Behaviour {
  KESTRIN_OBJECT(UILoadingFeedBackTips, engine::Behaviour)

 public:
  UILoadingFeedBackTips() = default;

  engine::Ref<engine::Button> feedBackBtn;
  engine::Ref<engine::Text> vertionTxt;
  engine::Ref<engine::Text> UidTxt;

  // What the button does with a mail title; the SDK layer installs its mail bridge.
  using FeedBackMailer = std::function<void(const std::string& title)>;
  static void SetFeedBackMailer(FeedBackMailer mailer);

  static void BindLua(engine::lua::State& lua);

 protected:
  // "Version:{0}" with the local bundle configuration's version, "UID:{0}" with the
  // stored "CommonInfos"/"UID" (0 when absent); the button opens the mail, untitled.
  void Start() override;
};

}  // namespace kestrin::runtime
