#pragma once
// One fragment in memory: named item texts in name order. Bools are "1" or "0", ints
// decimal, floats the shortest text that reads back to the same value ("0.1").

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/lua/fwd.h"
#include "runtime/core/persist/binary_stream.h"
#include "runtime/core/persist/store_names.h"

namespace kestrin::runtime {

class FileFragmentItemGroup {
 public:
  using ItemMap = std::map<std::string, std::string, NameLess>;

  const ItemMap& Items() const { return items_; }
  int Count() const { return static_cast<int>(items_.size()); }

  std::vector<std::string> GetAllItemNames() const;
  // Clears `results` and appends the names. Null throws KestrinException "Results 无效。".
  void GetAllItemNames(std::vector<std::string>* results) const;

  bool HasItem(const std::string& itemName) const { return items_.contains(itemName); }
  bool RemoveItem(const std::string& itemName) { return items_.erase(itemName) > 0; }
  void RemoveAllItems() { items_.clear(); }

  // A missing item writes Warning "游戏配置 '<item>' 不存在。" and answers false, 0, 0 or
  // null. A text that does not parse as the type throws std::invalid_argument (or
  // std::out_of_range for an int beyond 32 bits); bools parse as ints, non-zero is true.
  bool GetBool(const std::string& itemName) const;
  int GetInt(const std::string& itemName) const;
  float GetFloat(const std::string& itemName) const;
  std::optional<std::string> GetString(const std::string& itemName) const;
  // The default for a missing item, without a warning.
  bool GetBool(const std::string& itemName, bool defaultValue) const;
  int GetInt(const std::string& itemName, int defaultValue) const;
  float GetFloat(const std::string& itemName, float defaultValue) const;
  std::optional<std::string> GetString(const std::string& itemName,
                                       const std::optional<std::string>& defaultValue) const;

  void SetBool(const std::string& itemName, bool value);
  void SetInt(const std::string& itemName, int value);
  void SetFloat(const std::string& itemName, float value);
  void SetString(const std::string& itemName, const std::string& value);

  // The count (7-bit encoded), then key and value of every item in name order.
  void Serialize(BinaryWriter& writer) const;
  // Replaces the items with those read. Data that end early, or a key given twice,
  // throw (BadDataError; KestrinException for a malformed count) and leave the items
  // as they were.
  void Deserialize(BinaryReader& reader);

  // The texts the items hold, as the store writes and reads them.
  static std::string FormatFloat(float value);
  static int ParseInt(const std::string& text);
  static float ParseFloat(const std::string& text);

  static void BindLua(engine::lua::State& lua);

 private:
  ItemMap items_;
};

}  // namespace kestrin::runtime
