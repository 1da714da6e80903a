#pragma once
// Texts of the text-mesh renderer: UI text, input field, drop-down and world-space text.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/lua/fwd.h"
#include "engine/ui/graphic.h"

namespace kestrin::engine {

class MeshText final : public Graphic {
  KESTRIN_OBJECT(MeshText, Graphic)

 public:
  std::string text = "";
  float fontSize = 36;
  bool richText = true;
};

class MeshInputField final : public Behaviour {
  KESTRIN_OBJECT(MeshInputField, Behaviour)

 public:
  std::string text = "";
  int characterLimit = 0;
  bool interactable = true;
};

class MeshDropdown final : public Behaviour {
  KESTRIN_OBJECT(MeshDropdown, Behaviour)

 public:
  int value = 0;
  std::vector<std::string> options{};
  bool interactable = true;
};

class WorldText final : public Component {
  KESTRIN_OBJECT(WorldText, Component)

 public:
  std::string text = "";
  float fontSize = 36;
  Color color{};
};

// Binds the classes above under "Engine.TextMesh".
void BindMeshText(lua::State& lua);

}  // namespace kestrin::engine
