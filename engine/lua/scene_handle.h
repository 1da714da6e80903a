#pragma once
// A scene as scripts hold it: by name, because the scene may be unloaded while a script
// still keeps the value, and a name never dangles.

#include <string>

namespace kestrin::engine {

class Scene;

struct SceneHandle {
  std::string name;

  // The loaded scene of that name, or null once it is gone.
  Scene* Find() const;
};

}  // namespace kestrin::engine
