#pragma once
// Internal to the bundle code: the background work behind the asynchronous requests.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/assets/asset_builder.h"
#include "engine/assets/bundle_index.h"
#include "engine/assets/zip_archive.h"

namespace kestrin::engine::detail {

// Work that runs exactly once: on a worker, or on the main thread when its result is
// wanted before any worker took it (so a forced wait never depends on a free worker).
template <class R>
class Once {
 public:
  explicit Once(std::function<R()> work) : work_(std::move(work)) {}

  // Any thread. Does nothing when the work started elsewhere.
  void Run() {
    std::function<R()> work;
    {
      std::lock_guard lock(mutex_);
      if (state_ != State::Queued) return;
      state_ = State::Running;
      work = std::move(work_);
    }
    R result = work();
    {
      std::lock_guard lock(mutex_);
      result_ = std::move(result);
      state_ = State::Finished;
    }
    finished_.notify_all();
  }

  // The result, running the work here or waiting for the worker that runs it. Once.
  R Take() {
    Run();
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return state_ == State::Finished; });
    return std::move(*result_);
  }

 private:
  enum class State { Queued, Running, Finished };
  std::mutex mutex_;
  std::condition_variable finished_;
  State state_ = State::Queued;
  std::function<R()> work_;
  std::optional<R> result_;
};

// An archive read with its index, or why it could not be.
struct Opened {
  std::shared_ptr<ZipReader> reader;
  BundleIndex index;
  std::string error;
};

// An asset's bytes read and parsed, or why they could not be.
struct Prepared {
  std::optional<PreparedAsset> asset;
  std::string error;
};

// Any thread: reads and parses one asset of an archive.
Prepared PrepareFromArchive(const ZipReader& reader, const BundleAssetEntry& entry, const std::string& shown);

struct OpenJob : Once<Opened> {
  using Once::Once;
};
struct PrepareJob : Once<Prepared> {
  using Once::Once;
};

}  // namespace kestrin::engine::detail
