#include "runtime/core/json/json_text.h"

#include <string>
#include <utility>
#include <vector>

namespace kestrin::runtime {

template <class Json>
Json ParseJsonText(std::string_view text) {
  // `depth` counts the arrays and objects around the one that starts.
  auto limitDepth = [](int depth, typename Json::parse_event_t event, Json&) {
    bool starts = event == Json::parse_event_t::array_start || event == Json::parse_event_t::object_start;
    if (starts && depth >= kMaxJsonDepth)
      throw Json::parse_error::create(101, 0, "JSON nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels",
                                      nullptr);
    return true;
  };
  return Json::parse(text, limitDepth);
}

template <class Json>
bool IsWithinJsonDepth(const Json& value) {
  std::vector<std::pair<const Json*, int>> pending{{&value, 1}};
  while (!pending.empty()) {
    auto [node, depth] = pending.back();
    pending.pop_back();
    if (!node->is_structured()) continue;
    if (depth > kMaxJsonDepth) return false;
    for (const Json& child : *node) pending.emplace_back(&child, depth + 1);
  }
  return true;
}

template nlohmann::ordered_json ParseJsonText<nlohmann::ordered_json>(std::string_view text);
template nlohmann::json ParseJsonText<nlohmann::json>(std::string_view text);
template bool IsWithinJsonDepth<nlohmann::ordered_json>(const nlohmann::ordered_json& value);
template bool IsWithinJsonDepth<nlohmann::json>(const nlohmann::json& value);

}  // namespace kestrin::runtime
