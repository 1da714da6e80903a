/*
 * Each call records itself, fixes its answer under the mutex and posts the callback for a later
 * frame, so an error set afterwards affects only calls still to come.
 */
#include "engine/sdk/review_sdk.h"

namespace kestrin::engine::sdk {

void ReviewSdkStandIn::RequestReviewFlow(RequestCallback callback) {
  calls_.Record("RequestReviewFlow");
  std::string error;
  std::optional<ReviewInfo> info;
  {
    std::lock_guard lock(mutex_);
    error = requestError_;
    // The counter rises only on success: after one failed request the first id handed out is still
    // "review-1".
    if (error.empty()) info = ReviewInfo{"review-" + std::to_string(++requests_)};
  }
  Post([callback = std::move(callback), error, info] {
    if (callback) callback(error, info);
  });
}

void ReviewSdkStandIn::LaunchReviewFlow(const ReviewInfo& info, LaunchCallback callback) {
  calls_.Record("LaunchReviewFlow(" + info.id + ")");
  std::string error;
  {
    std::lock_guard lock(mutex_);
    error = launchError_;
  }
  Post([callback = std::move(callback), error] {
    if (callback) callback(error);
  });
}

void ReviewSdkStandIn::SetRequestError(std::string error) {
  std::lock_guard lock(mutex_);
  requestError_ = std::move(error);
}

void ReviewSdkStandIn::SetLaunchError(std::string error) {
  std::lock_guard lock(mutex_);
  launchError_ = std::move(error);
}

}  // namespace kestrin::engine::sdk
