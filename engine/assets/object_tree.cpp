#include "engine/assets/object_tree.h"

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/io/files.h"

namespace kestrin::engine {
namespace {

struct DepthScope {
  int& depth;
  explicit DepthScope(int& d) : depth(++d) {}
  ~DepthScope() { --depth; }
};

template <class V>
V Member(const nlohmann::json& node, const char* key, V fallback, ReadContext& context) {
  if (!node.contains(key)) return fallback;
  ReadContext::Scope scope(context, key);
  V value = fallback;
  FieldCodec<V>::Read(value, node.at(key), context);
  return value;
}

const TypeInfo& FindType(const nlohmann::json& node, ReadContext& context) {
  if (!node.contains("type") || !node.at("type").is_string()) context.Fail("missing \"type\"");
  std::string name = node.at("type").get<std::string>();
  const TypeInfo* type = TypeRegistry::Global().FindFullName(name);
  if (!type) context.Fail("unknown type '" + name + "'");
  return *type;
}

// "; its fields: a, b" for the message of an unknown field, so that the writer of the
// file sees what to write instead; the base types' fields come first.
std::string FieldList(const TypeInfo& type) {
  std::vector<const TypeInfo*> chain;
  for (const TypeInfo* t = &type; t; t = t->Base()) chain.insert(chain.begin(), t);
  std::string names;
  for (const TypeInfo* t : chain)
    for (const FieldInfo& field : t->OwnFields()) names += (names.empty() ? "" : ", ") + field.name;
  return names.empty() ? "; it has no serialised fields" : "; its fields: " + names;
}

}  // namespace

void ReadFields(Object& object, const nlohmann::json& fields, ReadContext& context) {
  ReadContext::Scope scope(context, "fields");
  if (!fields.is_object()) context.Fail("expected an object of fields");
  for (auto& [key, value] : fields.items()) {
    ReadContext::Scope fieldScope(context, key);
    const FieldInfo* field = object.Type().FindField(key);
    if (!field) context.Fail("unknown field of " + object.Type().FullName() + FieldList(object.Type()));
    field->read(object, value, context);
  }
}

void ObjectTreeReader::ReadComponent(GameObject& object, const nlohmann::json& node) {
  if (!node.is_object()) context_.Fail("expected a component object");
  const TypeInfo& type = FindType(node, context_);
  if (!type.Is(Component::StaticType())) context_.Fail("'" + type.FullName() + "' is not a component type");
  if (!type.CanCreate()) context_.Fail("'" + type.FullName() + "' cannot be created");
  Component* component = nullptr;
  if (&type == &Transform::StaticType())
    component = object.transform();
  else
    component = object.AddComponent(type);
  if (node.contains("id")) {
    ReadContext::Scope scope(context_, "id");
    if (!node.at("id").is_string()) context_.Fail("expected a string");
    context_.Declare(node.at("id").get<std::string>(), component);
  }
  if (auto* behaviour = dynamic_cast<Behaviour*>(component))
    behaviour->SetEnabled(Member<bool>(node, "enabled", true, context_));
  if (node.contains("fields")) ReadFields(*component, node.at("fields"), context_);
  for (auto& [key, value] : node.items())
    if (key != "type" && key != "id" && key != "enabled" && key != "fields") {
      ReadContext::Scope scope(context_, key);
      context_.Fail("unknown member of a component");
    }
}

void ObjectTreeReader::Fill(GameObject& object, const nlohmann::json& node) {
  if (node.contains("id")) {
    ReadContext::Scope scope(context_, "id");
    if (!node.at("id").is_string()) context_.Fail("expected a string");
    context_.Declare(node.at("id").get<std::string>(), &object);
  }
  object.SetLayer(Member<int>(node, "layer", 0, context_));
  object.SetTag(Member<std::string>(node, "tag", "Untagged", context_));
  if (node.contains("components")) {
    ReadContext::Scope scope(context_, "components");
    const auto& components = node.at("components");
    if (!components.is_array()) context_.Fail("expected an array");
    for (size_t i = 0; i < components.size(); ++i) {
      ReadContext::Scope item(context_, "[" + std::to_string(i) + "]");
      ReadComponent(object, components[i]);
    }
  }
  if (node.contains("children")) {
    ReadContext::Scope scope(context_, "children");
    const auto& children = node.at("children");
    if (!children.is_array()) context_.Fail("expected an array");
    for (size_t i = 0; i < children.size(); ++i) {
      ReadContext::Scope item(context_, "[" + std::to_string(i) + "]");
      Read(children[i], &object, nullptr);
    }
  }
  for (auto& [key, value] : node.items())
    if (key != "name" && key != "id" && key != "active" && key != "layer" && key != "tag" && key != "components" &&
        key != "children") {
      ReadContext::Scope scope(context_, key);
      context_.Fail("unknown member of an object");
    }
}

GameObject* ObjectTreeReader::Read(const nlohmann::json& node, GameObject* parent, Scene* scene) {
  DepthScope depth(depth_);
  if (depth_ > kMaxDepth) {
    // The whole place would repeat "children[i]." a thousand times over.
    constexpr size_t kShownSegments = 6;  // three levels at either end
    ReadContext::FailAt(context_.Source(), context_.AbridgedPlace(kShownSegments, kShownSegments),
                        "an object at depth " + std::to_string(depth_) + ", objects nested deeper than " +
                            std::to_string(kMaxDepth) + " levels");
  }
  if (!node.is_object()) context_.Fail("expected an object");
  std::string name = Member<std::string>(node, "name", "GameObject", context_);
  bool active = Member<bool>(node, "active", true, context_);
  GameObject* object = world_.CreateObject(name, parent, scene);
  // Built inactive, so that no hook runs before the object's own data is in place.
  object->SetActive(false);
  Fill(*object, node);
  object->SetActive(active);
  return object;
}

void ObjectTreeReader::ReadSceneObjects(const nlohmann::json& objects, Scene& scene) {
  ReadContext::Scope scope(context_, "objects");
  for (size_t i = 0; i < objects.size(); ++i) {
    ReadContext::Scope item(context_, "[" + std::to_string(i) + "]");
    Read(objects[i], nullptr, &scene);
  }
  context_.RunDeferred();
}

std::unique_ptr<GameObject> ObjectTreeReader::ReadDetached(const nlohmann::json& node) {
  DepthScope depth(depth_);
  if (!node.is_object()) context_.Fail("expected an object");
  std::string name = Member<std::string>(node, "name", "GameObject", context_);
  std::unique_ptr<GameObject> object = world_.CreateDetached(name);
  object->SetActive(Member<bool>(node, "active", true, context_));
  Fill(*object, node);
  return object;
}

nlohmann::json ParseJson(std::string_view text, const std::string& shownName) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    throw DataError(shownName + ": bad JSON at byte " + std::to_string(e.byte) + ": " + e.what());
  } catch (const nlohmann::json::exception& e) {  // a number beyond a double's range
    throw DataError(shownName + ": bad JSON: " + e.what());
  }
}

nlohmann::json ParseJsonFile(const std::filesystem::path& file, const std::string& shownName) {
  std::optional<std::string> bytes = files::ReadFile(file);
  if (!bytes) throw DataError(shownName + ": cannot be read");
  return ParseJson(*bytes, shownName);
}

std::unique_ptr<DataAsset> ReadDataAsset(const nlohmann::json& document, ReadContext& context) {
  for (auto& [key, value] : document.items())
    if (key != "type" && key != "fields") context.Fail("unknown member \"" + key + "\"");
  const TypeInfo& type = FindType(document, context);
  if (!type.Is(DataAsset::StaticType()) || !type.CanCreate())
    context.Fail("'" + type.FullName() + "' is not a data asset type");
  std::unique_ptr<Object> created = type.Create();
  std::unique_ptr<DataAsset> asset(static_cast<DataAsset*>(created.release()));
  if (document.contains("fields")) ReadFields(*asset, document.at("fields"), context);
  asset->OnAfterRead(context);
  context.RunDeferred();
  return asset;
}

}  // namespace kestrin::engine
