#pragma once
// A UI text with inline icons: every occurrence in the text of an icon entry's name shows
// that entry's sprite as a quad as high as the font size, moved by its offset and scaled
// by its scale. Headless the icons are the record of what would be drawn.

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/widgets.h"

namespace kestrin::engine {

class Sprite;

struct InlineIcon {
  std::string name;
  Ref<Sprite> sprite;
  Vec2 offset;
  Vec2 scale{1, 1};
};

class IconText : public Text {
  KESTRIN_OBJECT(IconText, Text)

 public:
  std::vector<InlineIcon> inlineSprites;
};

}  // namespace kestrin::engine
