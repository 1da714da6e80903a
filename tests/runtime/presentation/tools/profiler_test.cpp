/*
 * Checks the runtime profiler by the text lines it produces, with no look at how they are drawn. A
 * test makes a profiler on a UI object, calls one of its Show methods or clicks a wired button,
 * then reads lines(), whose first entry names the listing. The expected sizes depend on which
 * textures are alive at that moment.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/assets/bundle_assets.h"
#include "engine/core/engine.h"
#include "runtime/presentation/tools/profiler/ui_runtime_profiler.h"
#include "tests/runtime/presentation/widgets/widget_fixture.h"

namespace kestrin::runtime {
namespace {

class ProfilerTest : public testing::WidgetTest {
 protected:
  UIRuntimeProfiler* MakeProfiler() {
    engine::GameObject* object = UIObject("profiler");
    return object->AddComponent<UIRuntimeProfiler>();
  }
  static bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
};

// The unit is picked from the exact byte count and the rounding comes afterwards. So 1048575 bytes
// stay in KB, and 1023.999 is printed as "1024.00 KB"; one byte more gives "1.00 MB".
TEST_F(ProfilerTest, ByteSizesSwitchUnitsAtTheirPowersOfTwo) {
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0 B"},           {1023, "1023 B"},           {1024, "1.00 KB"},       {1048575, "1024.00 KB"},
      {1048576, "1.00 MB"}, {1073741823, "1024.00 MB"}, {1073741824, "1.00 GB"},
  };
  for (auto [bytes, text] : cases) EXPECT_EQ(UIRuntimeProfiler::FormatByteSize(bytes), text) << bytes;
}

TEST_F(ProfilerTest, DuplicateObjectsAreHighlightedAndCounted) {
  // At 4 bytes a pixel, 16x16 makes 1024 bytes and 8x8 makes 256. The sum is 2304 bytes, or 2.25
  // KB, and the one repeated texture accounts for 1.00 KB. The objects must outlive the listing,
  // and another live texture would shift these totals.
  engine::Texture2D a("same", 16, 16), b("same", 16, 16), c("other", 8, 8);
  UIRuntimeProfiler* profiler = MakeProfiler();
  profiler->ShowObjectsOfType(engine::Texture2D::StaticType());
  const auto& lines = profiler->lines();
  EXPECT_EQ(lines[0], "<color=#00FF00>Type: Texture2D</color>");
  EXPECT_EQ(lines[1], "Total Size: 2.25 KB");
  EXPECT_EQ(lines[2], "Duplicate Sample Size: 1.00 KB");
  EXPECT_EQ(lines[3], "Duplicate Sample Count: 1");
  EXPECT_EQ(lines[4], "Sample Object Count: 3");
  EXPECT_EQ(lines[5], "same, type:Texture2D, size:1.00 KB");
  // The first of two equal textures stays plain; the repeat after it gets the colour.
  EXPECT_EQ(lines[6], "<color=yellow>same, type:Texture2D, size:1.00 KB</color>");
  EXPECT_EQ(lines[7], "other, type:Texture2D, size:256 B");
}

TEST_F(ProfilerTest, SystemInfoMeasuresScreensAgainst96DpiWhenTheDpiIsZero) {
  engine().application().screen().dpi = 0;
  UIRuntimeProfiler* profiler = MakeProfiler();
  profiler->ShowSystemInfo();
  const auto& lines = profiler->lines();
  EXPECT_EQ(lines[0], "<color=#00FF00>Memory Info</color>");
  // 1920 px / 96 gives 20 in, and 20 x 2.54 gives 50.80 cm. The fallback serves only this
  // conversion, as the DPI line still reports 0.00.
  EXPECT_TRUE(Has(lines, "Screen Width:1920 px / 20.00 in / 50.80 cm"));
  EXPECT_TRUE(Has(lines, "Screen DPI:0.00"));
  EXPECT_TRUE(Has(lines, "Shader Level :Shader Model 4.5"));
  EXPECT_TRUE(Has(lines, "Sleep Timeout:System Setting"));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "\n"), 4);
}

TEST_F(ProfilerTest, TheTextureButtonListsTexturesThenSpritesByTurns) {
  engine::GameObject* object = UIObject("profiler");
  object->SetActive(false);
  auto* profiler = object->AddComponent<UIRuntimeProfiler>();
  auto* button = UIObject("textures", {10, 10}, object)->AddComponent<engine::Button>();
  profiler->textureBtn = button;
  // Activated after the button is assigned, so the profiler can hook up the click when it starts.
  object->SetActive(true);
  button->Click();
  EXPECT_EQ(profiler->lines()[0], "<color=#00FF00>Type: Texture2D</color>");
  // The profiler remembers the turn between clicks, so the same button now lists the other type.
  button->Click();
  EXPECT_EQ(profiler->lines()[0], "<color=#00FF00>Type: Sprite</color>");
}

}  // namespace
}  // namespace kestrin::runtime
