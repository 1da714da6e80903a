#include "runtime/resources/hotfix/hotfix_result_data.h"

#include <algorithm>

#include "engine/lua/lua.h"

namespace kestrin::runtime {
namespace {

bool Holds(const std::vector<HotfixResultData::BundleInfo>& list, const HotfixResultData::BundleInfo& bundle) {
  return std::find(list.begin(), list.end(), bundle) != list.end();
}

void Remove(std::vector<HotfixResultData::BundleInfo>& list, const HotfixResultData::BundleInfo& bundle) {
  auto it = std::find(list.begin(), list.end(), bundle);
  if (it != list.end()) list.erase(it);
}

}  // namespace

void HotfixResultData::AddDownloadFile(const BundleInfo& bundle) {
  waiting_.push_back(bundle);
  ++totalCount_;
  totalSize_ += bundle.size;
}

std::optional<HotfixResultData::BundleInfo> HotfixResultData::NextDownloadFile() {
  if (waiting_.empty()) return std::nullopt;
  BundleInfo next = std::move(waiting_.back());
  waiting_.pop_back();
  downloading_.push_back(next);
  return next;
}

void HotfixResultData::DownloadFileError(const BundleInfo& bundle) {
  if (Holds(waiting_, bundle)) return;
  waiting_.push_back(bundle);
  Remove(downloading_, bundle);
}

void HotfixResultData::CompleteDownloadFile(const BundleInfo& bundle) {
  if (Holds(completed_, bundle)) return;
  Remove(downloading_, bundle);
  completed_.push_back(bundle);
}

void HotfixResultData::Reset() {
  result = HotfixCheckResult::Ready;
  totalCount_ = 0;
  totalSize_ = 0;
  waiting_.clear();
  downloading_.clear();
  completed_.clear();
}

uint64_t HotfixResultData::DownloadedSize() const {
  uint64_t sum = 0;
  for (const BundleInfo& bundle : completed_) sum += bundle.size;
  return sum;
}

float HotfixResultData::Progress() const {
  return totalCount_ == 0 ? 1.0f : static_cast<float>(CompletedCount()) / static_cast<float>(totalCount_);
}

void HotfixResultData::BindLua(engine::lua::State& lua) {
  using R = HotfixResultData;
  engine::lua::Class<R>(lua, "Kestrin.Runtime.HotfixResultData")
      .Property("result", [](R& r) { return static_cast<int>(r.result); })
      .Property("TotalCount", &R::TotalCount)
      .Property("TotalSize", &R::TotalSize)
      .Property("WaitingCount", &R::WaitingCount)
      .Property("DownloadingCount", &R::DownloadingCount)
      .Property("CompletedCount", &R::CompletedCount)
      .Property("DownloadedSize", &R::DownloadedSize)
      .Property("IsCompleted", &R::IsCompleted)
      .Property("Progress", &R::Progress);
}

}  // namespace kestrin::runtime
