#pragma once
// The argument of every event: its command, optional JSON data that scripts may attach,
// and optional named payload objects for the handlers.

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/lua/value.h"
#include "runtime/core/events/event_cmd.h"

namespace kestrin::runtime {

// Named payload objects of an event, as scripts and C++ pass them.
using EventObjects = std::unordered_map<std::string, engine::lua::Value>;

class EventParams {
 public:
  EventParams() = default;
  // JsonData stays null.
  EventParams(EventCmd cmd, std::optional<EventObjects> objects);
  // The same on the calling thread's event pool (event_block_pool.h): the form to fire,
  // from any thread.
  static std::shared_ptr<EventParams> Make(EventCmd cmd, std::optional<EventObjects> objects);

  // Dispatch looks the handlers up by it.
  EventCmd Cmd() const { return cmd_; }
  void SetCmd(EventCmd cmd) { cmd_ = cmd; }
  // A JSON null when there is none. The framework never sets it. Data nested deeper than
  // kMaxJsonDepth (json_text.h) raise std::invalid_argument and the old data stay.
  const nlohmann::json& JsonData() const { return jsonData_; }
  void SetJsonData(nlohmann::json data);
  // Empty (null) when the event carries no payload.
  const std::optional<EventObjects>& Objects() const { return objects_; }
  std::optional<EventObjects>& Objects() { return objects_; }
  void SetObjects(std::optional<EventObjects> objects) { objects_ = std::move(objects); }

  // Cmd := None, JsonData := null; Objects are kept.
  void Clear();

  // The text of JsonData's member `name` (a string member as it is, any other value as
  // its JSON text) read as a boolean ("true"/"false" in any letter case), a 32-bit
  // integer or a single-precision number, or as text. Without JsonData, without the
  // member, or when the text does not read as the type: false, 0, 0.0 or "".
  bool GetBool(const std::string& name) const;
  int32_t GetInt(const std::string& name) const;
  float GetFloat(const std::string& name) const;
  std::string GetString(const std::string& name) const;

  static void BindLua(engine::lua::State& lua);

 private:
  EventCmd cmd_ = EventCmd::None;
  nlohmann::json jsonData_;
  std::optional<EventObjects> objects_;
};

// The payload of a Lua table with string keys; empty for nil. A key of another kind
// raises std::invalid_argument.
std::optional<EventObjects> EventObjectsFromLua(const engine::lua::Table& table);

}  // namespace kestrin::runtime
