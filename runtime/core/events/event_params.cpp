/*
 * Implements the event argument: its creation in pooled memory, its typed reads of JSON members
 * and its conversion to and from Lua. The getters share one path: MemberText turns the member into
 * text, which is then parsed as the wanted type, and a failure at either step ends in the type's
 * default. A number stored as a JSON string therefore reads like a plain one. Payload objects take
 * a separate route, through EventObjectsFromLua.
 */
#include "runtime/core/events/event_params.h"

#include <charconv>
#include <map>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "engine/lua/lua.h"
#include "runtime/core/events/event_block_pool.h"
#include "runtime/core/json/json_text.h"

namespace kestrin::runtime {
namespace {

// The member's text as the getters read it; empty when there is no such member.
std::optional<std::string> MemberText(const nlohmann::json& data, const std::string& name) {
  if (!data.is_object()) return std::nullopt;
  auto it = data.find(name);
  // A member holding JSON null counts as absent, so GetString gives "" and not "null".
  if (it == data.end() || it->is_null()) return std::nullopt;
  if (it->is_string()) return it->get<std::string>();
  // Compact JSON text: true gives "true" and 5 gives "5". The replace handler substitutes invalid
  // UTF-8, where the default one would throw out of a getter.
  return it->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Text of nothing but whitespace gives an empty view. For "  7 ", begin is 2 and the last kept
// index is 2, so the length is 1.
std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kSpace = " \t\n\v\f\r";
  size_t begin = text.find_first_not_of(kSpace);
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(kSpace) - begin + 1);
}

// `lower` must already be in lower case, since only `text` is folded, and only its ASCII letters.
bool EqualsIgnoringCase(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower[i]) return false;
  }
  return true;
}

// A leading '+' is part of the invariant number formats; from_chars takes only '-'.
std::string_view WithoutPlus(std::string_view text) {
  // "+5" becomes "5". "+-5" and a lone "+" keep their sign, so that from_chars rejects them
  // instead of reading -5 or an empty text.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
  return text;
}

template <class N>
std::optional<N> ParseNumber(std::string_view text) {
  text = WithoutPlus(Trimmed(text));
  N value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed, so "12abc" is no number, and neither is "3.0" when N is an
  // integer. A value outside N's range also fails: GetInt gives 0 for 2147483648, not a clamped
  // value.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

EventParams::EventParams(EventCmd cmd, std::optional<EventObjects> objects) : cmd_(cmd), objects_(std::move(objects)) {}

std::shared_ptr<EventParams> EventParams::Make(EventCmd cmd, std::optional<EventObjects> objects) {
  // allocate_shared puts the object and its reference counts in one block, which goes back to its
  // pool when the last reference is dropped, on whichever thread that happens.
  return std::allocate_shared<EventParams>(EventBlockAllocator<EventParams>(), cmd, std::move(objects));
}

void EventParams::SetJsonData(nlohmann::json data) {
  // The check comes before the assignment, so a rejected value leaves the event unchanged.
  if (!IsWithinJsonDepth(data))
    throw std::invalid_argument("EventParams: JsonData nested deeper than " + std::to_string(kMaxJsonDepth) +
                                " levels");
  jsonData_ = std::move(data);
}

// Clearing an event that is still queued does not withdraw it: its dispatch then looks up the
// handlers of None.
void EventParams::Clear() {
  cmd_ = EventCmd::None;
  jsonData_ = nullptr;
}

bool EventParams::GetBool(const std::string& name) const {
  auto text = MemberText(jsonData_, name);
  if (!text) return false;
  // Only the word itself counts: " TRUE " is true, while the number 1 becomes the text "1" and
  // reads as false.
  return EqualsIgnoringCase(Trimmed(*text), "true");
}

int32_t EventParams::GetInt(const std::string& name) const {
  auto text = MemberText(jsonData_, name);
  if (!text) return 0;
  return ParseNumber<int32_t>(*text).value_or(0);
}

float EventParams::GetFloat(const std::string& name) const {
  auto text = MemberText(jsonData_, name);
  if (!text) return 0.0f;
  return ParseNumber<float>(*text).value_or(0.0f);
}

std::string EventParams::GetString(const std::string& name) const { return MemberText(jsonData_, name).value_or(""); }

std::optional<EventObjects> EventObjectsFromLua(const engine::lua::Table& table) {
  // No table and an empty table stay distinct: the first gives nullopt, the second a payload with
  // no entries.
  if (!table.IsValid()) return std::nullopt;
  EventObjects objects;
  table.ForEach([&objects](const engine::lua::Value& key, const engine::lua::Value& value) {
    auto name = key.AsString();
    // The throw abandons the partly filled local map, so a caller never receives half a payload.
    if (!name) throw std::invalid_argument(std::string("event objects are named by strings, got a ") + key.TypeName());
    objects.emplace(std::move(*name), value);
  });
  return objects;
}

void EventParams::BindLua(engine::lua::State& lua) {
  using engine::lua::Table;
  using LuaObjects = std::optional<std::map<std::string, engine::lua::Value>>;
  // JsonData crosses as JSON text; Objects as a fresh table on every read.
  engine::lua::Class<EventParams>(lua, "Kestrin.Runtime.EventParams")
      .StaticMethod("New",
                    [](std::optional<EventCmd> cmd, Table objects) {
                      return Make(cmd.value_or(EventCmd::None), EventObjectsFromLua(objects));
                    })
      .Params({"cmd", "objects"})
      .Property("Cmd", &EventParams::Cmd, &EventParams::SetCmd)
      .Property(
          "JsonData",
          [](EventParams& e) -> std::optional<std::string> {
            // A JSON null reaches Lua as nil, not as the text "null".
            if (e.JsonData().is_null()) return std::nullopt;
            return e.JsonData().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
          },
          [](EventParams& e, std::optional<std::string> text) {
            // Assigning nil resets the data to JSON null. Text is parsed first and then passes
            // SetJsonData's depth check.
            e.SetJsonData(text ? ParseJsonText<nlohmann::json>(*text) : nlohmann::json());
          })
      .Property(
          "Objects",
          [](EventParams& e) -> LuaObjects {
            if (!e.Objects()) return std::nullopt;
            // A copy, so a script that changes the table it read must assign it back to Objects to
            // alter the event.
            return std::map<std::string, engine::lua::Value>(e.Objects()->begin(), e.Objects()->end());
          },
          [](EventParams& e, Table objects) { e.SetObjects(EventObjectsFromLua(objects)); })
      .Method("Clear", &EventParams::Clear)
      .Method("GetBool", &EventParams::GetBool)
      .Params({"key"})
      .Method("GetInt", &EventParams::GetInt)
      .Params({"key"})
      .Method("GetFloat", &EventParams::GetFloat)
      .Params({"key"})
      .Method("GetString", &EventParams::GetString)
      .Params({"key"});
}

}  // namespace kestrin::runtime
