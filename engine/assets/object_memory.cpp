#include "engine/assets/object_memory.h"

#include "engine/assets/bundle_assets.h"

namespace kestrin::engine {

namespace {
constexpr uint64_t kRecordSize = 256;
}

uint64_t RuntimeMemorySize(const Object& object) {
  if (auto* texture = dynamic_cast<const Texture2D*>(&object))
    return static_cast<uint64_t>(texture->width()) * static_cast<uint64_t>(texture->height()) * 4;
  if (auto* clip = dynamic_cast<const AudioClip*>(&object))
    return clip->samples() * static_cast<uint64_t>(clip->channels() > 0 ? clip->channels() : 1) * 2;
  if (auto* text = dynamic_cast<const TextAsset*>(&object)) return text->bytes().size() + kRecordSize;
  return kRecordSize;
}

}  // namespace kestrin::engine
