#pragma once
// Lookups in a property dictionary, shared by the analytics bridge's stores.

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/core/analytics/tga_value.h"
#include "runtime/sdk/analytics/tga_value_text.h"

namespace kestrin::runtime {

inline TgaProperties::iterator FindProperty(TgaProperties& properties, std::string_view name) {
  return std::find_if(properties.begin(), properties.end(), [name](const auto& entry) { return entry.first == name; });
}

inline bool HasProperty(TgaProperties& properties, std::string_view name) {
  return FindProperty(properties, name) != properties.end();
}

// Adds the pair when the name is absent; an existing value stays.
inline void AddIfAbsent(TgaProperties& properties, const std::string& name, TgaValue value) {
  if (!HasProperty(properties, name)) properties.emplace_back(name, std::move(value));
}

// Replaces the value when the name is present; false when it is absent.
inline bool ReplaceIfPresent(TgaProperties& properties, std::string_view name, TgaValue value) {
  auto it = FindProperty(properties, name);
  if (it == properties.end()) return false;
  it->second = std::move(value);
  return true;
}

// Removes the name; false when it is absent.
inline bool RemoveIfPresent(TgaProperties& properties, std::string_view name) {
  auto it = FindProperty(properties, name);
  if (it == properties.end()) return false;
  properties.erase(it);
  return true;
}

inline void AddOrReplace(TgaProperties& properties, const std::string& name, TgaValue value) {
  if (!ReplaceIfPresent(properties, name, value)) properties.emplace_back(name, std::move(value));
}

// The text of `name` in the attribution data, when it is there and not null.
inline std::optional<std::string> AttributionText(const TgaProperties& conversionData, std::string_view name) {
  for (const auto& [key, value] : conversionData)
    if (key == name && !value.IsNull()) return TgaValueText(value);
  return std::nullopt;
}

}  // namespace kestrin::runtime
