#pragma once
// Loading a scene file (the boot scene): every object is built, every reference
// resolved, and only then are the objects activated, roots in listed order, each
// object's components in listed order, depth first.

#include <filesystem>
#include <string>

namespace kestrin::engine {

class Engine;
class Scene;

// Throws DataError naming the file, the place and the reason; a failed load leaves no
// objects behind. Applies the file's "application" settings (version) to the engine.
Scene& LoadSceneFile(Engine& engine, const std::filesystem::path& file, const std::string& shownName);

}  // namespace kestrin::engine
