/*
 * Holds the values of one event and converts them on reading. The typed getters first turn a value
 * into text through Text() and then parse that text with the host's LuaInjection, so a number
 * stored as a string reads like a number; GetObject skips the text and returns the value as
 * stored. Script tables enter through MiniEventObjectsFromLua, both for New and for writes to
 * Objects.
 */
#include "mini_runtime/core/events/mini_event_params.h"

#include <charconv>
#include <map>
#include <stdexcept>

#include "engine/lua/lua.h"
#include "runtime/lua/lua_injection.h"

namespace kestrin::mini {

using engine::lua::Value;

MiniEventParams::MiniEventParams(MiniEventCmd cmd, std::shared_ptr<MiniEventObjects> objects)
    : cmd_(cmd), objects_(std::move(objects)) {}

// Only this record's share of the map is released; firing code that still holds the map keeps its
// values.
void MiniEventParams::Clear() {
  cmd_ = MiniEventCmd::None;
  objects_ = nullptr;
}

// For example, the integer 3 gives "3", 0.5 gives "0.5" and true gives "True". A float 3.0 also
// gives "3", so GetInt can read it.
std::optional<std::string> MiniEventParams::Text(const std::string& name) const {
  if (!objects_) return std::nullopt;
  const Value* value = objects_->Find(name);
  if (!value || value->IsNil()) return std::nullopt;
  if (value->IsBoolean()) return *value->AsBool() ? "True" : "False";
  // Tested before IsNumber so that a large integer keeps its digits and does not pass through
  // floating point.
  if (value->IsInteger()) return std::to_string(*value->AsInteger());
  if (value->IsNumber()) {
    char buffer[64];
    // The shortest form of a double is at most 24 characters, so the buffer suffices; to_chars
    // also ignores the locale, which keeps the decimal point a dot.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, *value->AsNumber());
    return std::string(buffer, error == std::errc() ? end : buffer);
  }
  if (auto text = value->AsString()) return text;
  return value->ToDisplayString();
}

// A missing value and a stored false look the same here; GetObject tells them apart.
bool MiniEventParams::GetBool(const std::string& name) const {
  auto text = Text(name);
  return text && runtime::LuaInjection::ToBoolean(*text);
}

int32_t MiniEventParams::GetInt(const std::string& name) const {
  auto text = Text(name);
  return text ? runtime::LuaInjection::ToInt32(*text) : 0;
}

float MiniEventParams::GetFloat(const std::string& name) const {
  auto text = Text(name);
  return text ? runtime::LuaInjection::ToFloat(*text) : 0.0f;
}

std::string MiniEventParams::GetString(const std::string& name) const { return Text(name).value_or(""); }

Value MiniEventParams::GetObject(const std::string& name) const {
  if (!objects_) return {};
  const Value* value = objects_->Find(name);
  return value ? *value : Value();
}

std::shared_ptr<MiniEventObjects> MiniEventObjectsFromLua(const engine::lua::Table& table) {
  if (!table.IsValid()) return nullptr;
  // An empty table gives an empty map, not null.
  auto objects = std::make_shared<MiniEventObjects>();
  table.ForEach([&objects](const Value& key, const Value& value) {
    auto name = key.AsString();
    // Leaves the walk at once; the partly filled map is dropped with the exception.
    if (!name) throw std::invalid_argument(std::string("event values are named by strings, got a ") + key.TypeName());
    objects->Set(*name, value);
  });
  return objects;
}

void MiniEventParams::BindLua(engine::lua::State& lua) {
  using engine::lua::Table;
  using P = MiniEventParams;
  using LuaObjects = std::optional<std::map<std::string, Value>>;
  engine::lua::Class<P>(lua, "Kestrin.MiniRuntime.MiniEventParams")
      .StaticMethod("New",
                    [](std::optional<MiniEventCmd> cmd, Table objects) {
                      return std::make_shared<P>(cmd.value_or(MiniEventCmd::None), MiniEventObjectsFromLua(objects));
                    })
      .Params({"cmd", "objects"})
      .Property("Cmd", &P::Cmd, &P::SetCmd)
      // Scripts read a fresh table on every read; a table written is copied in.
      .Property(
          "Objects",
          [](P& e) -> LuaObjects {
            if (!e.Objects()) return std::nullopt;
            // The std::map orders the copy by name, so insertion order is lost. A script that
            // changes a field of the table it read must assign the table back to Objects for the
            // record to change.
            std::map<std::string, Value> copy;
            for (const auto& [key, value] : *e.Objects()) copy.emplace(key, value);
            return copy;
          },
          [](P& e, Table objects) { e.SetObjects(MiniEventObjectsFromLua(objects)); })
      .Method("Clear", &P::Clear)
      .Method("GetBool", &P::GetBool)
      .Params({"name"})
      .Method("GetInt", &P::GetInt)
      .Params({"name"})
      .Method("GetFloat", &P::GetFloat)
      .Params({"name"})
      .Method("GetString", &P::GetString)
      .Params({"name"})
      .Method("GetObject", &P::GetObject)
      .Params({"name"});
}

}  // namespace kestrin::mini
