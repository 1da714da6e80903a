/*
 * Steps an engine frame by frame and checks when routines and tasks go on, what stops them and
 * where their failures end up. Routines are started on a Behaviour and end with it, while tasks
 * stand alone and often wait on a Promise that the test completes from this thread or from a
 * worker. Suspended code goes on while a frame is stepped, so a test starts a coroutine, runs
 * frames and then reads the journal, flag or counter that the coroutine wrote.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/task.h"
#include "tests/support/engine_fixture.h"

namespace kestrin::engine {
namespace {

using ::testing::ElementsAre;

class Host : public Behaviour {
  KESTRIN_OBJECT(Host, Behaviour)
};
// The function-local static is built on the first call and shared by later ones, so a type is
// known by the address of its TypeInfo.
const TypeInfo& Host::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Host>("Tests.Host");
  return type;
}

class RoutineTest : public testing::EngineTest {
 protected:
  // Member initializers run after the base class is constructed, so what EngineTest sets up in its
  // constructor is there when this object is created.
  Host* host = GameObject::Create("host")->AddComponent<Host>();
  std::vector<std::string> journal;
};

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenEachWaitKind) {
  Frame();  // frame 1
  auto routine = [](std::vector<std::string>& j, const Time& time) -> Routine {
    j.push_back("start@" + std::to_string(time.frameCount()));
    co_await NextFrame();
    j.push_back("next@" + std::to_string(time.frameCount()));
    co_await EndOfFrame();
    j.push_back("end@" + std::to_string(time.frameCount()));
    co_await WaitForSeconds(0.04);  // 2.4 frames of 1/60 s: due on the third
    j.push_back("seconds@" + std::to_string(time.frameCount()));
  };
  // The body runs up to its first co_await before StartRoutine returns, so the journal has an
  // entry without another frame.
  host->StartRoutine(routine(journal, engine().time()));
  EXPECT_THAT(journal, ElementsAre("start@1"));
  Frame(5);
  // The timed wait begins at the end of frame 2. After frame 4 only 0.033 s have passed, after
  // frame 5 it is 0.05 s, which covers the 0.04 s. The run goes on to frame 6, so a resume that
  // came one frame late would show as "seconds@6".
  EXPECT_THAT(journal, ElementsAre("start@1", "next@2", "end@2", "seconds@5"));
}

TEST_F(RoutineTest, ScaledWaitPausesWithTimeScaleZero) {
  bool done = false;
  auto routine = [](bool& flag) -> Routine {
    co_await WaitForSeconds(0.01);
    flag = true;
  };
  engine().time().SetTimeScale(0);
  host->StartRoutine(routine(done));
  // Ten frames are about 0.167 s of real time, far more than the 0.01 s waited for, but scaled
  // time stands still. With the scale back at 1, a single frame adds about 0.017 s and is enough.
  Frame(10);
  EXPECT_FALSE(done);
  engine().time().SetTimeScale(1);
  Frame();
  EXPECT_TRUE(done);
}

TEST_F(RoutineTest, WaitingForAnotherRoutineResumesWhenItEnds) {
  auto child = [](std::vector<std::string>& j) -> Routine {
    co_await NextFrame();
    co_await NextFrame();
    j.push_back("child done");
  };
  auto parent = [](std::vector<std::string>& j, RoutineHandle other) -> Routine {
    co_await WaitFor(other);
    j.push_back("parent resumed");
  };
  RoutineHandle handle = host->StartRoutine(child(journal));
  host->StartRoutine(parent(journal, handle));
  // The child ends in the second frame. The third leaves room for the parent to go on one frame
  // later, so the test fixes the order of the two but not the parent's exact frame.
  Frame(3);
  EXPECT_THAT(journal, ElementsAre("child done", "parent resumed"));
}

TEST_F(RoutineTest, RoutinesWaitingOnEachOtherAreReleasedWhenStopped) {
  // The handle is taken by reference because second is still empty when the first routine starts.
  // It is read only after the first wait, when both handles are assigned; a copy would keep the
  // empty one.
  auto waitOn = [](const RoutineHandle& other) -> Routine {
    co_await NextFrame();
    co_await WaitFor(other);
  };
  RoutineHandle first, second;
  first = host->StartRoutine(waitOn(second));
  second = host->StartRoutine(waitOn(first));
  Frame();  // each now waits for the other
  // Weak pointers watch the two states without keeping them alive.
  std::weak_ptr<RoutineState> a = first.State(), b = second.State();
  world().Destroy(host->gameObject());
  Frame();
  // The test's own handles could keep the states alive, so they are emptied first. If the weak
  // pointers still do not expire, the routines are holding each other.
  first = second = RoutineHandle();
  Frame();
  EXPECT_TRUE(a.expired());
  EXPECT_TRUE(b.expired());
}

// Starts a routine from its first Update that waits zero seconds and notes the frame it goes on in.
class ZeroWaiter : public Behaviour {
  KESTRIN_OBJECT(ZeroWaiter, Behaviour)

 public:
  int64_t startedIn = 0, resumedIn = 0;

 protected:
  void Update() override {
    // Zero doubles as "not started yet", which works because the first frame has number 1.
    if (startedIn) return;
    startedIn = Engine::Current().time().frameCount();
    // The lambda is a temporary that is gone after this statement, while the coroutine lives on in
    // its own frame. The component and the seconds are therefore passed as parameters, since a
    // capture would be read from a dead lambda.
    StartRoutine([](ZeroWaiter& self, double seconds) -> Routine {
      co_await WaitForSeconds(seconds);
      self.resumedIn = Engine::Current().time().frameCount();
    }(*this, 0));
  }
};
const TypeInfo& ZeroWaiter::StaticType() {
  static const TypeInfo type = TypeInfo::Make<ZeroWaiter>("Tests.ZeroWaiter");
  return type;
}

TEST_F(RoutineTest, ZeroSecondWaitStartedInUpdateGoesOnNextFrame) {
  auto* waiter = host->gameObject()->AddComponent<ZeroWaiter>();
  Frame(3);
  ASSERT_EQ(waiter->startedIn, 1);
  // A wait of zero seconds is due as soon as it begins, yet it must not go on within the frame
  // that started it: begun in frame 1, resumed in frame 2.
  EXPECT_EQ(waiter->resumedIn, 2);
}

TEST_F(RoutineTest, StopsWhenObjectDeactivatesOrOwnerIsDestroyed) {
  int ticks = 0;
  auto forever = [](int& t) -> Routine {
    for (;;) {
      ++t;
      co_await NextFrame();
    }
  };
  RoutineHandle handle = host->StartRoutine(forever(ticks));
  Frame(2);
  // One tick from the start itself and one from each of the two frames.
  EXPECT_EQ(ticks, 3);
  host->gameObject()->SetActive(false);
  // Deactivation ends the routine at once, without a frame in between, and activating the object
  // again does not bring it back: ticks stays at 3.
  EXPECT_TRUE(handle.IsDone());
  host->gameObject()->SetActive(true);
  Frame(2);
  EXPECT_EQ(ticks, 3);

  RoutineHandle second = host->StartRoutine(forever(ticks));
  world().Destroy(host->gameObject());
  Frame(2);
  EXPECT_TRUE(second.IsDone());
}

TEST_F(RoutineTest, InactiveObjectCannotStartRoutine) {
  host->gameObject()->SetActive(false);
  auto nothing = []() -> Routine { co_return; };
  // The refusal shows twice: the caller gets an invalid handle and the error log gets a line.
  EXPECT_FALSE(host->StartRoutine(nothing()).IsValid());
  EXPECT_TRUE(log().Contains(LogChannel::Error, "inactive"));
}

TEST_F(RoutineTest, ExceptionEndsRoutineAndIsLogged) {
  auto failing = []() -> Routine {
    co_await NextFrame();
    throw std::runtime_error("routine broke");
  };
  RoutineHandle handle = host->StartRoutine(failing());
  // The routine throws in the first of these frames. The exception must stay inside the engine, as
  // one that came out of Frame would fail the test.
  Frame(2);
  EXPECT_TRUE(handle.IsDone());
  EXPECT_TRUE(log().Contains(LogChannel::Error, "routine broke"));
}

// ---- tasks ----

TEST_F(RoutineTest, AwaitedTaskResumesInLaterPassNeverInsideCompletingCall) {
  Promise<int> promise;
  std::vector<std::string> j;
  auto waiter = [](Promise<int>& p, std::vector<std::string>& out) -> Task<> {
    int value = co_await p.GetTask();
    out.push_back("got " + std::to_string(value));
  };
  Task<> task = waiter(promise, j);
  promise.SetResult(5);
  EXPECT_TRUE(j.empty());  // not inside SetResult
  Frame();
  EXPECT_THAT(j, ElementsAre("got 5"));
  EXPECT_TRUE(task.IsCompleted());
}

TEST_F(RoutineTest, TaskCompletedOnWorkerResumesOnMainThread) {
  Promise<int> promise;
  std::thread::id resumedOn;
  auto waiter = [](Promise<int>& p, std::thread::id& where) -> Task<> {
    co_await p.GetTask();
    where = std::this_thread::get_id();
  };
  Task<> task = waiter(promise, resumedOn);
  // Joining first makes sure the result is set before the frame runs.
  std::thread([&] { promise.SetResult(1); }).join();
  Frame();
  // A default thread id matches no running thread, so this also fails if the waiter never went on.
  EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

TEST_F(RoutineTest, DetachedTaskFailureGoesToErrorLog) {
  auto failing = []() -> Task<> {
    // The yield moves the throw to a later frame, after Detach, when no one holds the task and the
    // log is the only place left for its failure.
    co_await YieldToNextFrame{};
    throw std::runtime_error("second stage failed");
  };
  failing().Detach();
  Frame(3);
  EXPECT_TRUE(log().Contains(LogChannel::Error, "second stage failed"));
}

TEST_F(RoutineTest, SecondCompletionOfAPromiseIsIgnored) {
  Promise<int> promise;
  promise.SetResult(1);
  EXPECT_NO_THROW(promise.SetResult(2));
  EXPECT_NO_THROW(promise.SetException(std::make_exception_ptr(std::runtime_error("late"))));
  // The first completion wins: neither the later value nor the late exception replaces the 1.
  EXPECT_EQ(promise.GetTask().Result(), 1);

  Promise<> failed;
  failed.SetException(std::make_exception_ptr(std::runtime_error("first")));
  std::thread([&] { failed.SetResult(); }).join();  // on a worker, a throw would end the process
  EXPECT_THROW(failed.GetTask().Result(), std::runtime_error);
}

TEST_F(RoutineTest, AnotherEngineShuttingDownLeavesThisEnginesTasks) {
  Promise<int> promise;
  int got = 0;
  auto waiter = [](Promise<int>& p, int& out) -> Task<> { out = co_await p.GetTask(); };
  Task<> task = waiter(promise, got);
  { Engine other; }  // current while it lives; its shutdown destroys its own task frames only
  // The promise is completed only after the other engine is gone, so a waiter lost in that
  // shutdown would leave got at 0.
  promise.SetResult(7);
  Frame();
  EXPECT_EQ(got, 7);
  EXPECT_TRUE(task.IsCompleted());
}

// This is a plain TEST without the fixture because the engine has to be destroyed inside the test
// body, before the last check.
TEST(RoutineShutdownTest, TaskNeverCompletedIsReclaimedAtShutdown) {
  // Marks the end of the coroutine frame that holds it.
  struct Sentinel {
    bool* reclaimed;
    ~Sentinel() { *reclaimed = true; }
  };
  // Static, so that the lambda can name it without a capture.
  static Promise<int> never;
  bool reclaimed = false;
  {
    Engine engine;
    auto waiter = [](bool* flag) -> Task<> {
      // Lives in the coroutine frame, which stays suspended at the co_await below. Its destructor
      // can run only when the engine's shutdown destroys that frame.
      Sentinel sentinel{flag};
      co_await never.GetTask();
    };
    waiter(&reclaimed).Detach();
    engine.StepFrames(1);
    EXPECT_FALSE(reclaimed);  // still waiting
  }
  EXPECT_TRUE(reclaimed);
}

}  // namespace
}  // namespace kestrin::engine
