// Kills at named points of an update: a forked process with a fresh engine on the test's
// data folder runs the update and is killed (SIGKILL) at the point; then the test starts
// again on the same folder and checks what the next start finds and does.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>

#include "runtime/root/runtime_registry.h"
#include "tests/runtime/resources/hotfix/hotfix_fixture.h"

namespace kestrin::runtime {
namespace {

using testing::HotfixTest;

enum class KillPoint { MidBody, DuringCopy, BeforeSave, BeforeAreaDeletion };

class HotfixKillTest : public HotfixTest, public ::testing::WithParamInterface<KillPoint> {
 protected:
  HotfixKillTest() {
    oldA = Bundle("a", "A1");
    oldB = Bundle("b", "B1");
    newA = Body(300'000, 'a');
    newB = Body(600'000, 'b');
    server = Config(2, {Bundle("a", newA), Bundle("b", newB)});
    WriteBuiltIn(Config(1, {oldA, oldB}));
    Merge();  // the first start: saved configuration of version 1
    testing::WriteFile(SavedRoot() / oldA.fileName, "A1");
    testing::WriteFile(SavedRoot() / oldB.fileName, "B1");
    peer_.Serve("/res/version_" + server.version() + ".txt", {.body = server.ToJson()});
    peer_.Serve("/res/" + server.bundles.Find("a.bundle")->md5 + ".dat", {.body = newA});
    // b, the last listed and so the top of the stack, downloads first.
    peer_.server().Get("/res/" + server.bundles.Find("b.bundle")->md5 + ".dat", [this](const httplib::Request&,
                                                                                       httplib::Response& res) {
      res.set_content_provider(newB.size(), "application/octet-stream",
                               [this](size_t offset, size_t length, httplib::DataSink& sink) {
                                 if (GetParam() == KillPoint::MidBody && offset >= 200'000 && child > 0)
                                   ::kill(child, SIGKILL);
                                 size_t n = std::min<size_t>(length, 100'000);
                                 sink.write(newB.data() + offset, n);
                                 return true;
                               });
    });
    StartServer();
  }

  static std::string Body(size_t size, char seed) {
    std::string body(size, '\0');
    for (size_t i = 0; i < size; ++i) body[i] = static_cast<char>(seed + i % 11);
    return body;
  }

  // The update in a forked process on the same folders, killed at `point`. Returns the
  // signal that ended it (0: it was not killed).
  int RunKilledAt(KillPoint point) {
    engine::EngineOptions options = engine().options();
    options.clock = nullptr;
    std::string peerUrl = peer_.Url("/res");
    pid_t pid = ::fork();
    if (pid == 0) RunChild(options, peerUrl, point);  // never returns
    child = pid;
    int status = 0;
    ::waitpid(pid, &status, 0);
    child = 0;
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  }

  [[noreturn]] static void RunChild(engine::EngineOptions options, const std::string& url, KillPoint point) {
    ResetFramework();
    engine::Engine engine(options);
    RegisterRuntimeTypes();
    auto* object = engine::GameObject::Create("Kestrin");
    auto* config = object->AddComponent<ConfigComponent>();
    config->Manager().AddConfig("HotfixUrlAndroid", false, 0, 0, "dev");
    config->Manager().AddConfig("HotfixUrlAndroid", false, 0, 0, url);
    object->AddComponent<EventComponent>();
    auto* hotfix = object->AddComponent<HotfixComponent>();
    HotfixManager& manager = hotfix->GetHotfixManager();
    std::string bundleRoot = Path::AB::Persistent::GetRootDirectoryFullPath();
    std::string versionFile = Path::AB::Persistent::GetVersionFileFullPath();
    engine::files::SetWriteFaultForTests([=](const std::filesystem::path& target) {
      if (point == KillPoint::DuringCopy && target.filename() != "version.txt" &&
          target.parent_path() == std::filesystem::path(bundleRoot))
        ::raise(SIGKILL);
      if (point == KillPoint::BeforeSave && target == std::filesystem::path(versionFile)) ::raise(SIGKILL);
      return false;
    });
    engine::Task<> merge = manager.ReadyLoadAbConfigs();
    for (int i = 0; i < 1000 && !merge.IsCompleted(); ++i) engine.Step(1.0 / 60);
    manager.SetRemoteResVersion(2);
    manager.RequestRemoteAbConfig();
    manager.CheckHotfix([&](std::shared_ptr<HotfixResultData> result) {
      auto* driver = engine::GameObject::Create("Driver")->AddComponent<HotfixDownloader>();
      driver->Init(
          result,
          [&, point](std::shared_ptr<HotfixResultData> done) {
            manager.OnHotfixFinish(*done);
            if (point == KillPoint::BeforeAreaDeletion) ::raise(SIGKILL);
          },
          nullptr, &manager);
      driver->StartHotfix();
    });
    for (int i = 0; i < 10'000; ++i) {
      engine.Step(1.0 / 60);
      ::usleep(1000);
    }
    ::_exit(0);  // not killed: the parent reports it
  }

  // No saved bundle is ever a mix: the old file or the new one, whole.
  void ExpectNoTornBundle() {
    EXPECT_TRUE(Saved(oldA) == "A1" || Saved(oldA) == newA);
    EXPECT_TRUE(Saved(oldB) == "B1" || Saved(oldB) == newB);
  }
  size_t BundleRequests() {
    size_t count = 0;
    for (const auto& r : peer_.Received()) count += r.path.ends_with(".dat");
    return count;
  }

  BundleInfo oldA, oldB;
  std::string newA, newB;
  AssetBundleConfig server;
  std::atomic<pid_t> child{0};
};

TEST_P(HotfixKillTest, TheNextStartResumesOrRedoesAndEndsWithOnlyVerifiedBundles) {
#ifdef __SANITIZE_ADDRESS__
  // A child forked while another thread holds the sanitizer allocator's lock never gets it.
  GTEST_SKIP() << "fork of a threaded process deadlocks AddressSanitizer's allocator";
#endif
  KillPoint point = GetParam();
  ASSERT_EQ(RunKilledAt(point), SIGKILL);
  size_t requestsBefore = BundleRequests();

  hotfix_->SetHotfixManager(std::make_unique<testing::DialogHotfixManager>());
  Merge();
  ExpectNoTornBundle();
  // What the kill left mid-replacement is gone.
  for (const auto& entry : std::filesystem::directory_iterator(SavedRoot()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
  if (point == KillPoint::BeforeAreaDeletion) {
    // Saved before the kill: the new version is in force and nothing is left to do.
    EXPECT_EQ(hotfix_->ResVersion(), 2);
    EXPECT_EQ(Saved(oldA), newA);
    EXPECT_EQ(Saved(oldB), newB);
    EXPECT_EQ(Check(2)->result, HotfixCheckResult::Skip);
    return;
  }
  EXPECT_EQ(hotfix_->ResVersion(), 1);  // the old configuration is still in force
  auto result = Check(2);
  ASSERT_EQ(result->result, HotfixCheckResult::Ready);
  Driver(result)->StartHotfix();
  FramesUntil([&] { return completed > 0; });
  ASSERT_EQ(completed, 1);
  manager().OnHotfixFinish(*result);
  EXPECT_EQ(hotfix_->ResVersion(), 2);
  EXPECT_EQ(Saved(oldA), newA);
  EXPECT_EQ(Saved(oldB), newB);
  // Once both bodies were on disk, the next start fetches no bundle again.
  if (point != KillPoint::MidBody) {
    EXPECT_EQ(BundleRequests(), requestsBefore);
  }
}

std::string PointName(const ::testing::TestParamInfo<KillPoint>& info) {
  switch (info.param) {
    case KillPoint::MidBody:
      return "MidBody";
    case KillPoint::DuringCopy:
      return "DuringCopy";
    case KillPoint::BeforeSave:
      return "BeforeSave";
    case KillPoint::BeforeAreaDeletion:
      return "BeforeAreaDeletion";
  }
  return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(Points, HotfixKillTest,
                         ::testing::Values(KillPoint::MidBody, KillPoint::DuringCopy, KillPoint::BeforeSave,
                                           KillPoint::BeforeAreaDeletion),
                         PointName);

}  // namespace
}  // namespace kestrin::runtime
