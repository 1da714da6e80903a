#include "engine/assets/scene_file.h"

#include <optional>

#include "engine/assets/object_tree.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"

namespace kestrin::engine {

Scene& LoadSceneFile(Engine& engine, const std::filesystem::path& file, const std::string& shownName) {
  nlohmann::json document = ParseJsonFile(file, shownName);
  ReadContext context(shownName);
  if (!document.is_object()) context.Fail("expected a JSON object");
  if (!document.contains("objects") || !document.at("objects").is_array()) context.Fail("missing \"objects\" array");
  for (auto& [key, value] : document.items())
    if (key != "objects" && key != "application") context.Fail("unknown member \"" + key + "\"");

  World& world = engine.world();
  Scene& scene = world.CreateScene(file.stem().string());
  context.resources = [&engine](std::string_view path, const TypeInfo& type) {
    return engine.resources().Load(path, type);
  };
  // Settings are read with the objects but applied only once the whole file proved good.
  std::optional<std::string> version;
  try {
    if (document.contains("application")) {
      ReadContext::Scope scope(context, "application");
      const auto& app = document.at("application");
      if (!app.is_object()) context.Fail("expected an object");
      for (auto& [key, value] : app.items())
        if (key != "version") {
          ReadContext::Scope member(context, key);
          context.Fail("unknown member of \"application\"");
        }
      if (app.contains("version")) {
        ReadContext::Scope versionScope(context, "version");
        if (!app.at("version").is_string()) context.Fail("expected a string");
        version = app.at("version").get<std::string>();
      }
    }
    ObjectTreeReader(world, context).ReadSceneObjects(document.at("objects"), scene);
  } catch (...) {
    world.UnloadScene(scene);
    throw;
  }
  if (version) engine.application().SetVersion(*version);
  world.SetActiveScene(scene);
  world.ActivateScene(scene);
  return scene;
}

}  // namespace kestrin::engine
