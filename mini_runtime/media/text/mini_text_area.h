#pragma once
// A UI text with its own best fit: the largest font size, from the best-fit maximum down
// to the minimum, at which every character of the text shows (the minimum when none
// does), and the number of lines of its last mesh fill.

#include "engine/lua/fwd.h"
#include "engine/ui/widgets.h"

namespace kestrin::mini {

class MiniTextArea final : public engine::Text {
  KESTRIN_OBJECT(MiniTextArea, engine::Text)

 public:
  // Lines of the last fill that generated vertices; 0 before the first.
  int VisibleLines() const { return visibleLines_; }

  static void BindLua(engine::lua::State& lua);

 protected:
  // GenerateBestFitText: the font's atlas rebuilds are not heard meanwhile, and are again
  // on every way out. A maximum below the minimum generates nothing and fills from the
  // generator's previous result; a fill without vertices leaves VisibleLines as it was.
  void OnPopulateMesh(engine::VertexHelper& mesh) override;

 private:
  int visibleLines_ = 0;
};

}  // namespace kestrin::mini
