/*
 * Builds the quads for a text in a rectangle, at the given font size or at one found by binary
 * search. Populate first counts the text's UTF-16 units, then calls Generate for a size. Each
 * Generate replaces the vertices, line count and visible count of the one before, and the search
 * reads that visible count to judge whether the size fits.
 */
#include "engine/text/text_generator.h"

#include "engine/assets/bundle_assets.h"
#include "engine/core/utf8.h"
#include "engine/text/text_layout.h"

namespace kestrin::engine {

namespace {

// Horizontal and vertical place of an anchor, 0 (left, top) to 1 (right, bottom).
Vec2 AnchorShare(TextAnchor anchor) {
  // Relies on the anchors being numbered row by row, three to a row: MiddleRight is 5, so 5 % 3 =
  // 2 gives 1 across and 5 / 3 = 1 gives 0.5 down.
  int index = static_cast<int>(anchor);
  return {static_cast<float>(index % 3) * 0.5f, static_cast<float>(index / 3) * 0.5f};
}

}  // namespace

bool TextGenerator::Populate(std::string_view text, const TextGenerationSettings& settings) {
  ++populations_;
  verts_.clear();
  characterCountVisible_ = 0;
  lineCount_ = 0;
  std::vector<int> unitsBefore{0};
  // Running totals, one more than there are code points. A code point above 0xFFFF takes a
  // surrogate pair, so one of those between two ASCII letters gives {0, 1, 3, 4}.
  for (char32_t c : DecodeUtf8(text)) unitsBefore.push_back(unitsBefore.back() + (c > 0xFFFF ? 2 : 1));
  if (!settings.resizeTextForBestFit) {
    if (settings.fontSize <= 0) return false;
    Generate(text, unitsBefore, settings, settings.fontSize);
    return true;
  }
  // The largest fitting size, assuming a smaller size never shows less.
  int low = settings.resizeTextMinSize, high = settings.resizeTextMaxSize;
  if (low <= 0) return false;
  int best = low;
  while (low <= high) {
    // With sizes 10 to 40 the first try is 25; if the whole text fits, the search goes on in 26 to
    // 40, otherwise in 10 to 24.
    int mid = low + (high - low) / 2;
    Generate(text, unitsBefore, settings, mid);
    if (characterCountVisible_ == unitsBefore.back()) {
      best = mid;
      low = mid + 1;
    } else {
      high = mid - 1;
    }
  }
  if (fontSizeUsed_ != best) Generate(text, unitsBefore, settings, best);
  return true;
}

void TextGenerator::Generate(std::string_view text, const std::vector<int>& unitsBefore,
                             const TextGenerationSettings& settings, int fontSize) {
  verts_.clear();
  fontSizeUsed_ = fontSize;
  const Vec2 extents = settings.generationExtents;
  // Puts the pivot at the local origin: extents of 200 by 100 with a centred pivot give a top left
  // of (-100, 50).
  const Vec2 topLeft{-settings.pivot.x * extents.x, (1 - settings.pivot.y) * extents.y};
  TextLayoutSettings layout;
  if (const Font* font = settings.font) {
    layout.fonts.push_back(&font->metrics);
    for (const Ref<Font>& fallback : font->fallbackFonts)
      if (const Font* f = fallback.Get()) layout.fonts.push_back(&f->metrics);
  }
  layout.fontSize = static_cast<float>(fontSize);
  layout.richText = settings.richText;
  layout.width = extents.x;
  layout.origin = topLeft;
  layout.color = settings.color;
  TextInfo info = LayoutText(text, layout);

  // Lines whose bottom lies below the rectangle are cut, with everything after them.
  const float lineHeight = info.lineCount > 0 ? info.size.y / static_cast<float>(info.lineCount) : 0;
  // Counts whole lines, using the average line height: with lines of 20 and a height of 50, two
  // are shown. The small tolerance keeps rounding from cutting a last line that fits exactly.
  int shown = 0;
  while (shown < info.lineCount && static_cast<float>(shown + 1) * lineHeight <= extents.y + 1e-4f) ++shown;
  lineCount_ = shown;
  if (shown == info.lineCount) {
    characterCountVisible_ = unitsBefore.back();
  } else {
    int firstCut = info.lineInfo[static_cast<size_t>(shown)].firstCharacterIndex;
    // Laid-out characters leave out the tags, so their position is mapped back to the source text,
    // which is what unitsBefore is indexed by.
    int sourceIndex = firstCut < info.characterCount ? info.characterInfo[static_cast<size_t>(firstCut)].index : 0;
    characterCountVisible_ = unitsBefore[static_cast<size_t>(sourceIndex)];
  }

  const Vec2 share = AnchorShare(settings.textAnchor);
  // Only the lines shown count towards the free height: two lines of 20 in a height of 100 move
  // down by 30 when anchored in the middle.
  const float down = (extents.y - static_cast<float>(shown) * lineHeight) * share.y;
  for (int line = 0; line < shown; ++line) {
    const TextLineInfo& lineInfo = info.lineInfo[static_cast<size_t>(line)];
    // Worked out per line from its own width, so centred or right-aligned lines of different
    // lengths each get their own shift.
    const float right = (extents.x - lineInfo.width) * share.x;
    for (int i = lineInfo.firstCharacterIndex; i <= lineInfo.lastCharacterIndex; ++i) {
      // Spaces and line feeds take a quad too (of their advance, drawing nothing), so that
      // mesh effects find character k at vertex 4k.
      const TextCharacterInfo& c = info.characterInfo[static_cast<size_t>(i)];
      const Color32 color = Color32::From(c.color);
      const Vec3 corners[4] = {c.bottomLeft, c.topLeft, c.topRight, c.bottomRight};
      // Must keep the same order as the corners above, since both are read with the same k.
      const Vec2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      for (int k = 0; k < 4; ++k) {
        UIVertex v;
        v.position = {corners[k].x + right, corners[k].y - down, 0};
        v.color = color;
        v.uv0 = {uvs[k].x, uvs[k].y, 0, 0};
        verts_.push_back(v);
      }
    }
  }
}

}  // namespace kestrin::engine
