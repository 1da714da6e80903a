#include "engine/assets/asset_bundle.h"

#include "engine/assets/bundle_assets.h"
#include "engine/assets/bundle_jobs.h"
#include "engine/assets/bundle_manifest.h"
#include "engine/assets/bundles.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"

namespace kestrin::engine {

namespace detail {

Prepared PrepareFromArchive(const ZipReader& reader, const BundleAssetEntry& entry, const std::string& shown) {
  try {
    return Prepared{PrepareAsset(entry, reader.Read(entry.entry), shown), {}};
  } catch (const DataError& e) {
    return Prepared{std::nullopt, e.what()};
  } catch (const std::bad_alloc&) {
    return Prepared{std::nullopt, shown + ": too large to load"};
  }
}

}  // namespace detail

namespace {

// Whether an asset of the kind can answer a load for `type`, known before it is built, so
// that a load of another type reads nothing. A data asset's own type is known only once
// built.
bool CanAnswer(AssetKind kind, const TypeInfo& type) {
  auto fixed = [&type](const TypeInfo& own) { return own.Is(type); };
  switch (kind) {
    case AssetKind::Text:
      return fixed(TextAsset::StaticType());
    case AssetKind::Template:
      return fixed(GameObject::StaticType());
    case AssetKind::Data: {
      if (fixed(DataAsset::StaticType())) return true;
      // Some data asset type, but none of the engine's own kinds.
      for (const TypeInfo* own : {&TextAsset::StaticType(), &Texture2D::StaticType(), &Sprite::StaticType(),
                                  &AudioClip::StaticType(), &Font::StaticType(), &AssetBundleManifest::StaticType()})
        if (&type == own) return false;
      return type.Is(DataAsset::StaticType());
    }
    case AssetKind::Texture:
      return fixed(Texture2D::StaticType()) || fixed(Sprite::StaticType());
    case AssetKind::Audio:
      return fixed(AudioClip::StaticType());
    case AssetKind::Font:
      return fixed(Font::StaticType());
    case AssetKind::Manifest:
      return fixed(AssetBundleManifest::StaticType());
    case AssetKind::Scene:
      break;
  }
  return false;
}

}  // namespace

const TypeInfo& AssetBundle::StaticType() {
  static const TypeInfo type = TypeInfo::Make<AssetBundle>("Engine.AssetBundle");
  return type;
}

AssetBundle::AssetBundle(Engine& engine, Bundles& bundles, std::string file, std::shared_ptr<ZipReader> reader,
                         BundleIndex index)
    : engine_(engine),
      bundles_(bundles),
      file_(std::move(file)),
      reader_(std::move(reader)),
      index_(std::move(index)) {}

AssetBundle::~AssetBundle() {
  // Sprites refer to their textures: they go first.
  sprites_.clear();
  loaded_.clear();
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> names;
  for (const auto& entry : index_.assets)
    if (entry.kind != AssetKind::Scene) names.push_back(entry.name);
  return names;
}

std::vector<std::string> AssetBundle::GetAllScenePaths() const {
  std::vector<std::string> names;
  for (const auto& entry : index_.assets)
    if (entry.kind == AssetKind::Scene) names.push_back(entry.name);
  return names;
}

std::string AssetBundle::Shown(const BundleAssetEntry& entry) const { return file_ + ": " + entry.entry; }

Object* AssetBundle::Cached(const BundleAssetEntry& entry) const {
  auto it = loaded_.find(entry.name);
  return it == loaded_.end() ? nullptr : it->second.get();
}

Object* AssetBundle::Adopt(PreparedAsset&& prepared) {
  const std::string name = prepared.entry.name;
  std::string shown = Shown(prepared.entry);
  try {
    std::unique_ptr<Object> object = BuildAsset(engine_, std::move(prepared), shown);
    Object* raw = object.get();
    loaded_.emplace(name, std::move(object));
    return raw;
  } catch (const DataError& e) {
    EngineLog::Error(e.what());
    return nullptr;
  }
}

Object* AssetBundle::Select(const BundleAssetEntry& entry, Object* main, const TypeInfo& type) {
  if (!main) return nullptr;
  if (main->Type().Is(type)) return main;
  if (entry.kind != AssetKind::Texture || !Sprite::StaticType().Is(type)) return nullptr;
  auto it = sprites_.find(entry.name);
  if (it == sprites_.end())
    it = sprites_.emplace(entry.name, std::make_unique<Sprite>(static_cast<Texture2D&>(*main))).first;
  return it->second.get();
}

Object* AssetBundle::LoadAsset(std::string_view assetName, const TypeInfo& type) {
  const BundleAssetEntry* entry = index_.Find(assetName);
  if (!entry || !CanAnswer(entry->kind, type)) return nullptr;
  Object* main = Cached(*entry);
  if (!main) {
    detail::Prepared prepared = detail::PrepareFromArchive(*reader_, *entry, Shown(*entry));
    if (!prepared.asset) {
      EngineLog::Error(prepared.error);
      return nullptr;
    }
    main = Adopt(std::move(*prepared.asset));
  }
  return Select(*entry, main, type);
}

std::shared_ptr<AssetRequest> AssetBundle::LoadAssetAsync(std::string_view assetName, const TypeInfo& type) {
  auto request = std::shared_ptr<AssetRequest>(new AssetRequest(*this, std::string(assetName), type));
  const BundleAssetEntry* entry = index_.Find(assetName);
  if (entry && CanAnswer(entry->kind, type) && !Cached(*entry)) {
    request->job_ = std::make_shared<detail::PrepareJob>([reader = reader_, copy = *entry, shown = Shown(*entry)] {
      return detail::PrepareFromArchive(*reader, copy, shown);
    });
    Engine& engine = engine_;
    engine.threadPool().Submit([&engine, request] {
      request->job_->Run();
      engine.Post([request] { request->Finish(); });
    });
  } else {
    // Nothing to read: the answer still waits for a frame step.
    engine_.Post([request] { request->Finish(); });
  }
  return request;
}

std::vector<Object*> AssetBundle::LoadAllAssets(const TypeInfo& type) {
  std::vector<Object*> assets;
  for (const auto& entry : index_.assets)
    if (Object* asset = CanAnswer(entry.kind, type) ? LoadAsset(entry.name, type) : nullptr) assets.push_back(asset);
  return assets;
}

void AssetBundle::UnloadAsset(std::string_view assetName) {
  // Sprites refer to their textures: they go first.
  if (auto it = sprites_.find(assetName); it != sprites_.end()) sprites_.erase(it);
  if (auto it = loaded_.find(assetName); it != loaded_.end()) loaded_.erase(it);
}

void AssetBundle::Unload() { bundles_.Release(*this); }

// ---- AssetRequest ------------------------------------------------------------------

AssetRequest::AssetRequest(AssetBundle& bundle, std::string name, const TypeInfo& type)
    : bundle_(&bundle), name_(std::move(name)), type_(type) {}

void AssetRequest::Finish() {
  if (done_) return;
  done_ = true;
  // Taken even when unused, so that a forced finish never leaves the worker's result behind.
  std::optional<detail::Prepared> prepared;
  if (job_) prepared = job_->Take();
  AssetBundle* bundle = bundle_.Get();
  if (!bundle) return;
  const BundleAssetEntry* entry = bundle->index_.Find(name_);
  if (!entry || !CanAnswer(entry->kind, type_)) return;
  Object* main = bundle->Cached(*entry);
  if (!main && prepared) {
    if (!prepared->asset) {
      EngineLog::Error(prepared->error);
      return;
    }
    main = bundle->Adopt(std::move(*prepared->asset));
  }
  asset_ = bundle->Select(*entry, main, type_);
}

Object* AssetRequest::asset() {
  Finish();
  return asset_.Get();
}

}  // namespace kestrin::engine
