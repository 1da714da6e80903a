// The mini event bus: subscriptions, dispatch under mutation, the queue, records.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "mini_runtime/core/events/mini_event_component.h"
#include "mini_runtime/core/mini_kestrin_exception.h"
#include "mini_runtime/core/mini_kestrin_multi_dictionary.h"
#include "runtime/core/kestrin_exception.h"
#include "runtime/root/runtime_registry.h"
#include "tests/support/mini_fixture.h"

namespace kestrin::mini {
namespace {

using ::testing::ElementsAre;
using Value = engine::lua::Value;
using Pool = MiniEventPool<MiniEventParams>;
using Handler = Pool::Handler;
constexpr auto kCmd = MiniEventCmd::UIFadeIn;
constexpr auto kOther = MiniEventCmd::UIFadeOut;

// Turns a thrown std::exception into its text so that messages can be compared exactly. A run that
// throws nothing yields "no error", which then shows up in the failed comparison.
std::string ErrorOf(const std::function<void()>& run) {
  try {
    run();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "no error";
}

// Each call makes a new record without a value map, enough for tests that look only at the command
// and the order of calls.
std::shared_ptr<MiniEventParams> Record(MiniEventCmd cmd = kCmd) {
  return std::make_shared<MiniEventParams>(cmd, nullptr);
}

// A pool whose handlers note their names; each handler may run an extra step.
class MiniEventPoolTest : public ::testing::Test {
 protected:
  // The name is noted before the extra step runs, so a handler that throws, unsubscribes itself or
  // shuts the pool down still appears in calls. Each call builds a new Handler; to unsubscribe or
  // check one later, keep it in a variable and pass that.
  Handler Noting(const std::string& name, std::function<void()> then = {}) {
    return Handler(Handler::Callback([this, name, then](const Value&, const Value&, const auto&) {
      calls.push_back(name);
      if (then) then();
    }));
  }
  Pool pool;
  std::vector<std::string> calls;
};

TEST_F(MiniEventPoolTest, CheckSeesOnlyTheEarliestSubscriptionOfAUserData) {
  Value u = Value::String("widget");
  Handler h1 = Noting("h1"), h2 = Noting("h2");
  pool.Subscribe(MiniEventCmd::TextLocalizingRefresh, u, h1);
  // A duplicate is the same command, user data and handler together. The message uses the
  // command's name when it has one.
  EXPECT_EQ(ErrorOf([&] { pool.Subscribe(MiniEventCmd::TextLocalizingRefresh, u, h1); }),
            "不允许事件 'TextLocalizingRefresh' 有重复处理函数。");
  // The first Subscribe succeeds and the second throws. 42 has no name, so the message prints the
  // number, and its one subscription stays in the pool.
  EXPECT_EQ(ErrorOf([&] {
              pool.Subscribe(MiniEventCmd(42), u, h1);
              pool.Subscribe(MiniEventCmd(42), u, h1);
            }),
            "不允许事件 '42' 有重复处理函数。");

  pool.Subscribe(kCmd, u, h1);
  pool.Subscribe(kCmd, u, h2);
  // Check compares h2 only with the first subscription under u, which is h1, so it answers false
  // although h2 is subscribed.
  EXPECT_FALSE(pool.Check(kCmd, u, h2));
  pool.Subscribe(kCmd, u, h2);  // Check does not see the first h2: accepted again
  EXPECT_EQ(pool.SubscribedEventCount(kCmd), 3);
  // The three commands are TextLocalizingRefresh, 42 and kCmd.
  EXPECT_EQ(pool.SubscribedEventTypeCount(), 3);
  // One call removes one subscription: h1, h2, h2 becomes h1, h2, and the dispatch below calls
  // each once.
  pool.Unsubscribe(kCmd, u, h2);
  pool.Unsubscribe(kCmd, u, Noting("never"));  // absent pair: nothing
  pool.Unsubscribe(kOther, u, h2);             // command without subscriptions: nothing
  EXPECT_EQ(pool.SubscribedEventCount(kCmd), 2);
  EXPECT_EQ(pool.SubscribedEventCount(kOther), 0);
  pool.FireNow({}, Record());
  EXPECT_THAT(calls, ElementsAre("h1", "h2"));

  EXPECT_EQ(ErrorOf([&] { pool.Subscribe(kCmd, u, Handler()); }), "事件处理函数无效。");
  EXPECT_EQ(ErrorOf([&] { pool.Check(kCmd, u, nullptr); }), "事件处理函数无效。");
  EXPECT_EQ(ErrorOf([&] { pool.Unsubscribe(kCmd, u, nullptr); }), "事件处理函数无效。");
  EXPECT_EQ(ErrorOf([&] { pool.Fire({}, nullptr); }), "事件参数无效。");
  EXPECT_EQ(ErrorOf([&] { pool.FireNow({}, nullptr); }), "事件参数无效。");
  // The refused Subscribe must leave nothing behind on kOther, because the Check that follows
  // depends on that command having no subscriptions.
  EXPECT_THROW(pool.Subscribe(kOther, Value(), h1), std::invalid_argument);
  EXPECT_FALSE(pool.Check(kOther, Value(), h1));  // no subscriptions: nil is not looked at
  EXPECT_THROW(pool.Check(kCmd, Value(), h1), std::invalid_argument);
}

// Subscriptions A and B on kCmd (and what the case adds); A's handler runs the mutation.
struct MutationCase {
  const char* name;
  // False leaves A as the last subscriber on kCmd, the position where appending during a dispatch
  // behaves differently.
  bool withB;
  // Runs inside A, so it happens on both events and has to be repeatable. Unsubscribing an absent
  // pair does nothing; subscribing twice would throw.
  std::function<void(MiniEventPoolTest&, Pool&, Handler& a, Handler& b, Handler& c)> mutate;
  std::vector<std::string> firstEvent, secondEvent;
};

TEST_F(MiniEventPoolTest, DispatchFollowsChangesMadeByItsHandlers) {
  const std::vector<MutationCase> cases = {
      {"A unsubscribes itself",
       true,
       [](auto&, Pool& p, Handler& a, auto&, auto&) { p.Unsubscribe(kCmd, Value::String("a"), a); },
       {"A", "B"},
       {"B"}},
      {"A unsubscribes B",
       true,
       [](auto&, Pool& p, auto&, Handler& b, auto&) { p.Unsubscribe(kCmd, Value::String("b"), b); },
       {"A"},
       {"A"}},
      {"A subscribes C behind B",
       true,
       [](auto&, Pool& p, auto&, auto&, Handler& c) {
         // A runs again on the second event, when C is already subscribed; without this test the
         // duplicate would throw. B still follows A here, so C, appended behind B, is reached
         // within the first event.
         if (!p.Check(kCmd, Value::String("c"), c)) p.Subscribe(kCmd, Value::String("c"), c);
       },
       {"A", "B", "C"},
       {"A", "B", "C"}},
      {"A alone subscribes C",
       false,
       [](auto&, Pool& p, auto&, auto&, Handler& c) {
         // With nothing behind A, the event ends with A even though C has just been added. C gets
         // its first call from the second event.
         if (!p.Check(kCmd, Value::String("c"), c)) p.Subscribe(kCmd, Value::String("c"), c);
       },
       {"A"},
       {"A", "C"}},
      // B's pair is also on kOther: unsubscribing it there leaves B due here.
      {"A unsubscribes B's pair on another command",
       true,
       [](auto&, Pool& p, auto&, Handler& b, auto&) { p.Unsubscribe(kOther, Value::String("b"), b); },
       {"A", "B"},
       {"A", "B"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new pool keeps subscriptions from leaking between cases, while calls belongs to the
    // fixture and has to be cleared by hand.
    Pool p;
    calls.clear();
    // a is declared empty and filled on the next line because its own step refers to it. The step
    // holds references, so the handlers and the pool must outlive both dispatches.
    Handler a, b = Noting("B"), cc = Noting("C");
    a = Noting("A", [&] { c.mutate(*this, p, a, b, cc); });
    p.Subscribe(kCmd, Value::String("a"), a);
    if (c.withB) p.Subscribe(kCmd, Value::String("b"), b);
    // This subscription gives the last case something to remove on another command; nothing is
    // fired on kOther.
    p.Subscribe(kOther, Value::String("b"), b);
    p.FireNow({}, Record());
    EXPECT_EQ(calls, c.firstEvent);
    calls.clear();
    p.FireNow({}, Record());
    EXPECT_EQ(calls, c.secondEvent);
  }
}

TEST_F(MiniEventPoolTest, NestedDispatchesOfOneRecordKeepTheirOwnPlace) {
  auto e = Record();
  bool nested = false;
  pool.Subscribe(kCmd, Value::String("a"), Noting("A", [&] {
                   // The inner dispatch calls A as well, so without this flag A would fire the
                   // record again without end.
                   if (nested) return;
                   nested = true;
                   pool.FireNow({}, e);  // the same record, inside its own dispatch
                 }));
  pool.Subscribe(kCmd, Value::String("b"), Noting("B"));
  pool.FireNow({}, e);
  // The outer dispatch calls A, the inner one runs A and B to its end, and then the outer one goes
  // on to its own B. If both shared one position kept per record, the outer B could be lost.
  EXPECT_THAT(calls, ElementsAre("A", "A", "B", "B"));
}

TEST_F(MiniEventPoolTest, AFailingHandlerEndsItsEventAndLeavesTheQueueForTheNextDrain) {
  bool fail = true;
  pool.Subscribe(kCmd, Value::String("a"), Noting("A", [&] {
                   if (fail) throw std::runtime_error("handler failed");
                 }));
  pool.Subscribe(kCmd, Value::String("b"), Noting("B"));
  pool.Fire({}, Record());
  pool.Fire({}, Record());
  // The first event leaves the queue before its handlers finish, so the exception costs B that
  // event and one event remains. The next Update starts with the second event and does not repeat
  // the first.
  EXPECT_THROW(pool.Update(), std::runtime_error);
  EXPECT_THAT(calls, ElementsAre("A"));
  EXPECT_EQ(pool.EventsForFireCount(), 1);
  fail = false;
  pool.Update();
  EXPECT_THAT(calls, ElementsAre("A", "A", "B"));
}

TEST_F(MiniEventPoolTest, QueuedEventsArriveInFiringOrderIncludingThoseFiredByHandlers) {
  std::vector<int> seen;
  std::atomic<bool> draining{false};
  int refires = 0;
  pool.Subscribe(kCmd, Value::String("n"),
                 Handler(Handler::Callback([&](const Value& sender, const Value&, const auto& e) {
                   // The sender carries a sequence number, so seen records the order of delivery.
                   seen.push_back(static_cast<int>(*sender.AsInteger()));
                   draining = true;
                   // Just the first delivery fires the extra event; firing one each time would
                   // keep the queue from emptying.
                   if (e->Cmd() == kCmd && refires++ == 0) pool.Fire(Value::Integer(100), Record());
                 })));
  // 0 and 1 are queued before the worker starts, which makes their places at the front certain.
  pool.Fire(Value::Integer(0), Record());
  pool.Fire(Value::Integer(1), Record());
  // A worker fires while the main thread drains; its events keep their order.
  std::thread worker([&] {
    for (int i = 2; i < 50; ++i) pool.Fire(Value::Integer(i), Record());
  });
  while (!draining) pool.Update();
  // After the join no more events can be added, so the drains below can empty the queue. Their
  // number is capped so that a queue that never empties fails the test instead of hanging it.
  worker.join();
  for (int i = 0; i < 10 && pool.EventsForFireCount() > 0; ++i) pool.Update();
  // 2 events from the start, 48 from the worker (2 to 49) and 1 from the handler make 51.
  ASSERT_EQ(seen.size(), 51u);
  EXPECT_EQ(seen[0], 0);
  EXPECT_EQ(seen[1], 1);
  std::vector<int> workerOrder;
  // 100 is left out because its place among the worker's events depends on thread timing; just the
  // worker's own order is fixed.
  for (int v : seen)
    if (v >= 2 && v < 50) workerOrder.push_back(v);
  EXPECT_TRUE(std::is_sorted(workerOrder.begin(), workerOrder.end()));
  // The handler's own event came after those queued before it.
  auto refired = std::find(seen.begin(), seen.end(), 100);
  // Places 0 and 1 belong to the two events queued first, so 100 can stand at place 2 at the
  // earliest.
  EXPECT_GT(refired - seen.begin(), 1);

  // Clear has to come before any further Update: this event has a nil sender, and the handler
  // reads its sender as an integer.
  pool.Fire({}, Record());
  pool.Clear();
  EXPECT_EQ(pool.EventsForFireCount(), 0);
}

TEST_F(MiniEventPoolTest, ShutdownEndsARunningDispatchAndDropsEverything) {
  // Shutdown is called while the pool is still dispatching to A. B is due next but must not run,
  // and the event queued beforehand is dropped without being delivered.
  pool.Subscribe(kCmd, Value::String("a"), Noting("A", [&] { pool.Shutdown(); }));
  pool.Subscribe(kCmd, Value::String("b"), Noting("B"));
  pool.Fire({}, Record());
  pool.FireNow({}, Record());
  EXPECT_THAT(calls, ElementsAre("A"));
  EXPECT_EQ(pool.SubscribedEventTypeCount(), 0);
  EXPECT_EQ(pool.EventsForFireCount(), 0);
}

TEST(MiniMultiDictionaryTest, KeysAndNodesGoWithTheirLastValue) {
  MiniKestrinMultiDictionary<int, std::shared_ptr<int>> d;
  auto one = std::make_shared<int>(1), two = std::make_shared<int>(2), three = std::make_shared<int>(3);
  d.Add(7, one);
  d.Add(7, two);
  d.Add(9, three);
  auto firstRange = d[7];
  EXPECT_TRUE(d.Remove(7, one));  // the first value: a new range, same terminal
  EXPECT_NE(d[7].First(), firstRange.First());
  EXPECT_EQ(d[7].Terminal(), firstRange.Terminal());
  EXPECT_EQ(d[7].Count(), 1u);
  // A value already removed from its key and a key that was never added both answer false without
  // an error.
  EXPECT_FALSE(d.Remove(7, one));
  EXPECT_FALSE(d.Remove(8, one));
  EXPECT_TRUE(d.Remove(9, three));  // the only value: key and both nodes go
  EXPECT_EQ(d.Count(), 1u);
  EXPECT_FALSE(d.Contains(9));
}

TEST(MiniEventParamsTest, ValuesReadThroughTheirTextForms) {
  auto objects = std::make_shared<MiniEventObjects>();
  objects->Set("int", Value::Integer(-12));
  // A whole number stored as floating point has the text "3", which is why it can also be read as
  // an integer. The text "0.1" cannot, so GetInt throws for it.
  objects->Set("whole", Value::Number(3.0));
  objects->Set("float", Value::Number(0.1));
  objects->Set("yes", Value::Boolean(true));
  // The surrounding spaces do not stop the text from being read as 42.
  objects->Set("text", Value::String(" 42 "));
  objects->Set("nil", Value());
  MiniEventParams e(kCmd, objects);
  EXPECT_EQ(e.GetString("int"), "-12");
  EXPECT_EQ(e.GetString("whole"), "3");
  EXPECT_EQ(e.GetString("float"), "0.1");
  EXPECT_EQ(e.GetString("yes"), "True");
  EXPECT_EQ(e.GetInt("whole"), 3);
  EXPECT_EQ(e.GetInt("text"), 42);
  EXPECT_FLOAT_EQ(e.GetFloat("float"), 0.1f);
  EXPECT_TRUE(e.GetBool("yes"));
  EXPECT_THROW(e.GetInt("float"), runtime::KestrinException);
  // "-12" is not the text of a boolean, and a number is not taken as true for being nonzero: the
  // read throws.
  EXPECT_THROW(e.GetBool("int"), runtime::KestrinException);
  // nil and missing names read as missing.
  EXPECT_EQ(e.GetInt("nil"), 0);
  EXPECT_EQ(e.GetString("missing"), "");
  EXPECT_TRUE(e.GetObject("missing").IsNil());
  objects->Set("late", Value::Integer(5));  // the record shares the firing code's map
  EXPECT_EQ(e.GetInt("late"), 5);
  // After Clear the command is None and "late" reads as missing, giving the default 0.
  e.Clear();
  EXPECT_EQ(e.Cmd(), MiniEventCmd::None);
  EXPECT_EQ(e.GetInt("late"), 0);
}

class MiniEventComponentTest : public testing::MiniTest {};

TEST_F(MiniEventComponentTest, ScriptsSubscribeAndFireThroughTheComponentOnceItStarted) {
  engine::GameObject* object = world().CreateObject("Early");
  auto* early = object->AddComponent<MiniEventComponent>();
  // The component has been added but not started, so it has no event manager yet, and firing
  // reports that with a message.
  EXPECT_EQ(ErrorOf([&] { early->Fire({}, kCmd, nullptr); }), "EventManager 无效。");
  // Removed before the boot, so the component fetched below is the one BootMini sets up.
  world().DestroyImmediate(object);

  BootMini();
  MiniEventComponent* events = MiniRoot::Event();
  ASSERT_NE(events, nullptr);
  ASSERT_NE(events->EventManager(), nullptr);
  engine::lua::State lua;
  runtime::BindRuntime(lua);
  BindMiniRuntime(lua);
  lua.Globals().Set(std::string("events"), events);
  lua.DoString(R"(
    local Events = Kestrin.MiniRuntime.MiniEventComponent
    got = {}
    function onFade(sender, userData, e)
      got[#got + 1] = userData .. ":" .. e:GetString("name") .. ":" .. e:GetInt("n")
    end
    events:Subscribe(Kestrin.MiniRuntime.MiniEventCmd.UIFadeIn, "me", onFade)
    checked = events:Check(Kestrin.MiniRuntime.MiniEventCmd.UIFadeIn, "me", onFade)
    events:Fire(nil, Kestrin.MiniRuntime.MiniEventCmd.UIFadeIn, {name = "x", n = 2})
    events:Fire(nil, Kestrin.MiniRuntime.MiniEventCmd.UIFadeIn, nil)
  )");
  EXPECT_TRUE(lua.Globals().Get<bool>(std::string("checked")));
  // Fire only queues: both events wait, and no script handler has run, until the next frame drains
  // them.
  EXPECT_EQ(events->EventsForFireCount(), 2);
  Frame();
  EXPECT_EQ(events->EventsForFireCount(), 0);
  // This runs as a separate chunk, yet onFade is the same global function, so it matches the
  // earlier subscription. That was the only one on the bus, hence the count of 0.
  lua.DoString("events:Unsubscribe(Kestrin.MiniRuntime.MiniEventCmd.UIFadeIn, 'me', onFade)");
  EXPECT_EQ(events->SubscribedEventTypeCount(), 0);
  engine::lua::Table got = lua.Globals().Get<engine::lua::Table>(std::string("got"));
  EXPECT_EQ(got.RawGet<std::string>(1), "me:x:2");
  // The second event was fired with nil in place of a table: the name reads as empty text and n as
  // 0, leaving "me::0".
  EXPECT_EQ(got.RawGet<std::string>(2), "me::0");
}

}  // namespace
}  // namespace kestrin::mini
