#include "runtime/resources/hotfix/hotfix_downloader.h"

#include <gtest/gtest.h>

#include <atomic>

#include "tests/runtime/resources/hotfix/hotfix_fixture.h"

namespace kestrin::runtime {
namespace {

using testing::HotfixTest;

// A body of `size` bytes that differs per seed.
std::string Body(size_t size, char seed) {
  std::string body(size, '\0');
  for (size_t i = 0; i < size; ++i) body[i] = static_cast<char>(seed + i % 7);
  return body;
}

class HotfixDownloaderTest : public HotfixTest {
 protected:
  // Built-in version 1 with `old`, server version 2 listing `next`.
  std::shared_ptr<HotfixResultData> Prepare(const std::vector<BundleInfo>& old, const std::vector<BundleInfo>& next,
                                            const std::map<std::string, std::string>& bodies) {
    WriteBuiltIn(Config(1, old));
    Merge();
    server = Config(2, next);
    Serve(server, bodies);
    StartServer();
    auto result = Check(2);
    EXPECT_EQ(result->result, HotfixCheckResult::Ready);
    return result;
  }
  size_t Requests(const BundleInfo& bundle) {
    size_t count = 0;
    for (const auto& r : peer_.Received()) count += r.path == "/res/" + bundle.md5 + ".dat";
    return count;
  }
  AssetBundleConfig server;
};

TEST_F(HotfixDownloaderTest, DownloadsVerifiesAndSwitchesEveryBundleIn) {
  std::vector<BundleInfo> next;
  std::map<std::string, std::string> bodies;
  for (int i = 0; i < 40; ++i) {  // more than the prefetch window
    std::string body = Body(20'000 + i * 1000, static_cast<char>('a' + i % 20));
    next.push_back(Bundle("b" + std::to_string(i), body));
    bodies[next.back().name] = body;
  }
  BundleInfo unlisted = Bundle("unlisted", "U");
  auto result = Prepare({unlisted}, next, bodies);
  testing::WriteFile(SavedRoot() / unlisted.fileName, "U");
  auto* driver = Driver(result);
  driver->StartHotfix();
  FramesUntil([&] { return completed > 0; });
  ASSERT_EQ(completed, 1);
  EXPECT_EQ(result->CompletedCount(), 40);
  EXPECT_EQ(driver->Progress(), 1.0f);
  EXPECT_EQ(driver->ProgressText().substr(0, 5), "100% ");
  for (const BundleInfo& b : next) EXPECT_EQ(Saved(b), bodies[b.name]) << b.name;
  EXPECT_FALSE(std::filesystem::exists(Area()));
  EXPECT_EQ(dialog_->shown, 0);
  // The switch-in: saved first, unlisted bundles go after.
  manager().OnHotfixFinish(*result);
  EXPECT_EQ(hotfix_->ResVersion(), 2);
  EXPECT_EQ(Saved(unlisted), "<none>");
  auto saved = AssetBundleConfig::FromJson(engine::files::ReadFile(SavedRoot() / "version.txt").value_or(""));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->resVersion, 2);
}

TEST_F(HotfixDownloaderTest, AWrongDigestDeletesTheFileAndTheRetryStartsOver) {
  std::string body = Body(300'000, 'k');
  BundleInfo b = Bundle("b", body);
  std::atomic<bool> lie{true};
  peer_.server().Get("/res/" + b.md5 + ".dat", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(lie ? Body(300'000, 'z') : body, "application/octet-stream");
  });
  auto result = Prepare({}, {b}, {});
  auto* driver = Driver(result);
  driver->StartHotfix();
  FramesUntil([&] { return dialog_->shown > 0; });
  ASSERT_EQ(dialog_->shown, 1);
  EXPECT_FALSE(dialog_->canCancel);
  EXPECT_EQ(driver->State(), DownloadState::Error);
  EXPECT_EQ(result->WaitingCount(), 1);
  EXPECT_FALSE(std::filesystem::exists(Area() / b.fileName));
  EXPECT_TRUE(log().Contains(engine::LogChannel::Error, "文件下载错误: md5对比失败! b.bundle, " + b.fileName));
  lie = false;
  dialog_->retry();
  FramesUntil([&] { return completed > 0; });
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(Saved(b), body);
  for (const auto& r : peer_.Received()) EXPECT_EQ(r.Header("Range"), "");
}

TEST_F(HotfixDownloaderTest, AResetMidBodyIsResumedWithARangeRequest) {
  std::string body = Body(900'000, 'r');
  BundleInfo b = Bundle("b", body);
  std::atomic<bool> reset{true};
  std::vector<std::string> ranges;
  std::mutex mutex;
  peer_.server().Get("/res/" + b.md5 + ".dat", [&](const httplib::Request& req, httplib::Response& res) {
    {
      std::lock_guard lock(mutex);
      ranges.push_back(req.get_header_value("Range"));
    }
    if (!reset) return res.set_content(body, "application/octet-stream");  // 206 for a range
    res.set_content_provider(body.size(), "application/octet-stream",
                             [&](size_t offset, size_t, httplib::DataSink& sink) {
                               if (offset < 300'000) sink.write(body.data() + offset, 300'000 - offset);
                               return false;
                             });
  });
  auto result = Prepare({}, {b}, {});
  auto* driver = Driver(result);
  driver->StartHotfix();
  FramesUntil([&] { return dialog_->shown > 0; });
  ASSERT_EQ(dialog_->shown, 1);
  EXPECT_EQ(std::filesystem::file_size(Area() / ("temp_" + b.fileName)), 300'000u);
  EXPECT_EQ(driver->DownloadedSize(), 0u);
  reset = false;
  dialog_->retry();
  FramesUntil([&] { return completed > 0; });
  ASSERT_EQ(completed, 1);
  EXPECT_EQ(Saved(b), body);
  std::lock_guard lock(mutex);
  EXPECT_EQ(ranges, (std::vector<std::string>{"", "bytes=300000-"}));
}

TEST_F(HotfixDownloaderTest, AServerIgnoringTheRangeStartsTheFileOver) {
  std::string body = Body(400'000, 'w');
  BundleInfo b = Bundle("b", body);
  peer_.Serve("/res/" + b.md5 + ".dat", {.body = body, .ignoreRange = true});
  auto result = Prepare({}, {b}, {});
  testing::WriteFile(Area() / ("temp_" + b.fileName), std::string(123'456, 'x'));
  Driver(result)->StartHotfix();
  FramesUntil([&] { return completed > 0; });
  ASSERT_EQ(completed, 1);
  EXPECT_EQ(Saved(b), body);
  ASSERT_EQ(Requests(b), 1u);
  EXPECT_EQ(peer_.Received().back().Header("Range"), "bytes=123456-");
}

TEST_F(HotfixDownloaderTest, CompleteLeftoversFinishWithoutARequest) {
  std::string body = Body(50'000, 'q');
  BundleInfo exact = Bundle("exact", body), unsized = Bundle("unsized", body + "!"), final = Bundle("final", "F");
  unsized.size = 0;  // unknown length: asks past the end, gets 416, the digest decides
  auto result = Prepare({}, {exact, unsized, final}, {{"unsized.bundle", body + "!"}});
  testing::WriteFile(Area() / ("temp_" + exact.fileName), body);
  testing::WriteFile(Area() / ("temp_" + unsized.fileName), body + "!");
  testing::WriteFile(Area() / final.fileName, "F");
  auto* driver = Driver(result);
  driver->StartHotfix();
  FramesUntil([&] { return completed > 0; });
  ASSERT_EQ(completed, 1);
  EXPECT_EQ(Requests(exact), 0u);
  EXPECT_EQ(Requests(final), 0u);
  EXPECT_EQ(Requests(unsized), 1u);
  EXPECT_EQ(Saved(exact), body);
  EXPECT_EQ(Saved(unsized), body + "!");
  EXPECT_EQ(Saved(final), "F");
  EXPECT_EQ(driver->Progress(), 1.0f);
}

TEST_F(HotfixDownloaderTest, StopKeepsThePartialFileAndPutsTheBundlesBackInOrder) {
  std::string body = Body(200'000, 's');
  BundleInfo first = Bundle("first", body), second = Bundle("second", body + "2");
  peer_.Serve("/res/" + first.md5 + ".dat", {.body = body, .stall = std::chrono::milliseconds(3000)});
  auto result = Prepare({}, {second, first}, {{"second.bundle", body + "2"}});
  auto* driver = Driver(result);
  driver->StartHotfix();
  EXPECT_EQ(result->WaitingCount(), 0);
  driver->Stop();
  EXPECT_EQ(driver->State(), DownloadState::Idle);
  ASSERT_EQ(result->WaitingCount(), 2);
  EXPECT_EQ(result->Waiting().back().name, "first.bundle");  // taken first, on top again
  Frame(10);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(dialog_->shown, 0);
}

}  // namespace
}  // namespace kestrin::runtime

namespace kestrin::runtime {
namespace {

// The switch-in stopped while a bundle is copied into the bundle root, as a kill would
// stop it; then a fresh start on the same data folder.
TEST_F(HotfixDownloaderTest, AnInterruptedSwitchInLeavesNoTornBundleAndFinishesFromTheAreaOnTheNextStart) {
  BundleInfo a = Bundle("a", "A1"), b = Bundle("b", "B1");
  std::string a2 = Body(100'000, 'a'), b2 = Body(100'000, 'b');
  auto result = Prepare({a, b}, {Bundle("a", a2), Bundle("b", b2)}, {{"a.bundle", a2}, {"b.bundle", b2}});
  testing::WriteFile(SavedRoot() / a.fileName, "A1");
  testing::WriteFile(SavedRoot() / b.fileName, "B1");
  const std::filesystem::path stopAt = SavedRoot() / b.fileName;
  engine::files::SetWriteFaultForTests([&](const std::filesystem::path& target) { return target == stopAt; });
  auto* driver = Driver(result);
  driver->StartHotfix();
  FramesUntil([&] { return dialog_->shown > 0; });
  ASSERT_EQ(dialog_->shown, 1);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(Saved(b), "B1");  // the old file whole, never a mix
  EXPECT_TRUE(Saved(a) == "A1" || Saved(a) == a2);
  engine::files::SetWriteFaultForTests(nullptr);
  size_t requestsBefore = peer_.Received().size();

  // The next start: the old configuration is in force and the same bundles are queued.
  hotfix_->SetHotfixManager(std::make_unique<testing::DialogHotfixManager>());
  Merge();
  EXPECT_EQ(hotfix_->ResVersion(), 1);
  auto again = Check(2);
  ASSERT_EQ(again->result, HotfixCheckResult::Ready);
  EXPECT_EQ(again->TotalCount(), 2);
  Driver(again)->StartHotfix();
  FramesUntil([&] { return completed > 0; });
  ASSERT_EQ(completed, 1);
  manager().OnHotfixFinish(*again);
  EXPECT_EQ(Saved(a), a2);
  EXPECT_EQ(Saved(b), b2);
  EXPECT_EQ(hotfix_->ResVersion(), 2);
  // Only the version file was asked for again: every bundle came from the area.
  auto received = peer_.Received();
  ASSERT_EQ(received.size(), requestsBefore + 1);
  EXPECT_EQ(received.back().path, "/res/version_1.0.0.2.txt");
}

}  // namespace
}  // namespace kestrin::runtime
