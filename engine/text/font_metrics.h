#pragma once
// Glyph metrics of a font, as the text layout needs them: no outlines, no rasterising.
// Every length is in em, a multiple of the point size.
//
// The description a font file holds (JSON; every member optional):
//   {"ascent": 0.8, "descent": 0.2, "lineHeight": 1.2, "defaultAdvance": 0.5,
//    "glyphs": {"a": 0.5, "W": 0.9}, "onlyListed": false}
// "glyphs" maps one character (UTF-8) to its advance; with "onlyListed" the font has no
// other glyph, and the layout looks for the others in the fallback fonts. Lengths that are
// negative or not finite read as 0, so a hostile description lays out in bounded space.

#include <string_view>
#include <unordered_map>

namespace kestrin::engine {

struct FontMetrics {
  float ascent = 0.8f;
  float descent = 0.2f;  // below the baseline, positive
  float lineHeight = 1.2f;
  float defaultAdvance = 0.5f;
  std::unordered_map<char32_t, float> advances;
  bool onlyListed = false;

  bool HasGlyph(char32_t c) const { return !onlyListed || advances.contains(c); }
  float Advance(char32_t c) const {
    auto it = advances.find(c);
    return it != advances.end() ? it->second : defaultAdvance;
  }
  // Reads the description above; members that are absent or of the wrong kind keep their
  // defaults. Throws std::invalid_argument when the text is not a JSON object.
  static FontMetrics Parse(std::string_view json);
};

}  // namespace kestrin::engine
