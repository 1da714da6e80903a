#pragma once
// Animation clips and meshes as assets: records of what the file holds (headless, nothing
// plays or draws them).

#include <cstdint>
#include <string>

#include "engine/assets/data_asset.h"

namespace kestrin::engine {

class AnimationClip final : public DataAsset {
  KESTRIN_OBJECT(AnimationClip, DataAsset)

 public:
  explicit AnimationClip(std::string name = "", float length = 0) : length(length) { SetName(std::move(name)); }
  float length;
};

class Mesh final : public DataAsset {
  KESTRIN_OBJECT(Mesh, DataAsset)

 public:
  explicit Mesh(std::string name = "", int vertexCount = 0) : vertexCount(vertexCount) { SetName(std::move(name)); }
  int vertexCount;
};

}  // namespace kestrin::engine
