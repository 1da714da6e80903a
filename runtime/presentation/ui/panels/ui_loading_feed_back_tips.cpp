/*
 * Fills the two labels of the feedback corner once, at Start, and leaves the button to a mailer
 * held in one static slot shared by the whole process. SetFeedBackMailer may fill that slot before
 * or after Start, as the click looks it up afresh.
 */
#include "runtime/presentation/ui/panels/ui_loading_feed_back_tips.h"

#include "engine/lua/lua.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/persist/persist_component.h"
#include "runtime/resources/hotfix/hotfix_component.h"

namespace kestrin::runtime {

namespace {
// A function-local static, so the slot exists from the first call on, whether the setter or a
// click comes first.
UILoadingFeedBackTips::FeedBackMailer& Mailer() {
  static UILoadingFeedBackTips::FeedBackMailer mailer;
  return mailer;
}
}  // namespace

const engine::TypeInfo& UILoadingFeedBackTips::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<UILoadingFeedBackTips>(
      "Kestrin.Runtime.UILoadingFeedBackTips", [](engine::TypeBuilder<UILoadingFeedBackTips>& t) {
        t.Field("feedBackBtn", &UILoadingFeedBackTips::feedBackBtn)
            .Field("vertionTxt", &UILoadingFeedBackTips::vertionTxt)
            .Field("UidTxt", &UILoadingFeedBackTips::UidTxt);
      });
  return type;
}

void UILoadingFeedBackTips::SetFeedBackMailer(FeedBackMailer mailer) { Mailer() = std::move(mailer); }

void UILoadingFeedBackTips::Start() {
  if (vertionTxt) {
    auto* hotfix = KestrinComponentsGroup::Find<HotfixComponent>();
    // Without the hotfix component the label is the bare "Version:".
    vertionTxt->text = "Version:" + (hotfix ? hotfix->Version() : std::string());
  }
  if (UidTxt) {
    auto* persist = KestrinComponentsGroup::Find<PersistComponent>();
    int uid = persist ? persist->GetInt(PersistWayType::PlayerPrefs, "CommonInfos", "UID", 0) : 0;
    UidTxt->text = "UID:" + std::to_string(uid);
  }
  if (feedBackBtn)
    feedBackBtn->onClick.AddListener([] {
      // With no mailer installed the click does nothing; calling an empty std::function would
      // throw.
      if (Mailer()) Mailer()("");
    });
}

void UILoadingFeedBackTips::BindLua(engine::lua::State& lua) {
  engine::lua::Class<UILoadingFeedBackTips>(lua, "Kestrin.Runtime.UILoadingFeedBackTips").Base<engine::Behaviour>();
}

}  // namespace kestrin::runtime
