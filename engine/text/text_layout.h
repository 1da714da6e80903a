#pragma once
// The text-mesh renderer's layout: a text (with rich-text tags when asked) broken into
// lines within a width, one character record per code point shown, and one quad of four
// vertices (bottom-left, top-left, top-right, bottom-right) per visible character in the
// vertex array of the font it was drawn with (0: the text's font, 1 + i: its i-th
// fallback). Layout is in the text's local units, the first line's top at origin.y, lines
// starting at origin.x.
//
// Rich-text tags are "<name>", "<name=value>" and "</name>" for the names b, i, u, s,
// color, alpha, size, link, mark, font, sup, sub, nobr, and "<br>" for a line break. Any
// other "<" (an unknown name, no ">" within 128 characters) is shown as text. "size"
// takes points or a percentage of the font size; "color" a #RRGGBB[AA] value.
// Layout time and memory are linear in the text's length, whatever its tags.

#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/text/font_metrics.h"

namespace kestrin::engine {

struct TextCharacterInfo {
  char32_t character = 0;
  int index = 0;  // code-point index in the source text, tags included
  int lineNumber = 0;
  Vec3 bottomLeft, topLeft, topRight, bottomRight;
  float pointSize = 0;
  float scale = 1;
  bool isVisible = false;
  int vertexIndex = 0;  // first of its four vertices in meshInfo[materialReferenceIndex]
  int materialReferenceIndex = 0;
  Color color{};
};

struct TextLineInfo {
  int firstCharacterIndex = 0;
  int lastCharacterIndex = -1;  // -1 for an empty last line
  float width = 0;
  float baseline = 0;
};

struct TextMeshInfo {
  std::vector<Vec3> vertices;
  std::vector<Color> colors;
  int vertexCount() const { return static_cast<int>(vertices.size()); }
};

struct TextInfo {
  int characterCount = 0;
  int lineCount = 0;
  std::vector<TextCharacterInfo> characterInfo;
  std::vector<TextLineInfo> lineInfo;
  std::vector<TextMeshInfo> meshInfo;  // at least one
  // Width of the widest line and height of all lines.
  Vec2 size;
};

struct TextLayoutSettings {
  // The font's metrics then those of its fallbacks, in search order; the first entry is
  // the text's own font. Empty: the default metrics.
  std::vector<const FontMetrics*> fonts;
  float fontSize = 36;
  bool richText = true;
  bool wordWrap = true;
  // Lines break within this width; 0, negative or not finite: no wrapping.
  float width = 0;
  Vec2 origin;
  Color color{};
};

TextInfo LayoutText(std::string_view text, const TextLayoutSettings& settings);

// Whether a character is white space for layout (breaks lines and draws nothing);
// no-break space draws nothing but does not break.
bool IsLayoutSpace(char32_t c);

}  // namespace kestrin::engine
