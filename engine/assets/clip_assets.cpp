#include "engine/assets/clip_assets.h"

namespace kestrin::engine {

const TypeInfo& AnimationClip::StaticType() {
  static const TypeInfo type = TypeInfo::Make<AnimationClip>("Engine.AnimationClip");
  return type;
}

const TypeInfo& Mesh::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Mesh>("Engine.Mesh");
  return type;
}

}  // namespace kestrin::engine
