#pragma once
// Analytics property values to and from JSON: the form the analytics SDK takes, the text
// the list check measures, and the structured values of JSON texts.

#include <nlohmann/json.hpp>
#include <string>

#include "runtime/core/analytics/tga_value.h"

namespace kestrin::runtime {

// Numbers keep their kind, date-times become "yyyy-MM-dd HH:mm:ss.fff" (UTC) texts, lists
// arrays and dictionaries objects in their order. Null and Other become null.
nlohmann::ordered_json ToJson(const TgaValue& value);
nlohmann::ordered_json ToJson(const TgaProperties& properties);
// The JSON writer's text: compact, UTF-8; bytes that are not UTF-8 are replaced.
std::string ToJsonText(const nlohmann::ordered_json& json);

// A parsed JSON value as a property value: array to list, object to dictionary in the
// reader's order, integer to 32-bit integer when it fits, else to 64-bit integer, boolean,
// string, any other number to double, null to null.
TgaValue ConvertJsonData(const nlohmann::ordered_json& jsonData);

}  // namespace kestrin::runtime
