/*
 * Checks the event component from C++: who may subscribe, the order in which handlers run, and
 * what happens when they change subscriptions, throw or fire further events. Handlers made by the
 * fixture's Recorder append a label to a shared journal, and most expectations compare that
 * journal with the expected call order. Events take two paths: Fire queues them for the update
 * that Frame triggers, FireNow dispatches them within the call. Subscriptions are keyed by command
 * and user data, and the handler must match as well for Check and Unsubscribe.
 */
#include "runtime/core/events/event_component.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "runtime/core/components/kestrin_components_group.h"
#include "tests/support/engine_fixture.h"

namespace kestrin::runtime {
namespace {

using engine::lua::Value;
using ::testing::ElementsAre;
using Handler = EventComponent::Handler;

constexpr EventCmd kCmd = EventCmd::HotfixAllOver;

class EventComponentTest : public testing::EngineTest {
 protected:
  EventComponentTest() {
    KestrinComponentsGroup::Clear();
    events = engine::GameObject::Create("Events")->AddComponent<EventComponent>();
  }

  // A handler that writes `label` to the journal and then runs `then`.
  Handler Recorder(std::string label, std::function<void()> then = {}) {
    // The label and the follow-up are copied into the handler, but the journal is reached through
    // `this`, so a handler must not be called after the fixture is gone. The label is written
    // before `then` runs; a handler that dispatches another event therefore appears ahead of the
    // one it triggers.
    return Handler([this, label, then](const Value&, const Value&, const std::shared_ptr<EventParams>&) {
      journal.push_back(label);
      if (then) then();
    });
  }
  void FireNow(EventCmd cmd = kCmd) { events->FireNow(Value(), std::make_shared<EventParams>(cmd, std::nullopt)); }

