/*
 * Drives the bundle group manager through real downloads from a local HTTP peer, one simulated
 * frame at a time. A test calls Boot first, which writes the built-in configuration, serves the
 * bundles and merges; then it requests groups and runs frames until the recorded callback results
 * show the outcome. Callback results, tracked events and the requests the peer received are the
 * three records compared. Derived fixtures add a bundle that fails on demand, a switchable network
 * and a white-listed device. The last test repeats a large group download against nginx.
 */
#include "runtime/resources/hotfix/bundle_group_manager.h"

#include <gtest/gtest.h>

#include <atomic>

#include "engine/lua/lua.h"
#include "runtime/core/analytics/framework_events.h"
#include "runtime/resources/hotfix/bundle_group_downloader.h"
#include "runtime/resources/network/network_component.h"
#include "runtime/resources/network/reachability.h"
#include "runtime/resources/server_config/server_config_manager.h"
#include "tests/runtime/resources/hotfix/hotfix_fixture.h"
#include "tests/support/nginx_server.h"
#include "tests/support/server_config_peer.h"

namespace kestrin::runtime {
namespace {

using testing::HotfixTest;
using Retry = DownloadFailRetryType;

class EventRecorder : public FrameworkEventSink {
 public:
  void Track(const std::string& eventName, TgaProperties* properties) override {
    std::string group;
    // Only the group name is kept, so an event reads like "BundleGroupDownloadStart:g2"; events
    // without properties end in a bare colon.
    if (properties)
      for (const auto& [key, value] : *properties)
        if (key == "group_name") group = std::get<std::string>(value.value());
    events.push_back(eventName + ":" + group);
  }
  std::string DeviceId() override { return "tester-device"; }
  size_t Count(const std::string& event) const { return std::count(events.begin(), events.end(), event); }
  std::vector<std::string> events;
};

// Groups "c" (built in), "g2" (two bundles), "g3" and "g4" (one each) on the peer.
class BundleGroupTest : public HotfixTest {
 protected:
  BundleGroupTest() {
    for (const auto& [stem, group, size] :
         std::vector<std::tuple<std::string, std::string, size_t>>{{"assets@c@base", "c", 1000},
                                                                   {"assets@g2@one", "g2", 40'000},
                                                                   {"assets@g2@two", "g2", 600'000},
                                                                   {"assets@g3@map", "g3", 30'000},
                                                                   {"assets@g4@voice", "g4", 20'000}}) {
      // Each body is filled with a different letter, so the digests differ, and with them the
      // routes built from the digests.
      bodies[stem + ".bundle"] = Body(size, static_cast<char>('a' + bodies.size()));
      bundles[stem + ".bundle"] = Bundle(stem, bodies[stem + ".bundle"], group);
    }
    SetFrameworkEventSink(&events);
  }
  ~BundleGroupTest() override {
    // Both hooks are global and point into this fixture, so they are cleared before its members
    // are destroyed.
    SetFrameworkEventSink(nullptr);
    SetReachabilityProbe(nullptr);
  }

  // Writes the built-in configuration, serves every bundle but those in `unserved`, merges.
  void Boot(const std::set<std::string>& unserved = {}) {
    std::vector<BundleInfo> list;
    for (const auto& [name, bundle] : bundles) list.push_back(bundle);
    config = Config(1, list);
    config.allGroups = {"c", "g2", "g3", "g4"};
    WriteBuiltIn(config);
    // Only the bundle of "c" is put into the built-in folder; the others count as missing until
    // they are downloaded.
    testing::WriteFile(BuiltInRoot() / bundles["assets@c@base.bundle"].fileName, bodies["assets@c@base.bundle"]);
    std::map<std::string, std::string> served;
    for (const auto& [name, body] : bodies)
      if (!unserved.contains(name)) served[name] = body;
    Serve(config, served);
    StartServer();
    Merge();
  }
  BundleGroupManager& groups() { return hotfix_->GroupManager(); }
  BundleGroupDownloader& downloader() { return *groups().Downloader(); }
  // The peer serves a bundle under its digest, not under its name.
  std::string Route(const std::string& name) { return "/res/" + bundles[name].md5 + ".dat"; }
  size_t Requests(const std::string& name) {
    size_t count = 0;
    for (const auto& r : peer_.Received()) count += r.path == Route(name);
    return count;
  }
  bool Saved(const std::string& name) { return std::filesystem::exists(SavedRoot() / bundles[name].fileName); }

  // A request whose callback results are recorded in `results[tag]`.
  int64_t Load(std::vector<std::string> names, const std::string& tag, int priority = 0, bool quiet = false,
               Retry retry = Retry::Auto) {
    return groups().LoadGroups(names, priority, quiet, retry, [this, tag](bool ok) {
      // Results are collected in a list so that a second call of the same callback shows up as an
      // extra element.
      results[tag].push_back(ok);
      order.push_back(tag);
    });
  }

  std::map<std::string, BundleInfo> bundles;
  std::map<std::string, std::string> bodies;
  runtime::AssetBundleConfig config;
  EventRecorder events;
  std::map<std::string, std::vector<bool>> results;
  std::vector<std::string> order;
};

TEST_F(BundleGroupTest, AGroupDownloadsMovesInAndStaysPresentAcrossInit) {
  Boot();
  EXPECT_FALSE(groups().Check("G2"));
  int64_t sid = Load({"g2"}, "a");
  EXPECT_NE(sid, 0);
  // Done never exceeds the total, in any frame.
  uint64_t lastTotal = 0;
  FramesUntil([&] {
    auto [done, total] = groups().GetProgress(sid);
    EXPECT_LE(done, total);
    // The total falls back to 0 when the request ends, so the last non-zero value is kept for the
    // check.
    if (total) lastTotal = total;
    return !results["a"].empty();
  });
  // The two bundles of g2: 40,000 and 600,000 bytes.
  EXPECT_EQ(lastTotal, 640'000u);
  EXPECT_EQ(results["a"], std::vector<bool>{true});
  EXPECT_TRUE(Saved("assets@g2@one.bundle") && Saved("assets@g2@two.bundle"));
  // The file is moved out of the download area, not copied.
  EXPECT_FALSE(std::filesystem::exists(Area() / bundles["assets@g2@two.bundle"].fileName));
  EXPECT_TRUE(groups().Check("g2"));
  EXPECT_EQ(groups().GetProgress(sid), std::make_pair(uint64_t{0}, uint64_t{0}));
  EXPECT_EQ(events.events, (std::vector<std::string>{"BundleGroupDownloadStart:g2", "BundleGroupDownloadFinish:g2"}));
  // Init works out again what is present; the saved bundles must still count and the untouched g3
  // must not.
  groups().Init();
  EXPECT_TRUE(groups().IsLoadedBundle("assets@g2@two.bundle"));
  EXPECT_FALSE(groups().IsLoadedBundle("assets@g3@map.bundle"));
  EXPECT_TRUE(groups().IsLoadedBundle("assets@c@base.bundle"));
}

TEST_F(BundleGroupTest, RequestsWithNothingToFetchCallBackInsideTheCallAndReturnZero) {
  Boot();
  // g3 is evaluated as missing, then its bundle arrives by another road.
  EXPECT_FALSE(groups().Check("g3"));
  // Marks the bundle as present without any file or request.
  groups().AddLoadedBundle("assets@g3@map.bundle");
  // Present, unknown and present since the check above: in each case the callback gets true before
  // Load returns. The unknown group logs an error as well.
  for (std::string name : {"c", "nope", "g3"}) {
    SCOPED_TRACE(name);
    results.clear();
    EXPECT_EQ(Load({name}, "x"), 0);
    EXPECT_EQ(results["x"], std::vector<bool>{true});
  }
  EXPECT_TRUE(log().Contains(engine::LogChannel::Error, "[BundleGroup]GetGroup(nope) => bundle组不存在"));
  EXPECT_EQ(Requests("assets@g3@map.bundle"), 0u);
}

TEST_F(BundleGroupTest, TwoRequestsShareOneDownloadAndACancelLeavesTheOther) {
  Boot();
  int64_t a = Load({"g3"}, "a");
  Load({"g3"}, "b");
  int64_t c = Load({"g3"}, "c");
  // A cancelled request hears nothing, not even false; the shared download goes on for the other
  // two.
  groups().CancelLoad(a);
  groups().CancelLoad(a);  // no longer open: nothing
  FramesUntil([&] { return !results["b"].empty(); });
  // Extra frames give a repeated callback the chance to show itself.
  Frame(2);
  EXPECT_EQ(results["a"], std::vector<bool>{});
  EXPECT_EQ(results["b"], std::vector<bool>{true});
  EXPECT_EQ(results["c"], std::vector<bool>{true});
  EXPECT_EQ(order, (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(Requests("assets@g3@map.bundle"), 1u);
  groups().CancelLoad(c);  // already ended
  EXPECT_EQ(results["c"], std::vector<bool>{true});
}

TEST_F(BundleGroupTest, CallbacksThatCancelOrRequestEndEachRequestOnce) {
  Boot();
  // Captured by reference because the callbacks need the ids, which are known only once LoadGroup
  // has returned.
  int64_t second = 0, self = 0;
  int firstCalls = 0, secondCalls = 0, selfCalls = 0;
  self = groups().LoadGroup("g3", 0, false, Retry::Auto, [&](bool) {
    ++selfCalls;
    groups().CancelLoad(self);  // itself: already ended
  });
  groups().LoadGroup("g3", 0, false, Retry::Auto, [&](bool) {
    ++firstCalls;
    // The second request waits for the same group and its turn comes later in this batch, so it
    // must be skipped: secondCalls stays 0.
    groups().CancelLoad(second);  // a later request of the same batch
    // A new request from within a callback must neither disturb the batch in progress nor be lost.
    Load({"g4"}, "nested");
  });
  second = groups().LoadGroup("g3", 0, false, Retry::Auto, [&](bool) { ++secondCalls; });
  // A request that still holds g4 with the nested one keeps it queued.
  Load({"g4"}, "holder");
  FramesUntil([&] { return results["nested"].size() == 1 && results["holder"].size() == 1; });
  Frame(2);
  EXPECT_EQ(selfCalls, 1);
  EXPECT_EQ(firstCalls, 1);
  EXPECT_EQ(secondCalls, 0);
  EXPECT_EQ(results["nested"], std::vector<bool>{true});
  EXPECT_EQ(results["holder"], std::vector<bool>{true});
  // The nested request joined the g4 download that "holder" had already asked for.
  EXPECT_EQ(Requests("assets@g4@voice.bundle"), 1u);
}

struct QueueCase {
  const char* name;
  std::vector<std::tuple<std::string, int, bool>> requests;  // group, priority, quiet
  std::vector<std::string> completion;
};

class BundleGroupQueueTest : public BundleGroupTest, public ::testing::WithParamInterface<QueueCase> {};

// The first request starts at once; the later ones of the same frame re-sort the queue.
TEST_P(BundleGroupQueueTest, TheQueueRunsForegroundThenPriorityThenCreationOrder) {
  Boot();
  const QueueCase& c = GetParam();
  // The group name doubles as the tag, so two requests for one group leave the same tag twice.
  for (const auto& [group, priority, quiet] : c.requests) Load({group}, group, priority, quiet);
  FramesUntil([&] { return order.size() == c.requests.size(); });
  // Neighbouring equal tags are merged: in "quietThenLoud" the order g4, g4, g3 becomes g4, g3.
  std::vector<std::string> completion;
  for (const std::string& tag : order)
    if (completion.empty() || completion.back() != tag) completion.push_back(tag);
  EXPECT_EQ(completion, c.completion);
}

// A lower number runs first, and any foreground group runs before a quiet one: g3 at 9 beats the
// quiet g4 at 0. Several requests for one group combine to its lowest number, and a single
// foreground request is enough to make it foreground. In "loudThenQuiet" g4 therefore runs in the
// foreground with 0, ahead of g3 with 5. Equal numbers keep the order of creation.
INSTANTIATE_TEST_SUITE_P(
    Orders, BundleGroupQueueTest,
    ::testing::Values(QueueCase{"priority", {{"g3", 5, false}, {"g4", 1, false}}, {"g4", "g3"}},
                      QueueCase{"creation", {{"g2", 0, false}, {"g4", 2, false}, {"g3", 2, false}}, {"g2", "g4", "g3"}},
                      QueueCase{"quietLast", {{"g3", 9, false}, {"g4", 0, true}}, {"g3", "g4"}},
                      QueueCase{"quietThenLoud", {{"g3", 9, false}, {"g4", 0, true}, {"g4", 0, false}}, {"g4", "g3"}},
                      QueueCase{"loudThenQuiet", {{"g3", 5, false}, {"g4", 9, false}, {"g4", 0, true}}, {"g4", "g3"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(BundleGroupTest, APreemptedGroupResumesAtItsBundleWithARangedRequest) {
  std::atomic<bool> reset{true};
  std::vector<std::string> ranges;
  std::mutex mutex;
  // The second bundle of g2 is left out so that the handler below can answer on its route.
  Boot({"assets@g2@two.bundle"});
  const std::string& body = bodies["assets@g2@two.bundle"];
  peer_.server().Get(Route("assets@g2@two.bundle"), [&](const httplib::Request& req, httplib::Response& res) {
    {
      // The handler runs on a server thread, while the test reads the list at the end.
      std::lock_guard lock(mutex);
      ranges.push_back(req.get_header_value("Range"));
    }
    if (!reset) return res.set_content(body, "application/octet-stream");
    res.set_content_provider(body.size(), "application/octet-stream",
                             [&](size_t offset, size_t, httplib::DataSink& sink) {
                               // Sends the first 200,000 of 600,000 bytes; returning false then
                               // breaks the response off.
                               if (offset < 200'000) sink.write(body.data() + offset, 200'000 - offset);
                               return false;
                             });
  });
  Load({"g2"}, "g2", 5);
  FramesUntil([&] { return events.Count("BundleGroupDownloadError:g2") == 1; });
  // The test depends on the retry delay still running, since the other group has to be requested
  // during it.
  ASSERT_TRUE(downloader().RetryPending());
  reset = false;
  // Another group with a lower number takes the head during the retry delay.
  Load({"g3"}, "g3", 1);
  FramesUntil([&] { return results["g2"].size() == 1; });
  EXPECT_EQ(order, (std::vector<std::string>{"g3", "g2"}));
  EXPECT_EQ(results["g2"], std::vector<bool>{true});
  // The finished first bundle is not fetched again when g2 gets its turn back.
  EXPECT_EQ(Requests("assets@g2@one.bundle"), 1u);
  std::lock_guard lock(mutex);
  // The first request asks for the whole file. The second continues after the 200,000 bytes
  // already on disk.
  EXPECT_EQ(ranges, (std::vector<std::string>{"", "bytes=200000-"}));
  // g2 is started twice, once before and once after g3 took its place.
  EXPECT_EQ(events.Count("BundleGroupDownloadStart:g2"), 2u);
}

// g3's bundle fails until `failing` is cleared; the network is up while `online`.
class BundleGroupFailureTest : public BundleGroupTest {
 protected:
  void BootFailing(bool wrongBody = false) {
    Boot({"assets@g3@map.bundle"});
    const std::string& body = bodies["assets@g3@map.bundle"];
    peer_.server().Get(Route("assets@g3@map.bundle"),
                       [this, &body, wrongBody](const httplib::Request&, httplib::Response& res) {
                         // The unwanted body has the right length and other bytes, so just the
                         // digest comparison can tell it apart. Otherwise the failure is a plain
                         // 404.
                         if (!failing)
                           res.set_content(body, "application/octet-stream");
                         else if (wrongBody)
                           res.set_content(Body(body.size(), 'z'), "application/octet-stream");
                         else
                           res.status = 404;
                       });
    // The network state comes from this flag instead of the machine the test runs on. The base
    // fixture's destructor removes the probe.
    SetReachabilityProbe([this] { return online.load(); });
  }
  size_t Errors() { return events.Count("BundleGroupDownloadError:g3"); }
  // Atomic because the server's threads read `failing` while the test changes it.
  std::atomic<bool> failing{true}, online{true};
};

class BundleGroupRetryTest : public BundleGroupFailureTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BundleGroupRetryTest, AutoRetriesAfterTheDelayAndRepeatsOfflineWithoutRequests) {
  bool quiet = GetParam();
  // The delay before a repeat, in frames: longer for quiet downloads.
  int delayFrames = quiet ? 300 : 120;
  BootFailing();
  Load({"g3"}, "a", 0, quiet);
  FramesUntil([&] { return Errors() == 1; });
  ASSERT_EQ(Errors(), 1u);
  // A request with the Auto retry type does not open the dialog.
  EXPECT_EQ(dialog_->shown, 0);
  online = false;
  // Stops three frames short of the delay, and the next six frames cross it. The repeat is thus
  // pinned to a narrow window without relying on the exact frame.
  Frame(delayFrames - 3);
  EXPECT_EQ(Errors(), 1u);
  Frame(6);
  EXPECT_EQ(Errors(), 2u);
  Frame(delayFrames);
  EXPECT_EQ(Errors(), 3u);
  // While offline, a repeat reports an error but sends nothing, so the first attempt is still the
  // only request.
  EXPECT_EQ(Requests("assets@g3@map.bundle"), 1u);
  EXPECT_TRUE(results["a"].empty());
  online = true;
  failing = false;
  FramesUntil([&] { return !results["a"].empty(); });
  EXPECT_EQ(results["a"], std::vector<bool>{true});
  EXPECT_EQ(Errors(), 3u);
  // One request for the first failure and one for the success.
  EXPECT_EQ(Requests("assets@g3@map.bundle"), 2u);
}

INSTANTIATE_TEST_SUITE_P(Delays, BundleGroupRetryTest, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "Quiet" : "Foreground"; });

TEST_F(BundleGroupFailureTest, TheDialogOffersCancelWhenTheLastDialogHolderAskedForIt) {
  BootFailing();
  // The latest holder that wants a dialog decides about its cancel button. An Auto holder has no
  // say, as the third row shows.
  for (auto [first, second, canCancel] :
       std::vector<std::tuple<Retry, Retry, bool>>{{Retry::PopupUIWithCancel, Retry::PopupUI, false},
                                                   {Retry::PopupUI, Retry::PopupUIWithCancel, true},
                                                   {Retry::Auto, Retry::PopupUIWithCancel, true}}) {
    dialog_->shown = 0;
    int64_t a = Load({"g3"}, "first", 0, false, first);
    int64_t b = Load({"g3"}, "second", 0, false, second);
    FramesUntil([&] { return dialog_->shown > 0; });
    EXPECT_EQ(dialog_->shown, 1);
    EXPECT_EQ(dialog_->canCancel, canCancel);
    // Both requests are removed so that the next row starts without holders of g3.
    groups().CancelLoad(a);
    groups().CancelLoad(b);
  }
}

TEST_F(BundleGroupFailureTest, AfterTheDialogsCancelTheAutoHolderCompletesOnceTheNetworkIsBack) {
  BootFailing();
  Load({"g3"}, "auto");
  Load({"g3"}, "cancel", 0, false, Retry::PopupUIWithCancel);
  FramesUntil([&] { return dialog_->shown > 0; });
  ASSERT_TRUE(dialog_->cancel);
  online = false;
  // Stands for the player pressing cancel: the request that offered it ends with false, while the
  // Auto request goes on holding the group.
  dialog_->cancel();
  EXPECT_EQ(results["cancel"], std::vector<bool>{false});
  // Slightly longer than the 120 frames of the foreground delay, so exactly one repeat falls into
  // it.
  Frame(130);
  EXPECT_EQ(Errors(), 2u);  // the offline repeat: no dialog, no request
  EXPECT_EQ(dialog_->shown, 1);
  online = true;
  failing = false;
  FramesUntil([&] { return !results["auto"].empty(); });
  EXPECT_EQ(results["auto"], std::vector<bool>{true});
  EXPECT_EQ(results["cancel"], std::vector<bool>{false});
}

TEST_F(BundleGroupFailureTest, AWrongDigestDeletesTheFileAndNothingCountsAsPresent) {
  BootFailing(true);
  Load({"g3"}, "a");
  FramesUntil([&] { return Errors() == 1; });
  const BundleInfo& b = bundles["assets@g3@map.bundle"];
  EXPECT_TRUE(log().Contains(engine::LogChannel::Error, "文件下载错误: md5对比失败! " + b.name + ", " + b.fileName));
  // Without the deletion, a later attempt could resume from bytes that do not belong to the
  // bundle.
  EXPECT_FALSE(std::filesystem::exists(Area() / b.fileName));
  EXPECT_FALSE(Saved(b.name));
  EXPECT_FALSE(groups().IsLoadedBundle(b.name));
  // The Auto retry is still pending, so serving the right body is enough; no new request is made.
  failing = false;
  FramesUntil([&] { return !results["a"].empty(); });
  EXPECT_EQ(results["a"], std::vector<bool>{true});
  EXPECT_TRUE(Saved(b.name));
}

TEST_F(BundleGroupFailureTest, AFailedMoveLeavesNothingUnderTheBundleName) {
  BootFailing();
  // The peer answers properly here; the failure comes from the move into the saved folder.
  failing = false;
  const BundleInfo& b = bundles["assets@g3@map.bundle"];
  std::filesystem::path target = SavedRoot() / b.fileName;
  // Only writes to this one target fail, so the download itself can finish in its own area.
  engine::files::SetWriteFaultForTests([target](const std::filesystem::path& to) { return to == target; });
  Load({"g3"}, "a");
  FramesUntil([&] { return Errors() == 1; });
  EXPECT_FALSE(std::filesystem::exists(target));
  EXPECT_FALSE(groups().Check("g3"));
  // The hook is global, and it also has to be gone before the retry reaches the move again.
  engine::files::SetWriteFaultForTests(nullptr);
  FramesUntil([&] { return !results["a"].empty(); });
  EXPECT_EQ(results["a"], std::vector<bool>{true});
  // A fresh evaluation confirms that the file really lies in the saved folder.
  groups().Init();
  EXPECT_TRUE(groups().Check("g3"));
}

TEST_F(BundleGroupTest, InitDuringADownloadEndsOpenRequestsOnceAndTheNextRequestDownloads) {
  Boot();
  Load({"g2"}, "a");
  Load({"g2", "g3"}, "b");
  // Ends both open requests inside the call, in the order in which they were made, each with
  // false.
  groups().Init();
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(results["a"], std::vector<bool>{false});
  // Gives the interrupted download time to report back; the ended requests must not hear of it.
  Frame(5);
  Load({"g2"}, "c");
  FramesUntil([&] { return !results["c"].empty(); });
  Frame(2);
  EXPECT_EQ(results["c"], std::vector<bool>{true});
  EXPECT_EQ(results["a"], std::vector<bool>{false});
  EXPECT_EQ(results["b"], std::vector<bool>{false});
}

// ClearAllGroupBundles is a test aid of white-listed devices: the global configuration's
// white list names this device or another.
class BundleGroupClearTest : public BundleGroupTest, public ::testing::WithParamInterface<bool> {
 protected:
  BundleGroupClearTest() : service_(peer_) { hotfix_->gameObject()->AddComponent<NetworkComponent>(); }

  void AnswerWhiteList(bool listed) {
    config_->Manager().AddConfig("AndroidGlobalConfigUrl", false, 0, 0, "dev");
    // Again a develop and a release element; the address in the second one leads to the local
    // service.
    config_->Manager().AddConfig("AndroidGlobalConfigUrl", false, 0, 0, service_.SettingsJson(peer_.Url("/config")));
    service_.ReplyDocument(
        {{"versionConfig", {{"lowestVersion", "1.0.0"}, {"storeVersion", "1.0.0"}, {"versions", {}}}},
         {"whiteList", {{"devices", {listed ? "tester-device" : "someone-else"}}}}});
    auto server = config_->GetServerConfigManager();
    engine::Task<bool> task = server->RequestConfigAsync();
    FramesUntil([&] { return task.IsCompleted(); });
    ASSERT_TRUE(task.IsCompleted() && task.Result());
    // The white list is known only after this answer, so it has to be settled before the clearing
    // is tried.
    ASSERT_EQ(server->IsWhitelistDevice(), listed);
  }

  testing::ServerConfigPeer service_;
};

TEST_P(BundleGroupClearTest, ClearingDuringADownloadEndsOpenRequestsOnceAndForgetsWhatWasPresent) {
  bool listed = GetParam();
  Boot();
  AnswerWhiteList(listed);
  Load({"g3"}, "first");
  FramesUntil([&] { return !results["first"].empty(); });
  ASSERT_TRUE(Saved("assets@g3@map.bundle"));
  // g2's first bundle is in flight.
  Load({"g2"}, "open");
  Load({"g2", "g4"}, "both");
  // On a listed device this deletes the downloaded bundles and ends "open" and "both" with false
  // at once. On another device it changes nothing and the downloads go on.
  groups().ClearAllGroupBundles();
  EXPECT_EQ(order, listed ? (std::vector<std::string>{"first", "open", "both"}) : std::vector<std::string>{"first"});
  EXPECT_EQ(Saved("assets@g3@map.bundle"), !listed);
  EXPECT_EQ(groups().IsLoadedBundle("assets@g3@map.bundle"), !listed);
  // Built-in bundles stay present in both cases.
  EXPECT_TRUE(groups().IsLoadedBundle("assets@c@base.bundle"));
  // Nothing stalls: a new request downloads, and the ended ones hear nothing more.
  Load({"g3"}, "again");
  // On an unlisted device g3 is still present and answers immediately, so the wait also covers
  // "both", which needs g2 and g4.
  FramesUntil([&] { return !results["again"].empty() && (listed || results["both"].size() == 1); });
  Frame(2);
  EXPECT_EQ(results["again"], std::vector<bool>{true});
  // The braces make a list of one element holding this value, not a list of that length.
  EXPECT_EQ(results["open"], std::vector<bool>{!listed});
  EXPECT_EQ(results["both"], std::vector<bool>{!listed});
  // Forgotten and fetched a second time on a listed device, fetched once otherwise.
  EXPECT_EQ(Requests("assets@g3@map.bundle"), listed ? 2u : 1u);
  EXPECT_TRUE(Saved("assets@g3@map.bundle"));
  groups().Init();
  EXPECT_TRUE(groups().Check("g3"));
}

INSTANTIATE_TEST_SUITE_P(Devices, BundleGroupClearTest, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "WhiteListed" : "Other"; });

TEST_F(BundleGroupTest, ACustomGroupSharedWithItsGroupCountsEachBundleOnce) {
  Boot();
  // The one bundle named here is built in, so there is nothing to download and no group is made.
  EXPECT_EQ(groups().CreateCustomGroup({"Assets/C/Base"}), "");
  std::string custom = groups().CreateCustomGroup({"Assets/G2/Two", "Assets/G4/Voice"});
  ASSERT_TRUE(custom.starts_with("custom_group_"));
  int64_t sid = Load({"g2", custom}, "a");
  auto [done, total] = groups().GetProgress(sid);
  // 40,000 + 600,000 + 20,000. The 600,000 bytes of "two" belong to both groups and are counted
  // once; counted twice the total would be 1,260,000.
  EXPECT_EQ(total, 660'000u);
  FramesUntil([&] {
    auto [d, t] = groups().GetProgress(sid);
    EXPECT_LE(d, t);
    return !results["a"].empty();
  });
  EXPECT_EQ(results["a"], std::vector<bool>{true});
  EXPECT_EQ(Requests("assets@g2@two.bundle"), 1u);
  // The same paths give no group now, because both bundles have arrived.
  EXPECT_EQ(groups().CreateCustomGroup({"Assets/G2/Two", "Assets/G4/Voice"}), "");
  EXPECT_EQ(events.Count("BundleGroupDownloadFinish:" + custom), 1u);
}

TEST_F(BundleGroupTest, ScriptsRequestAGroupAndReadItsProgress) {
  Boot();
  engine::lua::State lua;
  BindRuntime(lua);
  engine::lua::Stack<HotfixComponent*>::Push(lua.L(), hotfix_);
  lua_setglobal(lua.L(), "hotfix");
  // `sid` and `done` are Lua globals so that later chunks can reach them. The retry type is passed
  // as its number.
  lua.DoString(R"(
    local groups = hotfix.GroupManager
    assert(groups:Check("c") and not groups:Check("g3"))
    sid = groups:LoadGroup("g3", 0, false, 1, function(ok) done = ok end)
    local size, total = groups:GetProgress(sid)
    assert(size == 0 and total == 30000)
  )");
  // `done` is nil until the callback runs, so a false result also ends the wait and is caught by
  // the next check.
  FramesUntil([&] { return !lua.DoString("return done")[0].IsNil(); });
  EXPECT_TRUE(lua.DoString("return done")[0].AsBool());
  EXPECT_TRUE(lua.DoString("return hotfix.GroupManager:Check('g3')")[0].AsBool());
}

// End to end against a real web server: a group of many bundles, fetched ahead of each
// other, all verified and moved in.
TEST_F(HotfixTest, AGroupDownloadsFromNginx) {
  testing::TempFolder www;
  std::vector<BundleInfo> list = {Bundle("assets@c@base", "base")};
  for (int i = 0; i < 30; ++i) {
    // Thirty different lengths, from 50,000 to 78,913 bytes, each with its own fill character, so
    // no two digests are the same.
    std::string body = Body(50'000 + i * 997, static_cast<char>('a' + i));
    list.push_back(Bundle("assets@map@b" + std::to_string(i), body, "map"));
    testing::WriteFile(www.path() / "res" / (list.back().md5 + ".dat"), body);
  }
  testing::NginxServer nginx(www.path());
  // A machine without nginx skips the test, but an installed server that does not start is a
  // failure.
  if (!nginx.installed()) GTEST_SKIP() << "nginx is not installed";
  ASSERT_TRUE(nginx.running());
  config_->Manager().AddConfig("HotfixUrlAndroid", false, 0, 0, "dev");
  config_->Manager().AddConfig("HotfixUrlAndroid", false, 0, 0, nginx.Url("/res"));
  AssetBundleConfig config = Config(1, list);
  config.allGroups = {"c", "map"};
  WriteBuiltIn(config);
  Merge();
  std::vector<bool> results;
  hotfix_->GroupManager().LoadGroup("map", 0, false, DownloadFailRetryType::Auto,
                                    [&](bool ok) { results.push_back(ok); });
  FramesUntil([&] { return !results.empty(); });
  EXPECT_EQ(results, std::vector<bool>{true});
  // Entry 0 is the base bundle. Entry i was built in round i - 1, so entry 1 has 50,000 bytes of
  // 'a'.
  for (size_t i = 1; i < list.size(); ++i)
    EXPECT_EQ(Saved(list[i]), Body(50'000 + (i - 1) * 997, static_cast<char>('a' + i - 1)));
  hotfix_->GroupManager().Init();
  EXPECT_TRUE(hotfix_->GroupManager().Check("map"));
}

}  // namespace
}  // namespace kestrin::runtime
