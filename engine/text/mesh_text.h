#pragma once
// Texts of the text-mesh renderer: UI text, input field, drop-down and world-space text.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/lua/fwd.h"
#include "engine/text/text_layout.h"
#include "engine/ui/graphic.h"

namespace kestrin::engine {

class Font;

// A UI text laid out by the text layout (text_layout.h) within its rectangle's width,
// the first line at the rectangle's top left. Changing the text, font size, font, rich
// text or wrapping relays it out in the canvas phase; ForceMeshUpdate does it at once.
// After each layout GraphicUpdateComplete runs and onTextLayoutComplete is raised.
class MeshText : public Graphic {
  KESTRIN_OBJECT(MeshText, Graphic)

 public:
  std::string text = "";
  float fontSize = 36;
  bool richText = true;
  // Null: the default metrics, with the application's default-font fallbacks not applied.
  Ref<Font> font;
  bool enableWordWrapping = true;

  // Canvas units per text unit; UI text is laid out in canvas units.
  float pixelsPerUnit() const { return 1; }
  // The layout-element height the text asks for: none (-1).
  float flexibleHeight() const { return -1; }
  // The last layout (laid out first when the inputs changed since). Effects may move its
  // vertices and then call UpdateVertexData; the next layout starts afresh.
  TextInfo& textInfo();
  // Marks the inputs changed, so that the next layout runs even when they look equal.
  void SetPropertiesChanged() { forceLayout_ = true; }
  // Lays the text out now and reports the update complete.
  void ForceMeshUpdate();
  // The size the current text needs: its width unwrapped and its height wrapped within
  // the rectangle's width.
  Vec2 GetPreferredValues();
  // The size `value` needs laid out within (width, height): its width unwrapped, its
  // height wrapped within `width`.
  Vec2 GetPreferredValues(std::string_view value, float width, float height);
  // Hands the vertices changed in textInfo().meshInfo to the renderer (counted; nothing
  // is drawn headless).
  void UpdateVertexData() { ++vertexUploads_; }
  int vertexUploads() const { return vertexUploads_; }
  Signal<> onTextLayoutComplete;

 protected:
  bool MeshInputsChanged() const override;
  void OnPopulateMesh(VertexHelper& mesh) override;
  void GraphicUpdateComplete() override;

 private:
  struct Inputs {
    std::string text;
    float fontSize = 0;
    bool richText = false;
    const Font* font = nullptr;
    bool wrap = false;
    float width = 0;
    friend bool operator==(const Inputs&, const Inputs&) = default;
  };
  Inputs CurrentInputs() const;
  TextLayoutSettings Settings(float width) const;
  void Layout();

  TextInfo info_;
  Inputs laidOut_;
  bool hasLayout_ = false;
  bool forceLayout_ = false;
  int vertexUploads_ = 0;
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
