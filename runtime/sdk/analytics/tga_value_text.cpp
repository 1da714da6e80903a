/*
 * Turns a property value into plain text by visiting its variant, with JSON as the fallback for
 * kinds that have no simple text form.
 */
#include "runtime/sdk/analytics/tga_value_text.h"

#include "runtime/core/analytics/tga_json.h"
#include "runtime/core/log/txt.h"

namespace kestrin::runtime {

std::string TgaValueText(const TgaValue& value) {
  return std::visit(
      [&value](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        // Branches are chosen per type at compile time. A kind named in none of them, such as a
        // list, reaches the JSON branch, which converts the whole value.
        if constexpr (std::is_same_v<V, std::monostate>)
          return "";
        else if constexpr (std::is_same_v<V, std::string>)
          return v;
        else if constexpr (std::is_same_v<V, bool> || std::is_same_v<V, int32_t> || std::is_same_v<V, int64_t> ||
                           std::is_same_v<V, uint64_t> || std::is_same_v<V, float> || std::is_same_v<V, double>)
          return Txt::ToText(FormatArg(v));
        else
          return ToJsonText(ToJson(value));
      },
      value.value());
}

}  // namespace kestrin::runtime
