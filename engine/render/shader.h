#pragma once
// The shaders the build and the loaded bundles supply, known by name. Headless a shader
// draws nothing: it is the name a material is made from.

#include <string>
#include <string_view>

namespace kestrin::engine {

class Shader {
 public:
  // Makes the shader `name` known to Find. Main thread only.
  static void Add(std::string name);
  static void Remove(std::string_view name);
  // Whether a shader of that name is known.
  static bool Exists(std::string_view name);
};

}  // namespace kestrin::engine
