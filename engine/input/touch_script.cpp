#include "engine/input/touch_script.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "engine/input/gesture_driver.h"

namespace kestrin::engine {

namespace {
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}
}  // namespace

std::optional<TouchScript> TouchScript::Parse(std::string_view text, std::string& error) {
  TouchScript script;
  std::istringstream lines{std::string(text)};
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    std::istringstream words(line);
    std::vector<std::string> parts;
    for (std::string word; words >> word;) parts.push_back(word);
    if (parts.empty() || parts[0][0] == '#') continue;
    auto fail = [&](const std::string& what) {
      error = "line " + std::to_string(number) + ": " + what;
      return std::nullopt;
    };
    TouchStep step;
    if (!ParseNumber(parts[0], step.frame) || step.frame < 1 || step.frame > kMaxFrame)
      return fail("FRAME must be a whole number from 1 to " + std::to_string(kMaxFrame) + ", not '" + parts[0] + "'");
    if (parts.size() < 3) return fail("expected FRAME press|move|release FINGER [X Y]");
    const std::string& kind = parts[1];
    if (kind == "press")
      step.kind = TouchStep::Kind::Press;
    else if (kind == "move")
      step.kind = TouchStep::Kind::Move;
    else if (kind == "release")
      step.kind = TouchStep::Kind::Release;
    else
      return fail("expected press, move or release, not '" + kind + "'");
    if (!ParseNumber(parts[2], step.finger) || step.finger < 0 || step.finger >= GestureDriver::kMaxFingers)
      return fail("FINGER must be 0 to " + std::to_string(GestureDriver::kMaxFingers - 1) + ", not '" + parts[2] + "'");
    size_t expected = step.kind == TouchStep::Kind::Release ? 3 : 5;
    if (parts.size() != expected)
      return fail(step.kind == TouchStep::Kind::Release ? "release takes FRAME release FINGER"
                                                        : kind + " takes FRAME " + kind + " FINGER X Y");
    if (expected == 5 && (!ParseNumber(parts[3], step.position.x) || !ParseNumber(parts[4], step.position.y)))
      return fail("X and Y must be numbers, not '" + parts[3] + " " + parts[4] + "'");
    script.steps_.push_back(step);
  }
  std::stable_sort(script.steps_.begin(), script.steps_.end(),
                   [](const TouchStep& a, const TouchStep& b) { return a.frame < b.frame; });
  return script;
}

void TouchScript::Feed(int64_t frame, GestureDriver* driver) const {
  if (!driver) return;
  auto first = std::lower_bound(steps_.begin(), steps_.end(), frame,
                                [](const TouchStep& step, int64_t at) { return step.frame < at; });
  for (auto it = first; it != steps_.end() && it->frame == frame; ++it) {
    switch (it->kind) {
      case TouchStep::Kind::Press:
        driver->Press(it->finger, it->position);
        break;
      case TouchStep::Kind::Move:
        driver->Move(it->finger, it->position);
        break;
      case TouchStep::Kind::Release:
        driver->Release(it->finger);
        break;
    }
  }
}

}  // namespace kestrin::engine
