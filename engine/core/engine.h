#pragma once
// One running engine: time, the object world, routines, the main-thread queue, the
// application, folders, the preference store, built-in resources, open bundles and a
// thread pool.
// Exactly one engine is current at a time; Engine::Current() reaches it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/routine.h"
#include "engine/core/signal.h"
#include "engine/core/thread_pool.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/tween/tween_runner.h"

namespace kestrin::engine {

class Bundles;
class Contacts2D;
class Contacts3D;
class Folders;
class PreferenceStore;
class Resources;
namespace net {
class HttpClient;
class SystemHttpClient;
}  // namespace net

struct EngineOptions {
  // The game folder: boot scene, built-in resources and sources.
  std::filesystem::path gameFolder;
  // Writable data: preferences, downloads, logs. Empty: a fresh temporary folder that
  // the engine removes when it ends.
  std::filesystem::path dataFolder;
  // The packed bundles that ship with the game. Empty: "<gameFolder>/build".
  std::filesystem::path builtInFolder;
  bool isEditor = false;
  std::shared_ptr<Clock> clock;  // the system clock when null
  unsigned workerThreads = 4;
  // Trusted roots for HTTPS, a PEM file; empty: the system's.
  std::filesystem::path caBundle;
};

// Named steps of one frame that are not component hooks, for engine services (2D contacts,
// tweens, then the canvas rebuild of dirty UI graphics, then which renderers a camera sees).
enum class FramePhase { Physics, Tweens, Canvas, Render };

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  // Destroys every object (running their hooks), then the services.
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // REQUIRES: an engine exists.
  static Engine& Current();
  static Engine* TryCurrent();

  Time& time() { return time_; }
  World& world() { return *world_; }
  RoutineScheduler& routines() { return *routines_; }
  Application& application() { return *application_; }
  Folders& folders() { return *folders_; }
  PreferenceStore& preferences() { return *preferences_; }
  Resources& resources() { return *resources_; }
  Bundles& bundles() { return *bundles_; }
  // The running tweens, moved on in the tween phase of every frame.
  TweenRunner& tweens() { return *tweens_; }
  // Stopped while the engine shuts down: work submitted then is dropped.
  ThreadPool& threadPool() { return *threadPool_; }
  // The HTTP client, made on first use. Throws std::logic_error when first asked for
  // while the engine shuts down.
  net::HttpClient& http();
  // The platform's own HTTP stack, made on first use; the same rule at shut-down.
  net::SystemHttpClient& systemHttp();
  const EngineOptions& options() const { return options_; }

  // Runs one frame of `unscaledDelta` real seconds. The order is fixed:
  //   1. time advances;
  //   2. objects whose activation was deferred are activated (creation, enable hooks);
  //   3. start hooks;
  //   4. updates, in registration order, then the 2D contacts;
  //   5. routines waiting for the next frame or a time, then work posted to the main
  //      thread (awaited operations, worker results), in posting order;
  //   6. late updates;
  //   7. tweens;
  //   8. the canvas rebuild of dirty UI graphics;
  //   9. rendering: which renderers are in view of a camera;
  //  10. end-of-frame routines;
  //  11. deferred destruction.
  void Step(double unscaledDelta);
  // Steps `frames` frames of 1/targetFrameRate seconds (1/60 for the default rate).
  void StepFrames(int frames);

  // Queues work for the next continuation phase. Safe on any thread.
  void Post(std::function<void()> work);
  // Work queued by Post and not yet run. Safe on any thread.
  size_t PostedCount() const;
  bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }
  // Activates a built scene at the start of the next frame (asynchronous scene loads).
  // Unloading the scene first cancels it.
  void QueueSceneActivation(Scene& scene) { world_->QueueActivation(scene); }

  // Services that run at a named phase of every frame, in the order they were added. A
  // hook added during a pass runs from the next one; one removed during a pass does not
  // run again. An exception that escapes a hook is logged.
  int AddFrameHook(FramePhase phase, std::function<void()> hook);
  void RemoveFrameHook(int id);

  // A full garbage collection of the script heaps: every collector connected to
  // `garbageCollectors` (the host Lua state's owner) collects at once. Counted, so that a
  // caller's collection policy can be observed.
  void CollectGarbage();
  uint64_t garbageCollections() const { return garbageCollections_; }
  Signal<> garbageCollectors;

 private:
  void RunPosted();
  void RunFrameHooks(FramePhase phase);

  EngineOptions options_;
  std::thread::id mainThread_;
  Time time_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::unique_ptr<World> world_;
  std::unique_ptr<Application> application_;
  std::unique_ptr<Folders> folders_;
  std::unique_ptr<PreferenceStore> preferences_;
  std::unique_ptr<Resources> resources_;
  std::unique_ptr<Bundles> bundles_;
  std::unique_ptr<TweenRunner> tweens_;
  std::unique_ptr<Contacts2D> contacts2D_;
  std::unique_ptr<Contacts3D> contacts3D_;
  std::unique_ptr<ThreadPool> threadPool_;
  std::unique_ptr<net::HttpClient> http_;
  std::unique_ptr<net::SystemHttpClient> systemHttp_;
  mutable std::mutex postedMutex_;
  std::vector<std::function<void()>> posted_;
  struct FrameHook {
    int id;
    FramePhase phase;
    std::function<void()> hook;
    bool removed = false;  // removed during a pass: skipped now, erased when it ends
  };
  // Neither grown nor shrunk while a pass runs, so a running hook stays where it is and
  // no pass needs a copy; hooks added meanwhile wait in addedHooks_ until it ends.
  std::vector<FrameHook> frameHooks_;
  std::vector<FrameHook> addedHooks_;
  int hookPasses_ = 0;  // running passes (a hook may step frames of its own)
  bool hooksRemoved_ = false;
  int nextHookId_ = 1;
  uint64_t garbageCollections_ = 0;
  Engine* previous_;
  bool ownsDataFolder_ = false;
  bool shuttingDown_ = false;
};

}  // namespace kestrin::engine
