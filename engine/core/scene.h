#pragma once
// A scene: a named set of root objects. Objects run their hooks only once their scene
// has been activated; loading builds the whole tree first and then activates it.

#include <memory>
#include <string>
#include <vector>

namespace kestrin::engine {

class GameObject;
class World;

class Scene {
 public:
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  // True once the scene's objects are active; false while it is being built.
  bool isLoaded() const { return activated_; }
  std::vector<GameObject*> GetRootGameObjects() const;
  size_t rootCount() const { return roots_.size(); }

 private:
  friend class World;
  friend class GameObject;
  explicit Scene(std::string name) : name_(std::move(name)) {}

  std::string name_;
  bool activated_ = false;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace kestrin::engine
