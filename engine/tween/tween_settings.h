#pragma once
// Settings of the tween library.

namespace kestrin::engine {

struct TweenSettings {
  // A tween whose target was destroyed is dropped instead of failing.
  bool safeMode = false;
};

}  // namespace kestrin::engine
