/*
 * Gives the widgets their type info and Lua bindings, and holds the behaviour of the three that
 * have some: Text, Image and Button. A text passes its settings to the generator and copies the
 * generated quads into the mesh, remembering the inputs so that a later change can be noticed. An
 * image picks its active sprite and draws it as one quad. A button passes a click on to its
 * listeners, which come from C++ or Lua and share one signal. The other widgets are plain state
 * exposed through their field tables.
 */
#include "engine/ui/widgets.h"

#include <cmath>

#include "engine/assets/bundle_assets.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/lua/binding.h"
#include "engine/lua/math_stack.h"

namespace kestrin::engine {

namespace {
// Each table in this block is used twice, by the widget's StaticType and by BindWidgets, so a
// field added here appears in both the type info and Lua.
constexpr auto kTextFields = [](auto& fields) {
  fields.Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("font", &Text::font)
      .Field("alignment", &Text::alignment)
      .Field("supportRichText", &Text::supportRichText)
      .Field("resizeTextForBestFit", &Text::resizeTextForBestFit)
      .Field("resizeTextMinSize", &Text::resizeTextMinSize)
      .Field("resizeTextMaxSize", &Text::resizeTextMaxSize);
};
constexpr auto kImageFields = [](auto& fields) {
  fields.Field("sprite", &Image::sprite)
      .Field("fillAmount", &Image::fillAmount)
      .Field("nativeSize", &Image::nativeSize)
      .Field("spriteAsset", &Image::spriteAsset)
      .Field("overrideSprite", &Image::overrideSprite)
      .Field("type", &Image::type)
      .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier);
};
constexpr auto kButtonFields = [](auto& fields) { fields.Field("interactable", &Button::interactable); };
constexpr auto kScrollbarFields = [](auto& fields) {
  fields.Field("value", &Scrollbar::value)
      .Field("size", &Scrollbar::size)
      .Field("interactable", &Scrollbar::interactable);
};
constexpr auto kScrollRectFields = [](auto& fields) {
  fields.Field("normalizedPosition", &ScrollRect::normalizedPosition)
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Field("content", &ScrollRect::content);
};
constexpr auto kToggleFields = [](auto& fields) {
  fields.Field("isOn", &Toggle::isOn)
      .Field("interactable", &Toggle::interactable)
      .Field("transition", &Toggle::transition)
      .Field("toggleTransition", &Toggle::toggleTransition);
};
constexpr auto kSliderFields = [](auto& fields) {
  fields.Field("value", &Slider::value)
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("interactable", &Slider::interactable);
};
constexpr auto kDropdownFields = [](auto& fields) {
  fields.Field("value", &Dropdown::value)
      .Field("options", &Dropdown::options)
      .Field("interactable", &Dropdown::interactable);
};
constexpr auto kInputFieldFields = [](auto& fields) {
  fields.Field("text", &InputField::text)
      .Field("characterLimit", &InputField::characterLimit)
      .Field("interactable", &InputField::interactable);
};
}  // namespace

// There is no default case, so compilers can warn when a new enumerator is not handled; a value
// outside the enum, such as one cast from 7, gives "Unknown".
const char* ImageTypeName(ImageType type) {
  switch (type) {
    case ImageType::Simple:
      return "Simple";
    case ImageType::Sliced:
      return "Sliced";
    case ImageType::Tiled:
      return "Tiled";
    case ImageType::Filled:
      return "Filled";
  }
  return "Unknown";
}

void Image::SetNativeSize() {
  // Without a rect transform nothing changes. sizeDelta equals the size only while the anchors
  // coincide; with stretched anchors it is added to the span between them.
  if (auto* rect = dynamic_cast<RectTransform*>(transform())) rect->sizeDelta = nativeSize;
}

void Image::SetSprite(Sprite* picture) {
  // Setting the owned picture again keeps it alive; any other picture, or null, releases it
  // together with its texture.
  if (picture != ownedSprite_.get()) {
    ownedSprite_.reset();
    ownedTexture_.reset();
  }
  spriteAsset = picture;
  sprite = picture ? picture->name() : "";
  SetAllDirty();
}

void Image::SetOwnedSprite(std::shared_ptr<Sprite> picture, std::shared_ptr<Texture2D> texture) {
  Sprite* shown = picture.get();
  // Kept before the change: SetSprite lets go of a picture it is not given.
  std::shared_ptr<Sprite> keptSprite = std::move(picture);
  // After SetSprite the members take over the new pair. If they were assigned first, SetSprite
  // would see the new picture as the owned one and its release of the old pair would never run.
  std::shared_ptr<Texture2D> keptTexture = std::move(texture);
  SetSprite(shown);
  ownedSprite_ = std::move(keptSprite);
  ownedTexture_ = std::move(keptTexture);
}

Sprite* Image::activeSprite() const {
  // The override wins for the drawing and for pixelsPerUnit, but SetSprite leaves it alone, so a
  // picture set under an override shows only once the override is cleared.
  if (Sprite* s = overrideSprite.Get()) return s;
  return spriteAsset.Get();
}

