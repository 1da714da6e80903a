#pragma once
// Recorded touch sequences: one step a line, "FRAME press|move FINGER X Y" or
// "FRAME release FINGER", screen pixels from the bottom left; blank lines and lines
// starting with "#" are skipped. Frames count from 1; the steps of a frame are fed, in
// their order in the file, to a gesture driver before that frame is stepped.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace kestrin::engine {

class GestureDriver;

struct TouchStep {
  enum class Kind { Press, Move, Release };
  int64_t frame = 1;
  Kind kind = Kind::Press;
  int finger = 0;
  Vec2 position{};
};

class TouchScript {
 public:
  static constexpr int64_t kMaxFrame = 2147483647;

  // Null with `error` set ("line 3: ...") for a malformed line.
  static std::optional<TouchScript> Parse(std::string_view text, std::string& error);

  const std::vector<TouchStep>& steps() const { return steps_; }
  int64_t lastFrame() const { return steps_.empty() ? 0 : steps_.back().frame; }
  // Feeds the steps of `frame`; a null driver takes nothing.
  void Feed(int64_t frame, GestureDriver* driver) const;

 private:
  std::vector<TouchStep> steps_;  // ordered by frame, file order within one
};

}  // namespace kestrin::engine
