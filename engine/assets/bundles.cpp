#include "engine/assets/bundles.h"

#include <algorithm>

#include "engine/assets/bundle_file_cache.h"
#include "engine/assets/bundle_jobs.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/io/folders.h"

namespace kestrin::engine {

namespace {
constexpr std::string_view kBuiltInMarker = "!assets/";
}  // namespace

Bundles::Bundles(Engine& engine) : engine_(engine), files_(std::make_shared<BundleFileCache>()) {}

Bundles::~Bundles() { UnloadAllAssetBundles(); }

std::filesystem::path Bundles::ResolveFile(std::string_view path) const {
  std::string prefix = engine_.folders().DataPath() + std::string(kBuiltInMarker);
  if (path.substr(0, prefix.size()) == prefix) return engine_.folders().builtIn() / path.substr(prefix.size());
  return std::filesystem::path(path);
}

AssetBundle* Bundles::Adopt(detail::Opened opened) {
  if (!opened.reader) {
    EngineLog::Error(opened.error);
    return nullptr;
  }
  const std::string& shown = opened.reader->shownName();
  if (Find(opened.index.name)) {
    EngineLog::Error(shown + ": a bundle named '" + opened.index.name + "' is open already");
    return nullptr;
  }
  open_.push_back(std::unique_ptr<AssetBundle>(
      new AssetBundle(engine_, *this, shown, std::move(opened.reader), std::move(opened.index))));
  return open_.back().get();
}

AssetBundle* Bundles::LoadFromFile(std::string_view path) {
  std::filesystem::path file = ResolveFile(path);
  return Adopt(files_->Open(file, file.generic_string()));
}

std::shared_ptr<BundleRequest> Bundles::LoadFromFileAsync(std::string_view path) {
  if (path.empty()) return nullptr;
  auto request = std::shared_ptr<BundleRequest>(new BundleRequest(*this, std::string(path)));
  std::filesystem::path file = ResolveFile(path);
  request->job_ = std::make_shared<detail::OpenJob>(
      [files = files_, file, shown = file.generic_string()] { return files->Open(file, shown); });
  Engine& engine = engine_;
  engine.threadPool().Submit([&engine, request] {
    request->job_->Run();
    engine.Post([request] { request->Finish(); });
  });
  return request;
}

AssetBundle* Bundles::Find(std::string_view name) const {
  for (const auto& bundle : open_)
    if (bundle->name() == name) return bundle.get();
  return nullptr;
}

std::vector<AssetBundle*> Bundles::GetAllLoadedAssetBundles() const {
  std::vector<AssetBundle*> bundles;
  for (const auto& bundle : open_) bundles.push_back(bundle.get());
  return bundles;
}

void Bundles::Close(AssetBundle& bundle) {
  auto it = std::find_if(open_.begin(), open_.end(), [&](const auto& b) { return b.get() == &bundle; });
  if (it == open_.end()) return;
  std::unique_ptr<AssetBundle> closing = std::move(*it);
  open_.erase(it);
}

void Bundles::UnloadAllAssetBundles() {
  while (!open_.empty()) Close(*open_.back());
}

// ---- BundleRequest -------------------------------------------------------------------

void BundleRequest::Finish() {
  if (done_) return;
  done_ = true;
  bundle_ = bundles_.Adopt(job_->Take());
}

AssetBundle* BundleRequest::assetBundle() {
  Finish();
  return bundle_.Get();
}

// ---- scenes --------------------------------------------------------------------------

AssetBundle* Bundles::FindScene(std::string_view sceneName, const BundleAssetEntry** entry) const {
  for (const auto& bundle : open_) {
    const BundleAssetEntry* found = bundle->index().Find(sceneName);
    if (found && found->kind == AssetKind::Scene) {
      *entry = found;
      return bundle.get();
    }
  }
  return nullptr;
}

Scene* Bundles::FinishSceneLoad(const std::string& shown, PreparedAsset&& prepared) {
  try {
    Scene& scene = BuildScene(engine_, prepared, shown);
    loadedScenes_.push_back(scene.name());
    return &scene;
  } catch (const DataError& e) {
    EngineLog::Error(e.what());
    return nullptr;
  }
}

Scene* Bundles::LoadScene(std::string_view sceneName) {
  const BundleAssetEntry* entry = nullptr;
  AssetBundle* bundle = FindScene(sceneName, &entry);
  if (!bundle) {
    EngineLog::Error("no open bundle holds the scene '" + std::string(sceneName) + "'");
    return nullptr;
  }
  std::string shown = bundle->Shown(*entry);
  detail::Prepared prepared = detail::PrepareFromArchive(*bundle->reader_, *entry, shown);
  if (!prepared.asset) {
    EngineLog::Error(prepared.error);
    return nullptr;
  }
  Scene* scene = FinishSceneLoad(shown, std::move(*prepared.asset));
  if (scene) engine_.world().ActivateScene(*scene);
  return scene;
}

std::shared_ptr<SceneRequest> Bundles::LoadSceneAsync(std::string_view sceneName) {
  const BundleAssetEntry* entry = nullptr;
  AssetBundle* bundle = FindScene(sceneName, &entry);
  if (!bundle) {
    EngineLog::Error("no open bundle holds the scene '" + std::string(sceneName) + "'");
    return nullptr;
  }
  auto request = std::shared_ptr<SceneRequest>(new SceneRequest());
  std::string shown = bundle->Shown(*entry);
  request->job_ = std::make_shared<detail::PrepareJob>(
      [reader = bundle->reader_, copy = *entry, shown] { return detail::PrepareFromArchive(*reader, copy, shown); });
  Engine& engine = engine_;
  engine.threadPool().Submit([this, &engine, request, shown] {
    request->job_->Run();
    engine.Post([this, &engine, request, shown] {
      detail::Prepared prepared = request->job_->Take();
      Scene* scene = nullptr;
      if (!prepared.asset)
        EngineLog::Error(prepared.error);
      else
        scene = FinishSceneLoad(shown, std::move(*prepared.asset));
      if (!scene) {
        request->done_ = true;
        return;
      }
      // Active from the next frame start; the request reads as done after that.
      engine.QueueSceneActivation(*scene);
      engine.Post([&engine, request, scene] {
        std::vector<Scene*> scenes = engine.world().Scenes();
        if (std::find(scenes.begin(), scenes.end(), scene) != scenes.end()) request->scene_ = scene;
        request->done_ = true;
      });
    });
  });
  return request;
}

std::shared_ptr<SceneRequest> Bundles::UnloadSceneAsync(std::string_view sceneName) {
  auto known = std::find(loadedScenes_.begin(), loadedScenes_.end(), sceneName);
  if (known == loadedScenes_.end() || !engine_.world().FindScene(sceneName)) {
    EngineLog::Error("no loaded scene '" + std::string(sceneName) + "' came from a bundle");
    return nullptr;
  }
  loadedScenes_.erase(known);
  auto request = std::shared_ptr<SceneRequest>(new SceneRequest());
  engine_.Post([this, request, name = std::string(sceneName)] {
    if (Scene* scene = engine_.world().FindScene(name)) engine_.world().UnloadScene(*scene);
    request->done_ = true;
  });
  return request;
}

}  // namespace kestrin::engine
