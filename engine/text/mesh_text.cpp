/*
 * Keeps one text layout and redoes it when a snapshot of its inputs differs or a relayout is
 * forced. Direct readers and the mesh pass both go through textInfo, so they share the same
 * result. Measuring a preferred size runs layouts of its own and leaves the kept one alone. The
 * field lists serve both the type descriptions and the Lua bindings.
 */
#include "engine/text/mesh_text.h"

#include <limits>

#include "engine/assets/bundle_assets.h"
#include "engine/core/type_builder.h"
#include "engine/lua/binding.h"
#include "engine/lua/math_stack.h"

namespace kestrin::engine {

namespace {
// Lists only what MeshText declares itself; color, which the layout also uses, comes from the base
// class.
constexpr auto kMeshTextFields = [](auto& fields) {
  fields.Field("text", &MeshText::text)
      .Field("fontSize", &MeshText::fontSize)
      .Field("richText", &MeshText::richText)
      .Field("font", &MeshText::font)
      .Field("enableWordWrapping", &MeshText::enableWordWrapping);
};
constexpr auto kMeshInputFieldFields = [](auto& fields) {
  fields.Field("text", &MeshInputField::text)
      .Field("characterLimit", &MeshInputField::characterLimit)
      .Field("interactable", &MeshInputField::interactable);
};
constexpr auto kMeshDropdownFields = [](auto& fields) {
  fields.Field("value", &MeshDropdown::value)
      .Field("options", &MeshDropdown::options)
      .Field("interactable", &MeshDropdown::interactable);
};
constexpr auto kWorldTextFields = [](auto& fields) {
  fields.Field("text", &WorldText::text).Field("fontSize", &WorldText::fontSize).Field("color", &WorldText::color);
};
}  // namespace

const TypeInfo& MeshText::StaticType() {
  static const TypeInfo type = TypeInfo::Make<MeshText>("Engine.TextMesh.MeshText", kMeshTextFields);
  return type;
}

// The font is compared by address, so new metrics inside the same font do not show as a change;
// SetPropertiesChanged forces the relayout then.
MeshText::Inputs MeshText::CurrentInputs() const {
  return {text, fontSize, richText, font.Get(), enableWordWrapping, rect().width};
}

TextLayoutSettings MeshText::Settings(float width) const {
  TextLayoutSettings settings;
  // The order is the search order: the font itself, then its fallbacks, with unset ones skipped.
  // Without a font the list stays empty.
  if (const Font* own = font.Get()) {
    settings.fonts.push_back(&own->metrics);
    for (const Ref<Font>& fallback : own->fallbackFonts)
      if (const Font* f = fallback.Get()) settings.fonts.push_back(&f->metrics);
  }
  settings.fontSize = fontSize;
  settings.richText = richText;
  settings.wordWrap = enableWordWrapping;
  settings.width = width;
  settings.color = color;
  return settings;
}

void MeshText::Layout() {
  // The snapshot comes first and supplies the width used below, so the recorded width is the one
  // laid out with.
  laidOut_ = CurrentInputs();
  Rect r = rect();
  TextLayoutSettings settings = Settings(laidOut_.width);
  // The y axis points up, so the top edge is y + height: a rectangle at y = -20 with height 40
  // starts its first line at 20.
  settings.origin = {r.x, r.y + r.height};
  info_ = LayoutText(text, settings);
  hasLayout_ = true;
  forceLayout_ = false;
}

TextInfo& MeshText::textInfo() {
  if (!hasLayout_ || forceLayout_ || !(CurrentInputs() == laidOut_)) Layout();
  return info_;
}

void MeshText::ForceMeshUpdate() {
  // Must be set before Rebuild, or equal inputs would bring back the kept layout, including
  // vertices that effects have moved.
  forceLayout_ = true;
  SetVerticesDirty();
  Rebuild();
}

Vec2 MeshText::GetPreferredValues() { return GetPreferredValues(text, rect().width, rect().height); }

Vec2 MeshText::GetPreferredValues(std::string_view value, float width, float /*height*/) {
  // An infinite width leaves word wrapping nothing to break at. A text 300 wide measured for a
  // width of 100 returns x = 300 with the height of its wrapped lines; the height argument has no
  // influence.
  TextInfo unwrapped = LayoutText(value, Settings(std::numeric_limits<float>::infinity()));
  TextInfo wrapped = LayoutText(value, Settings(width));
  return {unwrapped.size.x, wrapped.size.y};
}

// The same test as in textInfo, without laying out. The two must stay in step, or a change could
// be detected in one place and missed in the other.
bool MeshText::MeshInputsChanged() const { return !hasLayout_ || forceLayout_ || !(CurrentInputs() == laidOut_); }

void MeshText::OnPopulateMesh(VertexHelper& mesh) {
  const TextInfo& info = textInfo();
  for (const TextCharacterInfo& c : info.characterInfo) {
    // Invisible characters add no quad, so the quad number here can differ from the character's
    // index in characterInfo.
    if (!c.isVisible) continue;
    mesh.AddQuad({c.bottomLeft.x, c.bottomLeft.y}, {c.topRight.x, c.topRight.y}, {0, 0}, {1, 1},
                 Color32::From(c.color));
  }
}

void MeshText::GraphicUpdateComplete() { onTextLayoutComplete.Emit(); }

const TypeInfo& MeshInputField::StaticType() {
  static const TypeInfo type = TypeInfo::Make<MeshInputField>("Engine.TextMesh.MeshInputField", kMeshInputFieldFields);
  return type;
}

const TypeInfo& MeshDropdown::StaticType() {
  static const TypeInfo type = TypeInfo::Make<MeshDropdown>("Engine.TextMesh.MeshDropdown", kMeshDropdownFields);
  return type;
}

const TypeInfo& WorldText::StaticType() {
  static const TypeInfo type = TypeInfo::Make<WorldText>("Engine.TextMesh.WorldText", kWorldTextFields);
  return type;
}

void BindMeshText(lua::State& lua) {
  // The lambda picks the overload without arguments, as the bare member name would be ambiguous;
  // this binding therefore measures the current text only.
  lua::Class<MeshText>(lua, "Engine.TextMesh.MeshText")
      .Base<Graphic>()
      .Fields(kMeshTextFields)
      .Method("ForceMeshUpdate", &MeshText::ForceMeshUpdate)
      .Method("GetPreferredValues", [](MeshText& t) { return t.GetPreferredValues(); })
      .Property("flexibleHeight", &MeshText::flexibleHeight);
  lua::Class<MeshInputField>(lua, "Engine.TextMesh.MeshInputField").Base<Behaviour>().Fields(kMeshInputFieldFields);
  lua::Class<MeshDropdown>(lua, "Engine.TextMesh.MeshDropdown").Base<Behaviour>().Fields(kMeshDropdownFields);
  lua::Class<WorldText>(lua, "Engine.TextMesh.WorldText").Base<Component>().Fields(kWorldTextFields);
}

}  // namespace kestrin::engine
