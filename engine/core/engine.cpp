/*
 * Builds the engine's services in dependency order, runs them frame by frame and takes them down
 * again. Step drives a frame on the calling thread: world hooks, frame hooks, routines and posted
 * work take turns in a fixed order. Other threads reach that frame through posted_, which
 * postedMutex_ guards. Frame hooks and posted work run through RunIsolated, so one that throws
 * does not end the frame. g_current names the running engine; each engine remembers the one before
 * it and puts it back at its end, so engines must end in reverse order of creation.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <random>

#include "engine/assets/bundles.h"
#include "engine/assets/resources.h"
#include "engine/core/engine_types.h"
#include "engine/core/isolated.h"
#include "engine/core/log.h"
#include "engine/core/task.h"
#include "engine/input/key_source.h"
#include "engine/io/folders.h"
#include "engine/io/preference_store.h"
#include "engine/net/http_client.h"
#include "engine/net/system_http_client.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/physics3d/box_collider_3d.h"
#include "engine/render/render_components.h"
#include "engine/ui/graphic.h"

namespace kestrin::engine {
namespace {

// Atomic because PostToMainThread may read it on a worker thread while the main thread starts or
// ends an engine.
std::atomic<Engine*> g_current{nullptr};

std::filesystem::path FreshDataFolder() {
  std::random_device random;
  auto folder = std::filesystem::temp_directory_path() / ("kestrin-data-" + std::to_string(random()));
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace

Engine::Engine(EngineOptions options)
    : options_(std::move(options)), mainThread_(std::this_thread::get_id()), previous_(g_current.load()) {
  RegisterEngineTypes();
  // Keys are counted in this engine's frames: none carries over from an earlier engine.
  KeySource::Reset();
  if (options_.dataFolder.empty()) {
    options_.dataFolder = FreshDataFolder();
    // Remembered because the path is no longer empty: the destructor removes only a folder made
    // here, and skips saving preferences into it.
    ownsDataFolder_ = true;
  }
  if (options_.builtInFolder.empty() && !options_.gameFolder.empty())
    options_.builtInFolder = options_.gameFolder / "build";
  if (options_.clock) time_.SetClock(options_.clock);
  // Each service takes references to those built before it: the world needs the scheduler, the
  // application needs the world.
  routines_ = std::make_unique<RoutineScheduler>(time_);
  world_ = std::make_unique<World>(*routines_);
  application_ = std::make_unique<Application>(*world_);
  application_->SetEditor(options_.isEditor);
  folders_ = std::make_unique<Folders>(options_.gameFolder, options_.dataFolder, options_.builtInFolder);
  preferences_ = std::make_unique<PreferenceStore>(options_.dataFolder / "preferences.json");
  resources_ = std::make_unique<Resources>(
      *world_, options_.gameFolder.empty() ? std::filesystem::path() : options_.gameFolder / "resources");
  // Gets the engine while threadPool_ and tweens_ are still null, so the constructor of Bundles
  // cannot use them.
  bundles_ = std::make_unique<Bundles>(*this);
  threadPool_ = std::make_unique<ThreadPool>(options_.workerThreads);
  tweens_ = std::make_unique<TweenRunner>(application_->tweens());
  AddFrameHook(FramePhase::Canvas, [] { Graphic::RebuildDirtyGraphics(); });
  AddFrameHook(FramePhase::Tweens, [this] {
    tweens_->Update(static_cast<float>(time_.deltaTime()), static_cast<float>(time_.unscaledDeltaTime()));
  });
  contacts2D_ = std::make_unique<Contacts2D>();
  contacts3D_ = std::make_unique<Contacts3D>();
  AddFrameHook(FramePhase::Physics, [this] {
    contacts2D_->Step(*world_);
    contacts3D_->Step(*world_);
  });
  AddFrameHook(FramePhase::Render, [this] { UpdateRendererVisibility(*world_); });
  // Comes last: until here Current() still answers with the previous engine, or throws when there
  // is none, even for code that the constructors above call.
  g_current = this;
}

Engine::~Engine() {
  // The pool's workers stop first, so none of them posts while the world goes down; the
  // pool and the HTTP client stay until after the world, whose destruction hooks may
  // still name them (an OnDestroy aborting its request).
  shuttingDown_ = true;
  threadPool_->Stop();
  // Tweens hold callbacks into the world and its scripts: they go before the world does.
  tweens_->KillAll();
  world_->DestroyAll();  // while world() still answers, for the hooks
  tweens_.reset();
  world_.reset();
  http_.reset();
  systemHttp_.reset();
  {
    // Drops the work without running it, since the world it may refer to is gone.
    std::lock_guard lock(postedMutex_);
    posted_.clear();
  }
  detail::DestroyTaskFrames(this);
  // After the posted work, which may still name open bundles.
  bundles_.reset();
  resources_.reset();
  if (preferences_->IsDirty() && !ownsDataFolder_) preferences_->Save();
  routines_.reset();
  threadPool_.reset();
  if (ownsDataFolder_) {
    // With an error_code the removal reports failure instead of throwing, which would terminate
    // the program from a destructor.
    std::error_code ec;
    std::filesystem::remove_all(options_.dataFolder, ec);
  }
  g_current = previous_;
}

net::HttpClient& Engine::http() {
  // A client made earlier keeps answering during DestroyAll. Once the destructor has reset it,
  // this check also stops a second one from being made.
  if (!http_ && shuttingDown_) throw std::logic_error("the engine is shutting down");
  if (!http_) http_ = std::make_unique<net::HttpClient>(*this, net::HttpClient::Options{options_.caBundle.string()});
  return *http_;
}

net::SystemHttpClient& Engine::systemHttp() {
  if (!systemHttp_ && shuttingDown_) throw std::logic_error("the engine is shutting down");
  if (!systemHttp_) systemHttp_ = std::make_unique<net::SystemHttpClient>(*this);
  return *systemHttp_;
}

Engine& Engine::Current() {
  Engine* engine = g_current.load();
  if (!engine) throw std::logic_error("no engine is running");
  return *engine;
}

Engine* Engine::TryCurrent() { return g_current.load(); }

void Engine::Step(double unscaledDelta) {
  time_.BeginFrame(unscaledDelta);
  world_->RunPendingActivations();
  world_->RunStarts();
  world_->RunUpdates();
  RunFrameHooks(FramePhase::Physics);
  routines_->ResumeFrameWaits();
  // Comes after the routines, so work that a resumed routine posts still runs in this frame.
  RunPosted();
  world_->RunLateUpdates();
  RunFrameHooks(FramePhase::Tweens);
  RunFrameHooks(FramePhase::Canvas);
  RunFrameHooks(FramePhase::Render);
  routines_->ResumeEndOfFrame();
  world_->RunDestroys();
}

void Engine::StepFrames(int frames) {
  // The rate is read once, so a change made during these frames counts from the next call. At a
  // rate of 30, three frames advance 0.1 seconds; zero or a negative rate falls back to 60.
  int rate = time_.targetFrameRate() > 0 ? time_.targetFrameRate() : 60;
  for (int i = 0; i < frames; ++i) Step(1.0 / rate);
}

void Engine::Post(std::function<void()> work) {
  std::lock_guard lock(postedMutex_);
  posted_.push_back(std::move(work));
}

size_t Engine::PostedCount() const {
  std::lock_guard lock(postedMutex_);
  return posted_.size();
}

// Takes the whole queue under the lock but runs it unlocked, so work may call Post without
// deadlock. If A and B are queued and A posts C, this call runs A and B, and C waits for the next
// one.
void Engine::RunPosted() {
  std::vector<std::function<void()>> ready;
  {
    std::lock_guard lock(postedMutex_);
    ready.swap(posted_);
  }
  for (auto& work : ready) RunIsolated(work);
}

void Engine::CollectGarbage() {
  ++garbageCollections_;
  garbageCollectors.Emit();
}

int Engine::AddFrameHook(FramePhase phase, std::function<void()> hook) {
  int id = nextHookId_++;
  (hookPasses_ > 0 ? addedHooks_ : frameHooks_).push_back({id, phase, std::move(hook)});
  return id;
}

// Passes nest when a hook steps frames itself: hookPasses_ goes 1, 2, 1, and the inner pass
// returns before the clean-up, because the outer loop still walks frameHooks_. Only the outermost
// pass erases and appends. A Render hook added in an outermost Tweens pass therefore still runs in
// the same frame.
void Engine::RunFrameHooks(FramePhase phase) {
  ++hookPasses_;
  // RunIsolated also protects the count: an exception escaping here would leave hookPasses_
  // raised, and added hooks would never be merged.
  for (FrameHook& entry : frameHooks_)
    if (entry.phase == phase && !entry.removed) RunIsolated(entry.hook);
  if (--hookPasses_ > 0) return;
  if (hooksRemoved_) std::erase_if(frameHooks_, [](const FrameHook& h) { return h.removed; });
  hooksRemoved_ = false;
  std::move(addedHooks_.begin(), addedHooks_.end(), std::back_inserter(frameHooks_));
  addedHooks_.clear();
}

void Engine::RemoveFrameHook(int id) {
  // Hooks that still wait are in no running loop, so they can be erased at once.
  std::erase_if(addedHooks_, [id](const FrameHook& h) { return h.id == id; });
  if (hookPasses_ == 0) {
    std::erase_if(frameHooks_, [id](const FrameHook& h) { return h.id == id; });
    return;
  }
  // Erasing now would move entries under the running loop and could destroy the hook that is
  // calling this. An unknown id changes nothing.
  for (FrameHook& entry : frameHooks_)
    if (entry.id == id && !entry.removed) entry.removed = hooksRemoved_ = true;
}

// Without a current engine the work is dropped, not kept for a later one.
void PostToMainThread(std::function<void()> work) {
  if (Engine* engine = g_current.load()) engine->Post(std::move(work));
}

bool IsMainThread() {
  Engine* engine = g_current.load();
  return engine && engine->IsMainThread();
}

}  // namespace kestrin::engine
