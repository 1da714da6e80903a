#pragma once
// JSON from outside: stored values, backup files, server replies, SDK data. The JSON
// library's writer and the converters that walk a document recurse once per level of
// nesting, so a document nested deeper than kMaxJsonDepth is refused where it comes in,
// before anything walks it.

#include <nlohmann/json.hpp>
#include <string_view>

namespace kestrin::runtime {

// The most arrays and objects nested in one another that a document may hold.
inline constexpr int kMaxJsonDepth = 256;

// Parses a JSON text. Throws nlohmann::json::parse_error on a bad text and on arrays or
// objects nested deeper than kMaxJsonDepth. Json is nlohmann::ordered_json (members in
// the text's order) or nlohmann::json.
template <class Json = nlohmann::ordered_json>
Json ParseJsonText(std::string_view text);
extern template nlohmann::ordered_json ParseJsonText<nlohmann::ordered_json>(std::string_view text);
extern template nlohmann::json ParseJsonText<nlohmann::json>(std::string_view text);

// Whether `value` nests no more than kMaxJsonDepth arrays and objects in one another.
// Walks without recursion, so any depth is safe to ask about.
template <class Json>
bool IsWithinJsonDepth(const Json& value);
extern template bool IsWithinJsonDepth<nlohmann::ordered_json>(const nlohmann::ordered_json& value);
extern template bool IsWithinJsonDepth<nlohmann::json>(const nlohmann::json& value);

}  // namespace kestrin::runtime
