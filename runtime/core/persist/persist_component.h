#pragma once
// Stored settings and saves: the preference store and the file-fragment store.

#include <cstdint>
#include <string>

#include "runtime/core/root/kestrin_component.h"

namespace kestrin::runtime {

enum class PersistWayType : int32_t { FileFragment = 0, PlayerPrefs = 1 };

class PersistComponent : public KestrinComponent {
  KESTRIN_OBJECT(PersistComponent, KestrinComponent)

 public:
  // The stored integer of group `classifyName`, item `itemName`, or `defaultValue`.
  int GetInt(PersistWayType wayType, const std::string& classifyName, const std::string& itemName,
             int defaultValue) const;

  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::runtime
