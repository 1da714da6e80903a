#pragma once
// The editor resource mode's source of assets: the game folder's source files, read
// straight from "<game folder>/<abPath>/<assetName><extension>" (abPath starts with
// "Assets"), with no bundle involved. The kinds follow the file extensions of
// engine/assets/source_assets.h; a type name chooses the extensions looked for:
//
//   "Scene" .scene   "GameObject" .prefab   "Sprite" "Texture" "Texture2D" .png
//   "JsonAsset" .json   "TextAsset" .txt .bytes .json .lua ...   "Sound" "AudioClip" .wav .ogg
//   "Font" .ttf .otf   anything else: any extension
//
// Assets are built once per key and kept until released. Main thread only.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace kestrin::engine {
class Engine;
class Scene;
}  // namespace kestrin::engine

namespace kestrin::runtime {

class EditorAssets {
 public:
  // A load begun at once whose answer waits for a later frame step.
  struct Request {
    bool done = false;
    engine::Ref<engine::Object> asset;
    engine::Scene* scene = nullptr;
  };

  explicit EditorAssets(engine::Engine& engine) : engine_(engine) {}
  ~EditorAssets();
  EditorAssets(const EditorAssets&) = delete;
  EditorAssets& operator=(const EditorAssets&) = delete;

  // The first extension looked for under `typeName` (".json" for "JsonAsset"); "" for a
  // type name that looks for any.
  static std::string GetAssetSuffix(const std::string& typeName);

  // The asset of the source file, kept under `key` until Release. Null, with an error
  // naming the file and the reason, when there is no such file or it cannot be read.
  engine::Object* Load(const std::string& key, const std::string& typeName, const std::string& abPath,
                       const std::string& assetName);
  // The same, answered at a later frame step.
  std::shared_ptr<Request> LoadAsync(const std::string& key, const std::string& typeName, const std::string& abPath,
                                     const std::string& assetName);
  // Builds the scene of "<abPath>/<sceneName>.scene" beside the loaded ones, active now.
  // Null, with an error, when it cannot.
  engine::Scene* LoadScene(const std::string& abPath, const std::string& sceneName);
  // The same, active from the start of a later frame; the request is done after that.
  std::shared_ptr<Request> LoadSceneAsync(const std::string& abPath, const std::string& sceneName);
  // Unloads the scene of that name that came from here, at the next continuation phase.
  void UnloadSceneAsync(const std::string& sceneName);
  // Destroys what Load kept under `key`.
  void Release(const std::string& key);

 private:
  engine::Scene* BuildScene(const std::string& abPath, const std::string& sceneName);
  std::optional<std::filesystem::path> FindSource(const std::string& typeName, const std::string& abPath,
                                                  const std::string& assetName) const;

  engine::Engine& engine_;
  std::map<std::string, std::vector<std::unique_ptr<engine::Object>>> kept_;
  std::vector<std::string> scenes_;
};

}  // namespace kestrin::runtime