float Image::pixelsPerUnit() const {
  Sprite* s = activeSprite();
  return s ? s->pixelsPerUnit : 100.f;
}

Vec4 Image::DrawingDimensions(Rect r) const {
  Sprite* s = activeSprite();
  if (!s) return {r.x, r.y, r.x + r.width, r.y + r.height};
  Vec4 p = s->padding;
  float w = std::round(s->rect().width), h = std::round(s->rect().height);
  // Guards the divisions below against a sprite that rounds to zero width or height.
  if (w <= 0 || h <= 0) return {r.x, r.y, r.x + r.width, r.y + r.height};
  // The padding is read as left, bottom, right, top. A 100 by 50 sprite with padding (10, 5, 20,
  // 0) in a rectangle of 200 by 100 at the origin is drawn from (20, 10) to (160, 100).
  return {r.x + r.width * p.x / w, r.y + r.height * p.y / h, r.x + r.width * (w - p.z) / w,
          r.y + r.height * (h - p.w) / h};
}

void Image::OnPopulateMesh(VertexHelper& mesh) {
  Sprite* s = activeSprite();
  Rect r = GetPixelAdjustedRect();
  Vec4 d = DrawingDimensions(r);
  // Without a sprite the quad still appears, filled with the image's colour.
  Vec4 uv = s ? s->outerUV : Vec4{0, 0, 1, 1};
  mesh.AddQuad({d.x, d.y}, {d.z, d.w}, {uv.x, uv.y}, {uv.z, uv.w}, Color32::From(color));
}

void ButtonClickedEvent::AddLuaListener(const lua::Function& listener) {
  if (!listener.IsValid()) return;
  // The connection id is stored beside the function, because the signal disconnects by id while
  // Lua removes by function.
  int id = listeners_.Connect([listener] { listener.Call(); });
  luaListeners_.emplace_back(listener, id);
}

void ButtonClickedEvent::RemoveLuaListener(const lua::Function& listener) {
  for (auto it = luaListeners_.begin(); it != luaListeners_.end(); ++it) {
    // Only the earliest matching entry goes. The loop has to end after the erase, which
    // invalidates the iterator.
    if (!(it->first == listener)) continue;
    listeners_.Disconnect(it->second);
    luaListeners_.erase(it);
    return;
  }
}

void ButtonClickedEvent::RemoveAllListeners() {
  // Replacing the signal drops the C++ listeners too; the Lua list is cleared with it so that no
  // entry keeps an id of the old signal.
  listeners_ = Signal<>();
  luaListeners_.clear();
}

bool Button::Click() {
  if (!interactable || !isActiveAndEnabled()) return false;
  onClick.Invoke();
  return true;
}

const TypeInfo& Text::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Text>("Engine.UI.Text", kTextFields);
  return type;
}

TextGenerationSettings Text::GetGenerationSettings(Vec2 extents) const {
  TextGenerationSettings settings;
  settings.font = font.Get();
  settings.fontSize = fontSize;
  settings.richText = supportRichText;
  settings.textAnchor = alignment;
  settings.color = color;
  settings.generationExtents = extents;
  Rect r = rect();
  // The rectangle's origin is its pivot, so the pivot fraction comes from the lower left corner: x
  // = -50 with width 200 gives 0.25. An empty side falls back to the middle.
  settings.pivot = {r.width > 0 ? -r.x / r.width : 0.5f, r.height > 0 ? -r.y / r.height : 0.5f};
  settings.resizeTextForBestFit = resizeTextForBestFit;
  settings.resizeTextMinSize = resizeTextMinSize;
  settings.resizeTextMaxSize = resizeTextMaxSize;
  return settings;
}

// The order must follow the members of Inputs. A new setting that shapes the text has to be added
// to both, or MeshInputsChanged will not notice it changing. The colour is not compared here.
Text::Inputs Text::CurrentInputs() const {
  return {text,
          fontSize,
          font.Get(),
          alignment,
          supportRichText,
          resizeTextForBestFit,
          resizeTextMinSize,
          resizeTextMaxSize,
          rect()};
}

bool Text::MeshInputsChanged() const { return !(CurrentInputs() == filled_); }

void Text::NoteFilled() { filled_ = CurrentInputs(); }

void Text::OnPopulateMesh(VertexHelper& mesh) {
  // Recorded before the return for a missing font, so a text without one does not keep reporting
  // changed inputs.
  filled_ = CurrentInputs();
  // The font is a public member that can be assigned directly, so a swap is picked up here. A
  // disabled text does not start listening; OnEnable does that.
  if (trackedFont_.Get() != font.Get() && isActiveAndEnabled()) TrackFont();
  if (!font) return;
  Rect r = GetPixelAdjustedRect();
  generator_.Populate(text, GetGenerationSettings({r.width, r.height}));
  FillMesh(mesh, generator_);
}

