/*
 * Stores a material's values in two maps keyed by property id, one for floats and one for colours.
 * Names become ids through one table shared by all materials, so an id taken from one material
 * works on another.
 */
#include "engine/render/material.h"

#include <mutex>

#include "engine/core/type_builder.h"
#include "engine/lua/binding.h"
#include "engine/lua/math_stack.h"

namespace kestrin::engine {

const TypeInfo& Material::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Material>("Engine.Material");
  return type;
}

std::unique_ptr<Material> Material::CopyOf(const Material& source, std::string name) {
  // Only the shader and the two maps are carried over; the copy's write count starts at 0.
  auto copy = std::make_unique<Material>(std::move(name), source.shader_);
  copy->floats_ = source.floats_;
  copy->colors_ = source.colors_;
  return copy;
}

int Material::PropertyToID(std::string_view name) {
  static std::mutex mutex;
  static std::unordered_map<std::string, int> ids;
  std::lock_guard lock(mutex);
  // Ids start at 1 and follow the order of first use: the first name gets 1, the second 2, and
  // asking for the first again still gives 1. The lock covers both lookup and insertion.
  auto [it, added] = ids.try_emplace(std::string(name), static_cast<int>(ids.size()) + 1);
  return it->second;
}

float Material::GetFloat(int id) const {
  // find, not operator[], since reading must not create an entry that HasProperty would then
  // report.
  auto it = floats_.find(id);
  return it != floats_.end() ? it->second : 0.f;
}

Color Material::GetColor(int id) const {
  auto it = colors_.find(id);
  return it != colors_.end() ? it->second : Color{0, 0, 0, 0};
}

void BindMaterial(lua::State& lua) {
  lua::Class<Material>(lua, "Engine.Material")
      .Property("name", &Material::name)
      .Property("shader", &Material::shader)
      .StaticMethod("PropertyToID", [](const std::string& name) { return Material::PropertyToID(name); })
      .Params({"name"})
      .Method("SetFloat", [](Material& m, const std::string& name, float v) { m.SetFloat(name, v); })
      .Params({"name", "value"})
      .Method("GetFloat", [](Material& m, const std::string& name) { return m.GetFloat(name); })
      .Params({"name"})
      .Method("SetColor", [](Material& m, const std::string& name, Color v) { m.SetColor(name, v); })
      .Params({"name", "value"})
      .Method("GetColor", [](Material& m, const std::string& name) { return m.GetColor(name); })
      .Params({"name"});
}

}  // namespace kestrin::engine
