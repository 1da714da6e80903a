#pragma once
// The record of one mini event: its command and the named values the firing code passed.
// The record shares the map with the firing code: a change made to it after the event was
// fired is what the handlers see.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/lua/value.h"
#include "mini_runtime/core/events/mini_event_cmd.h"
#include "runtime/resources/common/ordered_map.h"

namespace kestrin::mini {

// Named values of an event, in insertion order.
using MiniEventObjects = runtime::OrderedMap<std::string, engine::lua::Value>;

class MiniEventParams {
 public:
  MiniEventParams() = default;
  MiniEventParams(MiniEventCmd cmd, std::shared_ptr<MiniEventObjects> objects);

  MiniEventCmd Cmd() const { return cmd_; }
  void SetCmd(MiniEventCmd cmd) { cmd_ = cmd; }
  // Null when the event carries no values.
  const std::shared_ptr<MiniEventObjects>& Objects() const { return objects_; }
  void SetObjects(std::shared_ptr<MiniEventObjects> objects) { objects_ = std::move(objects); }
  // Cmd := None, Objects := null.
  void Clear();

  // The value `name` read through its text form: integers in decimal, other numbers in
  // their shortest round-trip form, booleans "True"/"False", strings as they are. Without
  // Objects, without the name or for a nil value: false, 0, 0, "" or nil. A text that does
  // not read as the asked type raises the conversion error (runtime::KestrinException).
  bool GetBool(const std::string& name) const;
  int32_t GetInt(const std::string& name) const;
  float GetFloat(const std::string& name) const;
  std::string GetString(const std::string& name) const;
  engine::lua::Value GetObject(const std::string& name) const;

  static void BindLua(engine::lua::State& lua);

 private:
  std::optional<std::string> Text(const std::string& name) const;

  MiniEventCmd cmd_ = MiniEventCmd::None;
  std::shared_ptr<MiniEventObjects> objects_;
};

// A copy of a Lua table's string-keyed values; null for nil. Another kind of key raises
// std::invalid_argument.
std::shared_ptr<MiniEventObjects> MiniEventObjectsFromLua(const engine::lua::Table& table);

}  // namespace kestrin::mini
