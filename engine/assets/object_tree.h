#pragma once
// Reads the JSON form of object trees, scenes and data assets.
//
// An object:
//   { "name": "Root", "id": "root", "active": true, "layer": 0, "tag": "Untagged",
//     "components": [ { "type": "Kestrin.Runtime.Root", "id": "root-c", "enabled": true,
//                       "fields": { "m_Name": "x", "m_Target": {"ref": "root"} } } ],
//     "children": [ ... ] }
// Every member but "name" may be left out. A component of type "Engine.Transform" or
// "Engine.RectTransform" sets the object's transform instead of adding one.
//
// A scene file:   { "objects": [ object, ... ], "application": { "version": "1.0.0" } }
// A template:     { "template": object }
// A data asset:   { "type": "Kestrin.Runtime.AesPassward", "fields": { ... } }
//
// Every failure throws DataError naming the file, the place and the reason.

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/assets/data_asset.h"
#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"

namespace kestrin::engine {

class Scene;
class World;

class ObjectTreeReader {
 public:
  // Deeper trees are refused: the reader and the hierarchy walks recurse per level.
  static constexpr int kMaxDepth = 1000;

  ObjectTreeReader(World& world, ReadContext& context) : world_(world), context_(context) {}

  // Builds the object under `parent` or at the root of `scene`; hooks run only when the
  // place is active. References resolve in ReadContext::RunDeferred.
  GameObject* Read(const nlohmann::json& node, GameObject* parent, Scene* scene);
  // Builds every object of a scene document's "objects" array at the root of `scene`,
  // then resolves the references. REQUIRES: `objects` is an array.
  void ReadSceneObjects(const nlohmann::json& objects, Scene& scene);
  // Builds a template tree that belongs to no scene.
  std::unique_ptr<GameObject> ReadDetached(const nlohmann::json& node);

 private:
  void Fill(GameObject& object, const nlohmann::json& node);
  void ReadComponent(GameObject& object, const nlohmann::json& node);

  World& world_;
  ReadContext& context_;
  int depth_ = 0;  // of the object being read; a root is 1
};

// Reads the fields of an object from a JSON object of field names to values.
void ReadFields(Object& object, const nlohmann::json& fields, ReadContext& context);

// Parses JSON text; DataError "<shownName>: bad JSON at byte <n>: <reason>" when it does not parse.
nlohmann::json ParseJson(std::string_view text, const std::string& shownName);
// Parses a JSON file; DataError for an unreadable file or bad JSON.
nlohmann::json ParseJsonFile(const std::filesystem::path& file, const std::string& shownName);

// Builds a data asset of the document's type. REQUIRES: the document is a data asset.
std::unique_ptr<DataAsset> ReadDataAsset(const nlohmann::json& document, ReadContext& context);

}  // namespace kestrin::engine
