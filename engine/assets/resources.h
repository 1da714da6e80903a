#pragma once
// Built-in resources: data assets and templates that ship inside the application,
// addressed by a path without extension ("Aes", "Splash/UISplash"). Each is the file
// "<game folder>/resources/<path>.json", read once and kept for the engine's life; a
// path with no such file but a "<path>.txt" is a text asset of that file's bytes.

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/assets/data_asset.h"
#include "engine/core/game_object.h"

namespace kestrin::engine {

class World;

class Resources {
 public:
  Resources(World& world, std::filesystem::path folder);
  ~Resources();

  // The resource at `path` when it exists and is of `type` (a template answers to
  // Engine.GameObject); null otherwise. A damaged file, or one that refers back to itself
  // through {"resource": ...}, is written to the engine's error log and answers null.
  Object* Load(std::string_view path, const TypeInfo& type);
  template <class T>
  T* Load(std::string_view path) {
    return static_cast<T*>(Load(path, T::StaticType()));
  }

  // Adds a resource by hand (tests, generated assets).
  void Add(std::string path, std::unique_ptr<DataAsset> asset);
  void AddTemplate(std::string path, std::unique_ptr<GameObject> root);

 private:
  Object* Find(const std::string& path) const;
  Object* LoadText(const std::string& key);

  World& world_;
  std::filesystem::path folder_;
  std::map<std::string, std::unique_ptr<DataAsset>> assets_;
  std::map<std::string, std::unique_ptr<GameObject>> templates_;
  std::set<std::string> loading_;  // paths being read at this moment
};

}  // namespace kestrin::engine
