#pragma once
// The UI text control's generator: a text laid out by the text layout (text_layout.h) in a
// rectangle, aligned by an anchor, cut after the last line that fits the rectangle's
// height, as one quad of four UI vertices (bottom-left, top-left, top-right, bottom-right,
// UV 0..1) per character shown in text order, spaces and line feeds included (rich-text
// tags take none).

#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/vertex_helper.h"

namespace kestrin::engine {

class Font;

enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

struct TextGenerationSettings {
  // Null: the default metrics.
  const Font* font = nullptr;
  int fontSize = 14;
  bool richText = true;
  TextAnchor textAnchor = TextAnchor::UpperLeft;
  Color color{};
  // The rectangle's size, and where in it (0..1 on each axis) the local origin lies.
  Vec2 generationExtents;
  Vec2 pivot{0.5f, 0.5f};
  // The largest size from resizeTextMinSize to resizeTextMaxSize at which the whole text
  // fits; the smallest when none does (and when the maximum is below the minimum).
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;
};

class TextGenerator {
 public:
  // Generates `text`; false (and nothing generated) without a positive font size.
  bool Populate(std::string_view text, const TextGenerationSettings& settings);

  // Of the last Populate.
  const std::vector<UIVertex>& verts() const { return verts_; }
  // The UTF-16 units of the text, rich-text tags included, before the first character cut
  // off; the text's whole UTF-16 length when it fits.
  int characterCountVisible() const { return characterCountVisible_; }
  // Lines shown.
  int lineCount() const { return lineCount_; }
  // The font size generated with (the chosen one under best fit).
  int fontSizeUsedForBestFit() const { return fontSizeUsed_; }
  // Calls of Populate so far, for tests that count work.
  int populations() const { return populations_; }

 private:
  // One generation at `fontSize`; `unitsBefore[i]` is the UTF-16 length of the text's
  // first i code points.
  void Generate(std::string_view text, const std::vector<int>& unitsBefore, const TextGenerationSettings& settings,
                int fontSize);

  std::vector<UIVertex> verts_;
  int characterCountVisible_ = 0;
  int lineCount_ = 0;
  int fontSizeUsed_ = 0;
  int populations_ = 0;
};

}  // namespace kestrin::engine
