#include "runtime/presentation/localization/localization_json.h"

#include <set>
#include <stdexcept>

#include "runtime/core/json/json_text.h"

namespace kestrin::runtime {
namespace {

using Json = nlohmann::ordered_json;

struct TooDeep : std::runtime_error {
  TooDeep() : std::runtime_error("nested too deep") {}
};

}  // namespace

std::optional<LocalizationMembers> ReadLocalizationObject(std::string_view text) {
  // The reader's own rule for a repeated member is "the last wins": the callback drops
  // every repetition before it is read, so the first stays. `seen[d]` holds the names of
  // the object open at depth d (the reader reports no end of an object it drops).
  std::vector<std::set<std::string>> seen;
  auto filter = [&seen](int depth, Json::parse_event_t event, Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start:
      case Json::parse_event_t::array_start:
        if (depth >= kMaxJsonDepth) throw TooDeep();
        if (event == Json::parse_event_t::object_start) {
          seen.resize(static_cast<size_t>(depth) + 1);
          seen.back().clear();
        }
        return true;
      case Json::parse_event_t::key:
        return seen[static_cast<size_t>(depth) - 1].insert(parsed.get<std::string>()).second;
      default:
        return true;
    }
  };
  Json document;
  try {
    document = Json::parse(text, filter);
  } catch (const Json::exception&) {
    return std::nullopt;
  } catch (const TooDeep&) {
    return std::nullopt;
  }
  if (!document.is_object()) return std::nullopt;
  LocalizationMembers members;
  for (auto& [name, value] : document.items()) members.emplace_back(name, std::move(value));
  return members;
}

std::string LocalizationText(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_null()) return "";
  return value.dump();
}

}  // namespace kestrin::runtime
