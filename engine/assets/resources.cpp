#include "engine/assets/resources.h"

#include "engine/assets/bundle_assets.h"
#include "engine/assets/object_tree.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/files.h"

namespace kestrin::engine {

Resources::Resources(World& world, std::filesystem::path folder) : world_(world), folder_(std::move(folder)) {}

Resources::~Resources() = default;

Object* Resources::Find(const std::string& path) const {
  if (auto it = assets_.find(path); it != assets_.end()) return it->second.get();
  if (auto it = templates_.find(path); it != templates_.end()) return it->second.get();
  return nullptr;
}

Object* Resources::Load(std::string_view path, const TypeInfo& type) {
  std::string key(path);
  Object* found = Find(key);
  if (!found) {
    // Only plain relative paths name a resource; anything else never leaves the folder.
    if (key.empty() || key.front() == '/' || key.find("..") != std::string::npos || key.find('\\') != std::string::npos)
      return nullptr;
    std::filesystem::path file = folder_ / (key + ".json");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
      found = LoadText(key);
      if (!found) return nullptr;
      return found->Type().Is(type) ? found : nullptr;
    }
    std::string shown = "resources/" + key + ".json";
    // A resource that refers to itself, directly or through others, would load forever.
    loading_.insert(key);
    struct Unmark {
      std::set<std::string>& loading;
      const std::string& key;
      ~Unmark() { loading.erase(key); }
    } unmark{loading_, key};
    try {
      nlohmann::json document = ParseJsonFile(file, shown);
      ReadContext context(shown);
      context.resources = [this, &context](std::string_view p, const TypeInfo& t) {
        if (loading_.contains(std::string(p))) context.Fail("'" + std::string(p) + "' refers back to itself");
        return Load(p, t);
      };
      if (document.is_object() && document.contains("template")) {
        for (auto& [member, value] : document.items())
          if (member != "template") context.Fail("unknown member \"" + member + "\"");
        ReadContext::Scope scope(context, "template");
        ObjectTreeReader reader(world_, context);
        std::unique_ptr<GameObject> root = reader.ReadDetached(document.at("template"));
        context.RunDeferred();
        found = root.get();
        templates_[key] = std::move(root);
      } else if (document.is_object() && document.contains("type")) {
        std::unique_ptr<DataAsset> asset = ReadDataAsset(document, context);
        size_t slash = key.rfind('/');
        asset->SetName(slash == std::string::npos ? key : key.substr(slash + 1));
        found = asset.get();
        assets_[key] = std::move(asset);
      } else {
        context.Fail("neither a template nor a data asset");
      }
    } catch (const DataError& e) {
      EngineLog::Error(e.what());
      return nullptr;
    }
  }
  return found->Type().Is(type) ? found : nullptr;
}

Object* Resources::LoadText(const std::string& key) {
  std::filesystem::path file = folder_ / (key + ".txt");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
  std::optional<std::string> bytes = files::ReadFile(file);
  if (!bytes) {
    EngineLog::Error("resources/" + key + ".txt: cannot be read");
    return nullptr;
  }
  size_t slash = key.rfind('/');
  auto asset = std::make_unique<TextAsset>(slash == std::string::npos ? key : key.substr(slash + 1), std::move(*bytes));
  Object* found = asset.get();
  assets_[key] = std::move(asset);
  return found;
}

void Resources::Add(std::string path, std::unique_ptr<DataAsset> asset) { assets_[std::move(path)] = std::move(asset); }

void Resources::AddTemplate(std::string path, std::unique_ptr<GameObject> root) {
  templates_[std::move(path)] = std::move(root);
}

}  // namespace kestrin::engine
