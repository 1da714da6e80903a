#include "runtime/presentation/ui/panels/panel_texts.h"

#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/kestrin_exception.h"
#include "runtime/presentation/localization/localization_component.h"

namespace kestrin::runtime {

std::optional<std::string> PanelText(const std::string& key) {
  auto* localization = KestrinComponentsGroup::Find<LocalizationComponent>();
  if (!localization) return std::nullopt;
  try {
    return localization->GetDefaultData(key);
  } catch (const KestrinException&) {
    // Before the language is chosen there are no texts: the spinner may show that early.
    return std::nullopt;
  }
}

}  // namespace kestrin::runtime
