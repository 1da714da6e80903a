#pragma once
// The names of the 32 object layers, as a project sets them up.

#include <array>
#include <string>
#include <string_view>

namespace kestrin::engine {

// The layers a ray cast tests when the caller names none: all but "Ignore Raycast" (2).
constexpr int kDefaultRaycastLayers = ~(1 << 2);

class LayerNames {
 public:
  LayerNames() {
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
  }
  // The index of the layer with that name, or -1 when no layer has it.
  int NameToLayer(std::string_view name) const {
    if (name.empty()) return -1;
    for (size_t i = 0; i < names_.size(); ++i)
      if (names_[i] == name) return static_cast<int>(i);
    return -1;
  }
  // "" for an unnamed layer or an index outside 0..31.
  std::string LayerToName(int layer) const {
    return layer >= 0 && layer < 32 ? names_[static_cast<size_t>(layer)] : "";
  }
  // REQUIRES: 0 <= layer < 32.
  void SetName(int layer, std::string name) { names_.at(static_cast<size_t>(layer)) = std::move(name); }

 private:
  std::array<std::string, 32> names_;
};

}  // namespace kestrin::engine
