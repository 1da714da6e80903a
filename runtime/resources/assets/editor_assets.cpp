#include "runtime/resources/assets/editor_assets.h"

#include <algorithm>
#include <set>

#include "engine/assets/asset_builder.h"
#include "engine/assets/bundle_assets.h"
#include "engine/assets/source_assets.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/io/files.h"
#include "engine/io/folders.h"
#include "runtime/core/log/log.h"

namespace kestrin::runtime {
namespace {

const std::vector<std::string>& Extensions(const std::string& typeName) {
  static const std::map<std::string, std::vector<std::string>> table = {
      {"Scene", {".scene"}},
      {"GameObject", {".prefab"}},
      {"Sprite", {".png"}},
      {"Texture", {".png"}},
      {"Texture2D", {".png"}},
      {"JsonAsset", {".json"}},
      {"TextAsset", {".txt", ".bytes", ".json", ".lua", ".csv", ".xml", ".yaml", ".html", ".htm", ".fnt"}},
      {"Sound", {".wav", ".ogg"}},
      {"AudioClip", {".wav", ".ogg"}},
      {"Font", {".ttf", ".otf"}},
  };
  static const std::vector<std::string> any;
  auto it = table.find(typeName);
  return it == table.end() ? any : it->second;
}

// Whether the relative path stays inside the game folder: not rooted, no ".." element.
bool StaysInside(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  if (path.empty() || path.front() == '/' || path.find(':') != std::string::npos) return false;
  for (size_t start = 0; start <= path.size();) {
    size_t end = std::min(path.find('/', start), path.size());
    if (path.compare(start, end - start, "..") == 0 && end - start == 2) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

EditorAssets::~EditorAssets() = default;

std::string EditorAssets::GetAssetSuffix(const std::string& typeName) {
  const std::vector<std::string>& extensions = Extensions(typeName);
  return extensions.empty() ? "" : extensions.front();
}

std::optional<std::filesystem::path> EditorAssets::FindSource(const std::string& typeName, const std::string& abPath,
                                                              const std::string& assetName) const {
  if (!StaysInside(abPath + "/" + assetName)) {
    Log::Error("资源路径无效：" + abPath + "/" + assetName);
    return std::nullopt;
  }
  std::filesystem::path folder = engine_.folders().gameFolder() / abPath;
  const std::vector<std::string>& extensions = Extensions(typeName);
  std::set<std::filesystem::path> matches;
  std::error_code ec;
  for (const auto& item : std::filesystem::directory_iterator(folder, ec)) {
    std::string fileName = item.path().filename().string();
    if (!item.is_regular_file(ec) || engine::SourceAssetName(fileName) != assetName) continue;
    std::string extension = item.path().extension().string();
    if (extensions.empty() || std::find(extensions.begin(), extensions.end(), extension) != extensions.end())
      matches.insert(item.path());
  }
  if (matches.empty()) return std::nullopt;
  return *matches.begin();
}

engine::Object* EditorAssets::Load(const std::string& key, const std::string& typeName, const std::string& abPath,
                                   const std::string& assetName) {
  if (auto it = kept_.find(key); it != kept_.end()) return it->second.back().get();
  std::optional<std::filesystem::path> file = FindSource(typeName, abPath, assetName);
  if (!file) return nullptr;
  std::string shown = engine::files::ToGenericString(*file);
  try {
    std::optional<std::string> bytes = engine::files::ReadFile(*file);
    if (!bytes) throw engine::DataError(shown + ": cannot be read");
    engine::BundleAssetEntry entry = engine::DescribeSourceAsset(file->filename().string(), *bytes, shown);
    if (entry.kind == engine::AssetKind::Scene) return nullptr;
    std::vector<std::unique_ptr<engine::Object>> objects;
    objects.push_back(engine::BuildAsset(engine_, engine::PrepareAsset(entry, std::move(*bytes), shown), shown));
    if (typeName == "Sprite")
      if (auto* texture = dynamic_cast<engine::Texture2D*>(objects.back().get()))
        objects.push_back(std::make_unique<engine::Sprite>(*texture));
    engine::Object* asset = objects.back().get();
    kept_[key] = std::move(objects);
    return asset;
  } catch (const engine::DataError& e) {
    Log::Error(e.what());
    return nullptr;
  }
}

std::shared_ptr<EditorAssets::Request> EditorAssets::LoadAsync(const std::string& key, const std::string& typeName,
                                                               const std::string& abPath,
                                                               const std::string& assetName) {
  auto request = std::make_shared<Request>();
  request->asset = Load(key, typeName, abPath, assetName);
  engine_.Post([request] { request->done = true; });
  return request;
}

engine::Scene* EditorAssets::BuildScene(const std::string& abPath, const std::string& sceneName) {
  std::optional<std::filesystem::path> file = FindSource("Scene", abPath, sceneName);
  if (!file) {
    Log::Error("场景文件不存在：" + abPath + "/" + sceneName);
    return nullptr;
  }
  std::string shown = engine::files::ToGenericString(*file);
  try {
    std::optional<std::string> bytes = engine::files::ReadFile(*file);
    if (!bytes) throw engine::DataError(shown + ": cannot be read");
    engine::BundleAssetEntry entry = engine::DescribeSourceAsset(file->filename().string(), *bytes, shown);
    engine::Scene& scene = engine::BuildScene(engine_, engine::PrepareAsset(entry, std::move(*bytes), shown), shown);
    scenes_.push_back(scene.name());
    return &scene;
  } catch (const engine::DataError& e) {
    Log::Error(e.what());
    return nullptr;
  }
}

std::shared_ptr<EditorAssets::Request> EditorAssets::LoadSceneAsync(const std::string& abPath,
                                                                    const std::string& sceneName) {
  auto request = std::make_shared<Request>();
  engine::Scene* scene = BuildScene(abPath, sceneName);
  if (!scene) {
    engine_.Post([request] { request->done = true; });
    return request;
  }
  // Active from the next frame start; done after that, as a bundle scene's load.
  engine_.QueueSceneActivation(*scene);
  engine::Engine& engine = engine_;
  engine_.Post([&engine, request, scene] {
    engine.Post([&engine, request, scene] {
      std::vector<engine::Scene*> scenes = engine.world().Scenes();
      if (std::find(scenes.begin(), scenes.end(), scene) != scenes.end()) request->scene = scene;
      request->done = true;
    });
  });
  return request;
}

engine::Scene* EditorAssets::LoadScene(const std::string& abPath, const std::string& sceneName) {
  engine::Scene* scene = BuildScene(abPath, sceneName);
  if (scene) engine_.world().ActivateScene(*scene);
  return scene;
}

void EditorAssets::UnloadSceneAsync(const std::string& sceneName) {
  auto known = std::find(scenes_.begin(), scenes_.end(), sceneName);
  if (known == scenes_.end()) return;
  scenes_.erase(known);
  engine::Engine& engine = engine_;
  engine_.Post([&engine, sceneName] {
    if (engine::Scene* scene = engine.world().FindScene(sceneName)) engine.world().UnloadScene(*scene);
  });
}

void EditorAssets::Release(const std::string& key) { kept_.erase(key); }

}  // namespace kestrin::runtime
