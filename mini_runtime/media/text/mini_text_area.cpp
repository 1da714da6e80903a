/*
 * Fills the text's mesh from the cached generator, picking the font size itself when best fit is
 * on. The search lays the whole text out again at each size, and the vertices and line count are
 * then read from that same generator, so both belong to the last size tried.
 */
#include "mini_runtime/media/text/mini_text_area.h"

#include "engine/core/type_builder.h"
#include "engine/core/utf8.h"
#include "engine/lua/lua.h"

namespace kestrin::mini {

namespace {
// Counts a code point above 0xFFFF as two units, so "a" followed by one emoji gives 3. The
// best-fit loop compares this with the generator's visible character count.
int Utf16Length(const std::string& text) {
  int units = 0;
  for (char32_t c : engine::DecodeUtf8(text)) units += c > 0xFFFF ? 2 : 1;
  return units;
}
}  // namespace

const engine::TypeInfo& MiniTextArea::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<MiniTextArea>("Kestrin.MiniRuntime.MiniTextArea");
  return type;
}

void MiniTextArea::OnPopulateMesh(engine::VertexHelper& mesh) {
  NoteFilled();
  if (!font) return;
  UntrackFont();
  engine::Rect r = GetPixelAdjustedRect();
  engine::TextGenerationSettings settings = GetGenerationSettings({r.width, r.height});
  engine::TextGenerator& generator = cachedTextGenerator();
  if (resizeTextForBestFit) {
    // Turned off so that each pass is laid out at exactly the size the loop sets.
    settings.resizeTextForBestFit = false;
    const int length = Utf16Length(text);
    for (int size = resizeTextMaxSize; size >= resizeTextMinSize; --size) {
      settings.fontSize = size;
      generator.Populate(text, settings);
      if (generator.characterCountVisible() == length) break;
    }
  } else {
    generator.Populate(text, settings);
  }
  const bool filled = !generator.verts().empty();
  if (filled) FillMesh(mesh, generator);
  if (isActiveAndEnabled()) TrackFont();
  if (filled) visibleLines_ = generator.lineCount();
}

void MiniTextArea::BindLua(engine::lua::State& lua) {
  engine::lua::Class<MiniTextArea>(lua, "Kestrin.MiniRuntime.MiniTextArea")
      .Base<engine::Text>()
      .Property("VisibleLines", &MiniTextArea::VisibleLines);
}

}  // namespace kestrin::mini