  template <class F>
  static std::string MessageOf(F&& call) {
    // Returns the text of a std::exception, or a marker when nothing is thrown, so a missing
    // exception shows up as a readable mismatch. Exceptions of other types pass through to the
    // test.
    try {
      call();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "(nothing thrown)";
  }

  EventComponent* events = nullptr;
  std::vector<std::string> journal;
};

TEST_F(EventComponentTest, SameTripleTwiceRaisesAndOtherUserDataJoinsTheSameEntry) {
  Handler handler = Recorder("h");
  events->Subscribe(kCmd, Value::Integer(1), handler);
  EXPECT_EQ(MessageOf([&] { events->Subscribe(kCmd, Value::Integer(1), handler); }),
            "不允许事件 'HotfixAllOver' 有重复处理函数。");

  // Other user data makes a second subscription, yet both counts stay at 1: they count the
  // command's entry, not the subscriptions in it. FireNow below calls the handler once for each of
  // the two.
  events->Subscribe(kCmd, Value::Integer(2), handler);
  EXPECT_EQ(events->SubscribedEventCount(kCmd), 1u);
  EXPECT_EQ(events->SubscribedEventTypeCount(), 1u);
  EXPECT_TRUE(events->Check(kCmd, Value::Integer(2), handler));

  // One handler per command and user data.
  Handler other = Recorder("other");
  // The pair of command and user data 1 is taken, so a different handler is refused too. Check
  // then confirms that it was not stored, and the journal shows the first handler still in place.
  EXPECT_THROW(events->Subscribe(kCmd, Value::Integer(1), other), std::invalid_argument);
  EXPECT_FALSE(events->Check(kCmd, Value::Integer(1), other));
  FireNow();
  EXPECT_THAT(journal, ElementsAre("h", "h"));
}

TEST_F(EventComponentTest, NullHandlerAndNullEventAreRefused) {
  const std::string noHandler = "事件处理函数无效。";
  EXPECT_EQ(MessageOf([&] { events->Subscribe(kCmd, Value(), Handler()); }), noHandler);
  EXPECT_EQ(MessageOf([&] { events->Unsubscribe(kCmd, Value(), Handler()); }), noHandler);
  EXPECT_EQ(MessageOf([&] { events->Check(kCmd, Value(), Handler()); }), noHandler);
  // A Handler built around an empty callback is refused just like a default-constructed one.
  EXPECT_EQ(MessageOf([&] { events->Subscribe(kCmd, Value(), Handler(Handler::Callback())); }), noHandler);
  EXPECT_EQ(MessageOf([&] { events->GetEventManager()->Fire(Value(), nullptr); }), "事件参数无效。");
  EXPECT_EQ(MessageOf([&] { events->FireNow(Value(), nullptr); }), "事件参数无效。");
  EXPECT_EQ(events->SubscribedEventTypeCount(), 0u);
}

TEST_F(EventComponentTest, LastUnsubscribeDropsTheCommandAndItsEventsAreDroppedSilently) {
  Handler handler = Recorder("h");
  events->Subscribe(kCmd, Value::Integer(1), handler);
  events->Subscribe(kCmd, Value::Integer(2), handler);
  events->Subscribe(EventCmd::HotfixError, Value(), handler);
  ASSERT_EQ(events->SubscribedEventTypeCount(), 2u);

  events->Unsubscribe(kCmd, Value::Integer(1), Recorder("not subscribed"));  // an absent pair: nothing
  events->Unsubscribe(kCmd, Value::Integer(1), handler);
  EXPECT_EQ(events->SubscribedEventTypeCount(), 2u);
  // The first removal left user data 2 subscribed, so the command stayed counted. This one empties
  // its entry, and the type count falls from 2 to 1, with only HotfixError left.
  events->Unsubscribe(kCmd, Value::Integer(2), handler);
  EXPECT_EQ(events->SubscribedEventTypeCount(), 1u);
  EXPECT_EQ(events->SubscribedEventCount(kCmd), 0u);

  // Emptied here so that the check at the end covers only the event fired without a handler.
  log().Clear();
  events->Fire(Value(), kCmd, std::nullopt);
  Frame();
  EXPECT_THAT(journal, ElementsAre());
  EXPECT_EQ(events->EventsForFireCount(), 0u);
  EXPECT_TRUE(log().Lines().empty());
}

TEST_F(EventComponentTest, HandlerRemovingItselfAndTheNextOneDuringDispatch) {
  // Declared before they are assigned because the callbacks capture them by reference and use them
  // to subscribe and unsubscribe. They have to stay alive through both dispatches.
  Handler a, b, c, d;
  a = Recorder("a", [&] {
    // Removes the handler that is running and then the one due next. The walk must still find its
    // way to c.
    events->Unsubscribe(kCmd, Value::Integer(1), a);
    events->Unsubscribe(kCmd, Value::Integer(2), b);
  });
  b = Recorder("b");
  c = Recorder("c", [&] {
    // c runs for both events. Without this check the second run would subscribe d again under user
    // data 4, which raises the duplicate error.
    if (!events->Check(kCmd, Value::Integer(4), d)) events->Subscribe(kCmd, Value::Integer(4), d);
  });
  d = Recorder("d");
  events->Subscribe(kCmd, Value::Integer(1), a);
  events->Subscribe(kCmd, Value::Integer(2), b);
  events->Subscribe(kCmd, Value::Integer(3), c);

  FireNow();  // b is skipped; d, added during the walk, waits for the next event
  EXPECT_THAT(journal, ElementsAre("a", "c"));
  FireNow();
  EXPECT_THAT(journal, ElementsAre("a", "c", "c", "d"));
  // c and d are both subscribed at this point, under user data 3 and 4, and the command still
  // counts as one.
  EXPECT_EQ(events->SubscribedEventCount(kCmd), 1u);
}

TEST_F(EventComponentTest, LastHandlerUnsubscribingDuringDispatchEndsItCleanly) {
  Handler only;
  only = Recorder("only", [&] {
    // Takes away the only handler while the walk is still inside the command's entry, so the walk
    // has to end without touching that entry again.
    events->Unsubscribe(kCmd, Value(), only);
    events->Subscribe(EventCmd::GDPROver, Value(), only);  // may reuse the released entry node
  });
  events->Subscribe(kCmd, Value(), only);
  FireNow();
  // No handler is left for the command, hence a single "only" in the journal. The GDPROver
  // subscription made during the first dispatch is not called either.
  FireNow();
  EXPECT_THAT(journal, ElementsAre("only"));
  EXPECT_EQ(events->SubscribedEventCount(kCmd), 0u);
  EXPECT_EQ(events->SubscribedEventCount(EventCmd::GDPROver), 1u);
}

TEST_F(EventComponentTest, HandlersRunInInsertionOrderAndOneAddedAgainGoesLast) {
  std::vector<Handler> handlers;
  for (int i = 1; i <= 3; ++i) {
    handlers.push_back(Recorder(std::to_string(i)));
    events->Subscribe(kCmd, Value::Integer(i), handlers.back());
  }
  // The position comes from the time of subscribing, not from the user data: 1, 2, 3 becomes 2, 3
  // after the removal and 2, 3, 1 once 1 is added back.
  events->Unsubscribe(kCmd, Value::Integer(1), handlers[0]);
  events->Subscribe(kCmd, Value::Integer(1), handlers[0]);
  FireNow();
  EXPECT_THAT(journal, ElementsAre("2", "3", "1"));
}

// User data is compared as Lua compares table keys, with nil a key like any other.
TEST_F(EventComponentTest, UserDataEqualityIsLuaRawEquality) {
  struct Case {
    Value subscribed, probed;
    bool same;
  };
  int anchor = 0;
  // Integer 1 and the float 1.0 are the same key, while the string "1" is another one. Light
  // userdata is compared by address, so two different addresses never match.
  const Case cases[] = {
      {Value(), Value(), true},
      {Value(), Value::Boolean(false), false},
      {Value::Integer(1), Value::Number(1.0), true},
      {Value::Integer(1), Value::String("1"), false},
      {Value::String("ui"), Value::String("ui"), true},
      {Value::Boolean(true), Value::Boolean(true), true},
      {Value::LightUserdata(&anchor), Value::LightUserdata(&anchor), true},
      {Value::LightUserdata(&anchor), Value::LightUserdata(&journal), false},
  };
  for (const Case& c : cases) {
    Handler handler = Recorder("h");
    events->Subscribe(kCmd, c.subscribed, handler);
    EXPECT_EQ(events->Check(kCmd, c.probed, handler), c.same) << c.subscribed.ToDisplayString();
    // Unsubscribes with the probed value, not the subscribed one. For equal values that empties
    // the command (count 0); for unequal ones it does nothing (count 1).
    events->Unsubscribe(kCmd, c.probed, handler);
    EXPECT_EQ(events->SubscribedEventTypeCount(), c.same ? 0u : 1u) << c.subscribed.ToDisplayString();
    // Rows with unequal values leave their subscription behind. It has to go before the next row,
    // whose expected count assumes an empty start.
    events->GetEventManager()->Shutdown();
  }
  // NaN is not equal to itself and cannot be a table key in Lua, so it is refused as user data.
  EXPECT_THROW(events->Subscribe(kCmd, Value::Number(std::nan("")), Recorder("h")), std::invalid_argument);
}

TEST_F(EventComponentTest, EventFiredOnWorkerIsCountedUntilTheNextUpdate) {
  std::thread::id handledOn;
  events->Subscribe(kCmd, Value(), Handler([&](const Value&, const Value&, const std::shared_ptr<EventParams>& e) {
                      handledOn = std::this_thread::get_id();
                      journal.push_back(std::to_string(static_cast<int>(e->Cmd())));
                    }));
  std::thread worker([&] { events->Fire(Value::String("worker"), kCmd, std::nullopt); });
  // Joining first makes sure that the worker's Fire has finished before the count is read.
  worker.join();
  EXPECT_EQ(events->EventsForFireCount(), 1u);
  EXPECT_THAT(journal, ElementsAre());

  Frame();
  EXPECT_THAT(journal, ElementsAre("1"));
  // The handler ran on the thread that called Frame, although the event was fired on the worker.
  EXPECT_EQ(handledOn, std::this_thread::get_id());
  EXPECT_EQ(events->EventsForFireCount(), 0u);
}

TEST_F(EventComponentTest, ThrowingHandlerLeavesTheRestOfTheQueueForTheNextFrame) {
  int calls = 0;
  events->Subscribe(kCmd, Value(), Handler([&](const Value& sender, const Value&, const std::shared_ptr<EventParams>&) {
                      ++calls;
                      journal.push_back(sender.ToDisplayString());
                      // Fails on the second of four events. That event is used up all the same:
                      // two remain queued, and the next frame handles 3 and 4 without repeating 2.
                      if (calls == 2) throw std::runtime_error("handler failed");
                    }));
  for (int i = 1; i <= 4; ++i) events->Fire(Value::Integer(i), kCmd, std::nullopt);

  Frame();
  EXPECT_THAT(journal, ElementsAre("1", "2"));
  EXPECT_EQ(events->EventsForFireCount(), 2u);
  // Frame itself does not throw; the handler's exception ends up in the error log.
  EXPECT_TRUE(log().Contains(engine::LogChannel::Error, "handler failed"));

  Frame();
  EXPECT_THAT(journal, ElementsAre("1", "2", "3", "4"));
  EXPECT_EQ(events->EventsForFireCount(), 0u);
}

TEST_F(EventComponentTest, EventsQueuedByHandlersRunInTheSameUpdateAndFireNowRunsAtOnce) {
  events->Subscribe(EventCmd::HotfixError, Value(), Recorder("error"));
  events->Subscribe(kCmd, Value(), Recorder("done", [&] {
                      // The queued event has to wait until this handler returns, while the FireNow
                      // after it runs "error" nested inside the handler. Both entries are there
                      // after one Frame, so the update also drains events added while it runs.
                      events->Fire(Value(), EventCmd::HotfixError, std::nullopt);
                      FireNow(EventCmd::HotfixError);
                    }));
  events->Fire(Value(), kCmd, std::nullopt);
  Frame();
  EXPECT_THAT(journal, ElementsAre("done", "error", "error"));
  EXPECT_EQ(events->EventsForFireCount(), 0u);
}

TEST_F(EventComponentTest, ThreadFiringDuringDispatchWaitsForTheHandlers) {
  std::atomic<bool> firing = false, fired = false;
  std::thread worker;
  // Waits for `flag` or about `ms` milliseconds.
  auto waitFor = [](const std::atomic<bool>& flag, int ms) {
    for (int i = 0; i < ms && !flag; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  events->Subscribe(kCmd, Value(), Recorder("h", [&] {
                      // Assigning to a std::thread that is still joinable terminates the program,
                      // so a repeated call must not start a second worker.
                      if (worker.joinable()) return;
                      worker = std::thread([&] {
                        // Raised just before Fire, so the handler knows that the worker has
                        // reached the call when it starts its second wait.
                        firing = true;
                        events->Fire(Value(), EventCmd::HotfixError, std::nullopt);
                        fired = true;
                      });
                      // The worker is at its Fire; a Fire that does not wait ends well within the bound.
                      waitFor(firing, 5000);
                      // This wait must be bounded. The worker's Fire returns only after the
                      // dispatch is over, so waiting here for `fired` without a limit would never
                      // end. When Fire blocks as expected, the full 50 rounds pass.
                      waitFor(fired, 50);
                      journal.push_back(fired ? "worker got in" : "worker waited");
                    }));
  events->Fire(Value(), kCmd, std::nullopt);
  Frame();
  // Joined only after Frame, because the worker cannot finish while the dispatch is running. The
  // join also makes the final value of `fired` certain.
  worker.join();
  EXPECT_THAT(journal, ElementsAre("h", "worker waited"));
  EXPECT_TRUE(fired);
}

TEST_F(EventComponentTest, PayloadReachesTheHandlerWithSenderAndUserData) {
  std::map<std::string, std::string> seen;
  events->Subscribe(kCmd, Value::String("panel"),
                    Handler([&](const Value& sender, const Value& userData, const std::shared_ptr<EventParams>& e) {
                      seen["sender"] = sender.ToDisplayString();
                      seen["userData"] = userData.ToDisplayString();
                      // `at` throws if the name is missing, so a lost payload cannot pass
                      // unnoticed as an empty string.
                      seen["url"] = e->Objects()->at("url").ToDisplayString();
                    }));
  events->Fire(Value::Integer(7), kCmd, EventObjects{{"url", Value::String("https://example.test")}});
  Frame();
  // std::map iterates in key order, so "url" comes before "userData" whatever the order of the
  // assignments in the handler.
  EXPECT_THAT(seen, ElementsAre(std::pair<const std::string, std::string>("sender", "7"),
                                std::pair<const std::string, std::string>("url", "https://example.test"),
                                std::pair<const std::string, std::string>("userData", "panel")));
}

}  // namespace
}  // namespace kestrin::runtime
