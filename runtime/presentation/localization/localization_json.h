#pragma once
// Reading the localisation files: a JSON object whose members are read in file order.
// A member repeated in one object keeps its first value.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrin::runtime {

using LocalizationMembers = std::vector<std::pair<std::string, nlohmann::ordered_json>>;

// The members of the object `text` holds, in file order; nullopt when the text is not
// JSON, nests deeper than kMaxJsonDepth, or holds no object.
std::optional<LocalizationMembers> ReadLocalizationObject(std::string_view text);

// The text form of a value: a string's content, "" for null, else its compact JSON
// ("true", "12", "[1,2]").
std::string LocalizationText(const nlohmann::ordered_json& value);

}  // namespace kestrin::runtime
