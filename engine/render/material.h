#pragma once
// Materials: a shader's name and its named float and colour values. Property names map
// to process-wide ids once (PropertyToID), so per-frame writes compare integers.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/lua/fwd.h"

namespace kestrin::engine {

class Material final : public Object {
  KESTRIN_OBJECT(Material, Object)

 public:
  explicit Material(std::string name = "Default UI Material", std::string shader = "UI/Default")
      : name_(std::move(name)), shader_(std::move(shader)) {}
  // A copy of `source`'s shader and values under a new name.
  static std::unique_ptr<Material> CopyOf(const Material& source, std::string name);

  // The same name gives the same id for the whole process.
  static int PropertyToID(std::string_view name);

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& shader() const { return shader_; }

  void SetFloat(int id, float value) {
    floats_[id] = value;
    ++writes_;
  }
  void SetFloat(std::string_view name, float value) { SetFloat(PropertyToID(name), value); }
  // 0 for a value never set.
  float GetFloat(int id) const;
  float GetFloat(std::string_view name) const { return GetFloat(PropertyToID(name)); }
  void SetColor(int id, Color value) {
    colors_[id] = value;
    ++writes_;
  }
  void SetColor(std::string_view name, Color value) { SetColor(PropertyToID(name), value); }
  // Transparent black for a value never set.
  Color GetColor(int id) const;
  Color GetColor(std::string_view name) const { return GetColor(PropertyToID(name)); }
  bool HasProperty(int id) const { return floats_.contains(id) || colors_.contains(id); }
  // How many values were written, for tests that count per-frame work.
  size_t writes() const { return writes_; }

 private:
  std::string name_;
  std::string shader_;
  std::unordered_map<int, float> floats_;
  std::unordered_map<int, Color> colors_;
  size_t writes_ = 0;
};

// Binds Engine.Material.
void BindMaterial(lua::State& lua);

}  // namespace kestrin::engine
