/*
 * Converts property values to JSON and back by recursion: the variant's current type picks the
 * branch on the way out, the parsed JSON kind on the way in. A round trip does not keep every
 * type: a float comes back as a double, a date-time as a string and a small 64-bit integer as a
 * 32-bit one.
 */
#include "runtime/core/analytics/tga_json.h"

#include <ctime>
#include <limits>
#include <type_traits>

namespace kestrin::runtime {
namespace {

std::string DateText(const TgaValue::DateTime& date) {
  int64_t seconds = date.unixMilliseconds / 1000;
  int64_t millis = date.unixMilliseconds % 1000;
  // Division rounds toward zero, so a time before 1970 can leave a negative remainder. For -1 it
  // gives 0 s and -1 ms, which becomes -1 s and 999 ms: "1969-12-31 23:59:59.999".
  if (millis < 0) {
    millis += 1000;
    seconds -= 1;
  }
  std::time_t time = static_cast<std::time_t>(seconds);
  std::tm parts{};
  gmtime_r(&time, &parts);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", parts.tm_year + 1900, parts.tm_mon + 1,
                parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, static_cast<int>(millis));
  return text;
}

}  // namespace

nlohmann::ordered_json ToJson(const TgaValue& value) {
  return std::visit(
      [](const auto& v) -> nlohmann::ordered_json {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate> || std::is_same_v<V, TgaValue::Other>) {
          return nullptr;
        } else if constexpr (std::is_same_v<V, float>) {
          return static_cast<double>(v);
        } else if constexpr (std::is_same_v<V, TgaValue::DateTime>) {
          return DateText(v);
        } else if constexpr (std::is_same_v<V, std::shared_ptr<TgaValue::List>>) {
          nlohmann::ordered_json array = nlohmann::ordered_json::array();
          for (const TgaValue& element : *v) array.push_back(ToJson(element));
          return array;
        } else if constexpr (std::is_same_v<V, std::shared_ptr<TgaProperties>>) {
          return ToJson(*v);
        } else {
          return v;
        }
      },
      value.value());
}

nlohmann::ordered_json ToJson(const TgaProperties& properties) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  // A repeated key keeps its first position but takes the last value: a=1, b=2, a=3 gives
  // {"a":3,"b":2}.
  for (const auto& [key, value] : properties) object[key] = ToJson(value);
  return object;
}

std::string ToJsonText(const nlohmann::ordered_json& json) {
  // An indent of -1 means a single line. With the default error handler, dump would throw on text
  // that is not valid UTF-8.
  return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

TgaValue ConvertJsonData(const nlohmann::ordered_json& jsonData) {
  if (jsonData.is_array()) {
    TgaValue::List list;
    list.reserve(jsonData.size());
    for (const auto& element : jsonData) list.push_back(ConvertJsonData(element));
    return TgaValue(std::move(list));
  }
  if (jsonData.is_object()) {
    TgaProperties members;
    members.reserve(jsonData.size());
    for (const auto& [key, member] : jsonData.items()) members.emplace_back(key, ConvertJsonData(member));
    return TgaValue(std::move(members));
  }
  if (jsonData.is_number_integer()) {
    // Positive integers are read as unsigned; the width decides, not the sign.
    if (jsonData.is_number_unsigned()) {
      // 2147483647 stays a 32-bit integer and 2147483648 becomes a 64-bit one. 9223372036854775808
      // no longer fits a signed 64-bit integer and becomes a double, which can lose low digits.
      auto raw = jsonData.get<uint64_t>();
      if (raw <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return TgaValue(static_cast<int32_t>(raw));
      if (raw <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return TgaValue(static_cast<int64_t>(raw));
      return TgaValue(static_cast<double>(raw));
    }
    auto raw = jsonData.get<int64_t>();
    if (raw >= std::numeric_limits<int32_t>::min() && raw <= std::numeric_limits<int32_t>::max())
      return TgaValue(static_cast<int32_t>(raw));
    return TgaValue(raw);
  }
  if (jsonData.is_boolean()) return TgaValue(jsonData.get<bool>());
  if (jsonData.is_string()) return TgaValue(jsonData.get<std::string>());
  if (jsonData.is_number_float()) return TgaValue(jsonData.get<double>());
  return TgaValue();
}

}  // namespace kestrin::runtime
