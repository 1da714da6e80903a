#pragma once
// UI widgets of the engine: the state a script reads and sets; drawing is not done headless.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/lua/fwd.h"
#include "engine/lua/value.h"
#include "engine/text/text_generator.h"
#include "engine/ui/graphic.h"

namespace kestrin::engine {

class Font;
class RectTransform;
class Sprite;
class Texture2D;

// A UI text drawn by the text generator (text_generator.h) in its rectangle. Changing its
// text, font or layout settings rebuilds the mesh in the canvas phase, and so does a
// rebuild of its font's atlas while it is enabled.
class Text : public Graphic {
  KESTRIN_OBJECT(Text, Graphic)

 public:
  Text() {
    color = {0, 0, 0, 1};
    raycastTarget = false;
  }

  std::string text = "";
  int fontSize = 14;
  // Null: no font, and nothing is drawn.
  Ref<Font> font;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool supportRichText = true;
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;

  // Canvas units per text unit.
  float pixelsPerUnit() const { return 1; }
  // The settings the mesh is generated with in a rectangle of `extents`.
  TextGenerationSettings GetGenerationSettings(Vec2 extents) const;
  // The generator of the last mesh fill.
  TextGenerator& cachedTextGenerator() { return generator_; }

 protected:
  // Generates the text and fills the mesh from the generator (FillMesh).
  void OnPopulateMesh(VertexHelper& mesh) override;
  bool MeshInputsChanged() const override;
  // Records the inputs a fill used, for a subclass that fills the mesh its own way.
  void NoteFilled();
  // One quad per four generated vertices, positions scaled by 1 / pixelsPerUnit; headless
  // there is no pixel snapping to shift the whole text by. Nothing without vertices.
  void FillMesh(VertexHelper& mesh, const TextGenerator& generator) const;
  // Listening to the font's atlas rebuilds; a fill that generates several times suspends
  // it meanwhile. OnEnable starts it and OnDisable ends it.
  void TrackFont();
  void UntrackFont();
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Inputs {
    std::string text;
    int fontSize = 0;
    const Font* font = nullptr;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = false, bestFit = false;
    int minSize = 0, maxSize = 0;
    Rect rect;
    friend bool operator==(const Inputs&, const Inputs&) = default;
  };
  Inputs CurrentInputs() const;

  TextGenerator generator_;
  Inputs filled_;
  Ref<Font> trackedFont_;
  int fontConnection_ = 0;
};

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
const char* ImageTypeName(ImageType type);

class Image : public Graphic {
  KESTRIN_OBJECT(Image, Graphic)

 public:
  // The picture's name, for scripts that choose pictures by name.
  std::string sprite = "";
  float fillAmount = 1;
  // The picture's own size in canvas units; SetNativeSize gives it to the rectangle.
  Vec2 nativeSize{100, 100};
  // The picture drawn, and the one drawn in its place when set.
  Ref<Sprite> spriteAsset;
  Ref<Sprite> overrideSprite;
  ImageType type = ImageType::Simple;
  float pixelsPerUnitMultiplier = 1;

  virtual void SetNativeSize();
  // Sets the picture (and its name) and rebuilds the mesh.
  void SetSprite(Sprite* picture);
  // Sets a picture made at run time: the image keeps it and its texture alive until it is
  // given another picture or destroyed.
  void SetOwnedSprite(std::shared_ptr<Sprite> picture, std::shared_ptr<Texture2D> texture);
  // The override picture when set, else the picture; null without one.
  Sprite* activeSprite() const;
  // The picture's pixels per unit (100 without a picture).
  float pixelsPerUnit() const;
  float multipliedPixelsPerUnit() const { return pixelsPerUnit() * pixelsPerUnitMultiplier; }
  // Where a simple picture is drawn inside `r`, as (x0, y0, x1, y1): the rectangle less
  // the picture's padding, scaled from the picture's whole pixel size to `r`.
  Vec4 DrawingDimensions(Rect r) const;

 protected:
  // One quad over the drawing rectangle with the picture's outer UV (every image type:
  // headless, slices and tiles are not cut); the whole rectangle without a picture.
  void OnPopulateMesh(VertexHelper& mesh) override;

 private:
  std::shared_ptr<Sprite> ownedSprite_;
  std::shared_ptr<Texture2D> ownedTexture_;
};

// The listeners of a button's click, in the order they were added.
class ButtonClickedEvent {
 public:
  int AddListener(std::function<void()> listener) { return listeners_.Connect(std::move(listener)); }
  void RemoveListener(int id) { listeners_.Disconnect(id); }
  // Lua listeners: the same function added twice is called twice, removed once per call.
  void AddLuaListener(const lua::Function& listener);
  void RemoveLuaListener(const lua::Function& listener);
  void RemoveAllListeners();
  void Invoke() const { listeners_.Emit(); }
  size_t Count() const { return listeners_.Count(); }

 private:
  Signal<> listeners_;
  std::vector<std::pair<lua::Function, int>> luaListeners_;
};

class Button final : public Behaviour {
  KESTRIN_OBJECT(Button, Behaviour)

 public:
  bool interactable = true;
  ButtonClickedEvent onClick;

  // What a pointer click does: the listeners run when the button is interactable and
  // active and enabled. Returns whether they ran.
  bool Click();
};

class Scrollbar final : public Behaviour {
  KESTRIN_OBJECT(Scrollbar, Behaviour)

 public:
  float value = 0;
  float size = 0.2f;
  bool interactable = true;
};

class ScrollRect final : public Behaviour {
  KESTRIN_OBJECT(ScrollRect, Behaviour)

 public:
  Vec2 normalizedPosition = {0, 1};
  bool horizontal = true;
  bool vertical = true;
  // The object whose children scroll.
  Ref<RectTransform> content;
  // Units a second the content moves at; set by whoever drags or scrolls it.
  Vec2 velocity{};
  void StopMovement() { velocity = {}; }
};

// How a selectable control shows its states.
enum class SelectableTransition { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };
// How a toggle's check mark shows the change: at once or by fading.
enum class ToggleTransition { None = 0, Fade = 1 };

class Toggle : public Behaviour {
  KESTRIN_OBJECT(Toggle, Behaviour)

 public:
  bool isOn = false;
  bool interactable = true;
  SelectableTransition transition = SelectableTransition::ColorTint;
  ToggleTransition toggleTransition = ToggleTransition::Fade;
};

class Slider final : public Behaviour {
  KESTRIN_OBJECT(Slider, Behaviour)

 public:
  float value = 0;
  float minValue = 0;
  float maxValue = 1;
  bool interactable = true;
};

class Dropdown final : public Behaviour {
  KESTRIN_OBJECT(Dropdown, Behaviour)

 public:
  int value = 0;
  std::vector<std::string> options{};
  bool interactable = true;
};

class InputField final : public Behaviour {
  KESTRIN_OBJECT(InputField, Behaviour)

 public:
  std::string text = "";
  int characterLimit = 0;
  bool interactable = true;
};

// Binds the classes above under "Engine.UI".
void BindWidgets(lua::State& lua);

}  // namespace kestrin::engine