void Text::FillMesh(VertexHelper& mesh, const TextGenerator& generator) const {
  const std::vector<UIVertex>& verts = generator.verts();
  const float unitsPerPixel = 1 / pixelsPerUnit();
  UIVertex quad[4];
  // Four vertices make one quad and an incomplete last group is left out: 10 vertices give 2
  // quads.
  for (size_t i = 0; i + 3 < verts.size(); i += 4) {
    for (size_t k = 0; k < 4; ++k) {
      quad[k] = verts[i + k];
      quad[k].position = {quad[k].position.x * unitsPerPixel, quad[k].position.y * unitsPerPixel,
                          quad[k].position.z * unitsPerPixel};
    }
    mesh.AddUIVertexQuad(quad);
  }
}

void Text::TrackFont() {
  // Ending the earlier connection first means that repeated calls leave one listener, not several.
  UntrackFont();
  Font* own = font.Get();
  if (!own) return;
  trackedFont_ = own;
  // The listener holds a Ref and tests it on each call, so it does not rely on the text still
  // existing when the atlas is rebuilt.
  Ref<Text> self(this);
  fontConnection_ = own->textureRebuilt.Connect([self] {
    if (Text* text = self.Get()) text->SetVerticesDirty();
  });
}

void Text::UntrackFont() {
  // Disconnects from the font that was tracked, not from the current one, which may have been
  // replaced since.
  if (Font* tracked = trackedFont_.Get()) tracked->textureRebuilt.Disconnect(fontConnection_);
  trackedFont_ = nullptr;
  fontConnection_ = 0;
}

void Text::OnEnable() {
  Graphic::OnEnable();
  TrackFont();
}

void Text::OnDisable() {
  // Runs in the reverse order of OnEnable: the listener goes before the base class is disabled.
  UntrackFont();
  Graphic::OnDisable();
}

const TypeInfo& Image::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Image>("Engine.UI.Image", kImageFields);
  return type;
}

const TypeInfo& Button::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Button>("Engine.UI.Button", kButtonFields);
  return type;
}

const TypeInfo& Scrollbar::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Scrollbar>("Engine.UI.Scrollbar", kScrollbarFields);
  return type;
}

const TypeInfo& ScrollRect::StaticType() {
  static const TypeInfo type = TypeInfo::Make<ScrollRect>("Engine.UI.ScrollRect", kScrollRectFields);
  return type;
}

const TypeInfo& Toggle::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Toggle>("Engine.UI.Toggle", kToggleFields);
  return type;
}

const TypeInfo& Slider::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Slider>("Engine.UI.Slider", kSliderFields);
  return type;
}

const TypeInfo& Dropdown::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Dropdown>("Engine.UI.Dropdown", kDropdownFields);
  return type;
}

const TypeInfo& InputField::StaticType() {
  static const TypeInfo type = TypeInfo::Make<InputField>("Engine.UI.InputField", kInputFieldFields);
  return type;
}

void BindWidgets(lua::State& lua) {
  // Graphic is bound first, as Text and Image name it as their base.
  BindGraphic(lua);
  lua::Class<Text>(lua, "Engine.UI.Text").Base<Graphic>().Fields(kTextFields);
  lua::Class<Image>(lua, "Engine.UI.Image")
      .Base<Graphic>()
      .Fields(kImageFields)
      .Method("SetNativeSize", &Image::SetNativeSize);
  // The listener methods are lambdas because the listeners belong to onClick, not to the button
  // itself. Click is the same method C++ uses, so a script's click also does nothing on a button
  // that is not interactable or not enabled.
  lua::Class<Button>(lua, "Engine.UI.Button")
      .Base<Behaviour>()
      .Fields(kButtonFields)
      .Method("AddClickListener", [](Button& self, lua::Function listener) { self.onClick.AddLuaListener(listener); })
      .Params({"listener"})
      .Method("RemoveClickListener",
              [](Button& self, lua::Function listener) { self.onClick.RemoveLuaListener(listener); })
      .Params({"listener"})
      .Method("RemoveAllClickListeners", [](Button& self) { self.onClick.RemoveAllListeners(); })
      .Method("Click", &Button::Click);
  lua::Class<Scrollbar>(lua, "Engine.UI.Scrollbar").Base<Behaviour>().Fields(kScrollbarFields);
  lua::Class<ScrollRect>(lua, "Engine.UI.ScrollRect").Base<Behaviour>().Fields(kScrollRectFields);
  lua::Class<Toggle>(lua, "Engine.UI.Toggle").Base<Behaviour>().Fields(kToggleFields);
  lua::Class<Slider>(lua, "Engine.UI.Slider").Base<Behaviour>().Fields(kSliderFields);
  lua::Class<Dropdown>(lua, "Engine.UI.Dropdown").Base<Behaviour>().Fields(kDropdownFields);
  lua::Class<InputField>(lua, "Engine.UI.InputField").Base<Behaviour>().Fields(kInputFieldFields);
}

}  // namespace kestrin::engine
