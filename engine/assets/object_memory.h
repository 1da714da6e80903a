#pragma once
// What an engine object costs in memory at run time, as the profiler reports it: pixels
// for textures (four bytes each), samples for audio (two bytes per channel), the text of
// text assets, and a fixed record size for everything else.

#include <cstdint>

namespace kestrin::engine {

class Object;

uint64_t RuntimeMemorySize(const Object& object);

}  // namespace kestrin::engine
