// The analytics bridge's debug dump: an event record printed with the properties that
// are not among the game's known common properties shown in green.

#include "runtime/core/analytics/tga_json.h"
#include "runtime/core/log/txt.h"
#include "runtime/sdk/analytics/tga_helper.h"

namespace kestrin::runtime {
namespace {

// A rich-text colour tag; the name to mark takes the place of {0}.
constexpr const char* kGreen = "<color=#00ff00>{0}</color>";

std::string Green(const std::string& text) { return Txt::FormatWith(kGreen, text); }

}  // namespace

void TGAHelper::MakeCommonParam() {
  if (!EnableEditorTgaLog) return;
  // The set is built only if logging is on when Init calls this. Until then it is absent, which
  // PrintEventParam tests for. Calling again rebuilds it.
  m_CommonPropertyNames.emplace(std::initializer_list<std::string>{"latest_logintime",
                                                                   "latest_paytime",
                                                                   "latest_paytimeinterval",
                                                                   "num_pay",
                                                                   "totalrecharge_times",
                                                                   "total_logindays",
                                                                   "total_logintimes",
                                                                   "num_power",
                                                                   "num_power_activity",
                                                                   "num_magic",
                                                                   "num_diamond",
                                                                   "num_gold",
                                                                   "num_level",
                                                                   "num_zooLevel",
                                                                   "total_bp_gold_bought",
                                                                   "num_subscription_left",
                                                                   "userGroup",
                                                                   "latest_rank",
                                                                   "map_id",
                                                                   "resourceVersion",
                                                                   "num_kitchen",
                                                                   "num_order",
                                                                   "total_orderfinish",
                                                                   "num_field",
                                                                   "Block_Active",
                                                                   "Block_Empty"});
}

// Builds a separate dictionary in the same order, so the record passed in is neither coloured nor
// changed. Entries other than the event name and the properties are copied as they are.
void TGAHelper::PrintEventParam(const TgaProperties& dataDic) {
  if (!EnableEditorTgaLog) return;
  TgaProperties shown;
  for (const auto& [key, value] : dataDic) {
    if (key == "#event_name") {
      // Only the key is coloured; the event's name, which is the value, stays plain.
      shown.emplace_back(Green(key), value);
    } else if (key == "properties") {
      // Without the set of known names nothing can be told apart, so the whole entry is left out
      // of the dump.
      if (!m_CommonPropertyNames) continue;
      const auto* properties = std::get_if<std::shared_ptr<TgaProperties>>(&value.value());
      // A value that is not a nested dictionary has no names to mark and is shown unchanged.
      if (!properties) {
        shown.emplace_back(key, value);
        continue;
      }
      TgaProperties marked;
      for (const auto& [name, property] : **properties) {
        // Names beginning with '#' count as known without being in the set. For example "num_gold"
        // and "#abc" stay plain, while "shop_id" becomes "<color=#00ff00>shop_id</color>".
        bool known = name.starts_with('#') || m_CommonPropertyNames->contains(name);
        marked.emplace_back(known ? name : Green(name), property);
      }
      shown.emplace_back(key, std::move(marked));
    } else {
      shown.emplace_back(key, value);
    }
  }
  // The coloured names exist only in this log text; printing sends no event.
  sdk_->PrintLog("Save event: " + ToJsonText(ToJson(shown)));
}

}  // namespace kestrin::runtime
