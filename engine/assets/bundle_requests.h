#pragma once
// Requests of the asynchronous bundle operations (bundles.h, asset_bundle.h).
//
// How they complete: the slow part (reading the archive, decompressing, parsing JSON) runs
// on the engine's thread pool; the result is handed to the main thread through the
// engine's posted work (Engine::Post), and the request reads as done from that
// continuation phase on, never inside the call that started it. Reading a request's
// result before it is done finishes the work at once on the main thread (running it
// there when no worker has taken it yet). Completion therefore lands in the first frame
// step after the worker finished: a test that counts steps calls
// `threadPool().WaitIdle()` before stepping.
//
// Every member is for the main thread; a request must not outlive its engine.

#include <memory>
#include <string>

#include "engine/core/object.h"

namespace kestrin::engine {

class AssetBundle;
class Bundles;
class Scene;

namespace detail {
struct OpenJob;
struct PrepareJob;
}  // namespace detail

class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  AsyncOperation(const AsyncOperation&) = delete;
  AsyncOperation& operator=(const AsyncOperation&) = delete;

  bool isDone() const { return done_; }

 protected:
  AsyncOperation() = default;
  bool done_ = false;

 private:
  friend class Bundles;
  friend class AssetBundle;
};

// An asynchronous bundle open.
class BundleRequest final : public AsyncOperation {
 public:
  // The open bundle; null when the open failed (the error was logged) or the bundle has
  // been closed since. Finishes the open first when the request is not done yet.
  AssetBundle* assetBundle();

 private:
  friend class Bundles;
  BundleRequest(Bundles& bundles, std::string path) : bundles_(bundles), path_(std::move(path)) {}
  void Finish();

  Bundles& bundles_;
  std::string path_;
  std::shared_ptr<detail::OpenJob> job_;
  Ref<AssetBundle> bundle_;
};

// An asynchronous asset load from an open bundle.
class AssetRequest final : public AsyncOperation {
 public:
  // The asset; null when the bundle has no such asset of the asked type, the asset is
  // damaged (the error was logged) or the bundle has been closed. Finishes the load first
  // when the request is not done yet.
  Object* asset();

 private:
  friend class AssetBundle;
  AssetRequest(AssetBundle& bundle, std::string name, const TypeInfo& type);
  void Finish();

  Ref<AssetBundle> bundle_;
  std::string name_;
  const TypeInfo& type_;
  std::shared_ptr<detail::PrepareJob> job_;  // null when no work is needed
  Ref<Object> asset_;
};

// An asynchronous scene load or unload. Not finished early: a scene becomes active at a
// frame start, and the request reads as done after that.
class SceneRequest final : public AsyncOperation {
 public:
  // The loaded scene once done; null before, for an unload, or when the load failed.
  // Valid until the scene is unloaded.
  Scene* scene() const { return scene_; }

 private:
  friend class Bundles;
  SceneRequest() = default;

  std::shared_ptr<detail::PrepareJob> job_;
  Scene* scene_ = nullptr;
};

}  // namespace kestrin::engine
