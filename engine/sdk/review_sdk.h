#pragma once
// The store's in-app review as the platform offers it: the store is asked for a review
// flow, which is then launched over the game. Each step answers on the main thread in a
// later frame with the store's error name, empty when it went well. ReviewSdkStandIn
// answers as it is told and records every call.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/sdk/stand_in_calls.h"

namespace kestrin::engine::sdk {

// What the store hands out for one launch of the review flow.
struct ReviewInfo {
  std::string id;
};

class ReviewSdk {
 public:
  using RequestCallback = std::function<void(const std::string& error, const std::optional<ReviewInfo>& info)>;
  using LaunchCallback = std::function<void(const std::string& error)>;

  virtual ~ReviewSdk() = default;
  // `callback(error, info)`: info is set exactly when error is empty.
  virtual void RequestReviewFlow(RequestCallback callback) = 0;
  virtual void LaunchReviewFlow(const ReviewInfo& info, LaunchCallback callback) = 0;
};

// By default both steps succeed. Answers are posted with engine::PostToMainThread. Held
// by std::shared_ptr; answers still on their way when it goes are dropped. Safe on any
// thread.
class ReviewSdkStandIn : public ReviewSdk, public std::enable_shared_from_this<ReviewSdkStandIn> {
 public:
  void RequestReviewFlow(RequestCallback callback) override;
  void LaunchReviewFlow(const ReviewInfo& info, LaunchCallback callback) override;

  // ---- what it answers ----
  // The error names of the next requests and launches ("" : they succeed).
  void SetRequestError(std::string error);
  void SetLaunchError(std::string error);

  // Every call in order, one line each, as "LaunchReviewFlow(review-1)".
  std::vector<std::string> Calls() const { return calls_.Calls(); }

 private:
  void Post(std::function<void()> work) { PostWhileAlive(weak_from_this(), std::move(work)); }

  mutable std::mutex mutex_;
  StandInCalls calls_;
  std::string requestError_, launchError_;
  int requests_ = 0;
};

}  // namespace kestrin::engine::sdk
