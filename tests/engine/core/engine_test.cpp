#include "engine/core/engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/net/http_client.h"
#include "tests/support/engine_fixture.h"

namespace kestrin::engine {
namespace {

using ::testing::ElementsAre;

class FrameHookTest : public testing::EngineTest {};

TEST_F(FrameHookTest, HookMayRemoveItselfAndAddOthersDuringThePass) {
  std::vector<std::string> ran;
  int self = 0;
  self = engine().AddFrameHook(FramePhase::Tweens, [&] {
    ran.push_back("self");
    engine().RemoveFrameHook(self);
    engine().AddFrameHook(FramePhase::Tweens, [&] { ran.push_back("added"); });
  });
  engine().AddFrameHook(FramePhase::Tweens, [&] { ran.push_back("other"); });
  Frame();
  EXPECT_THAT(ran, ElementsAre("self", "other"));
  Frame();
  EXPECT_THAT(ran, ElementsAre("self", "other", "other", "added"));
}

TEST_F(FrameHookTest, HookRemovedByAnEarlierOneDoesNotRunAndAThrowingOneIsLogged) {
  std::vector<std::string> ran;
  int victim = 0;
  engine().AddFrameHook(FramePhase::Tweens, [&] {
    ran.push_back("remover");
    engine().RemoveFrameHook(victim);
  });
  victim = engine().AddFrameHook(FramePhase::Tweens, [&] { ran.push_back("victim"); });
  engine().AddFrameHook(FramePhase::Tweens, [] { throw std::runtime_error("hook broke"); });
  engine().AddFrameHook(FramePhase::Tweens, [&] { ran.push_back("last"); });
  EXPECT_NO_THROW(Frame());
  EXPECT_THAT(ran, ElementsAre("remover", "last"));
  EXPECT_TRUE(log().Contains(LogChannel::Error, "hook broke"));
}

TEST_F(FrameHookTest, HooksAddedAndRemovedWithinAPassNeverRunAndLaterPhasesSeeTheChanges) {
  std::vector<std::string> ran;
  int canvas = engine().AddFrameHook(FramePhase::Canvas, [&] { ran.push_back("canvas"); });
  int physics = 0;
  physics = engine().AddFrameHook(FramePhase::Physics, [&] {
    ran.push_back("physics");
    int fleeting = engine().AddFrameHook(FramePhase::Physics, [&] { ran.push_back("fleeting"); });
    engine().RemoveFrameHook(fleeting);
    engine().RemoveFrameHook(canvas);
    engine().AddFrameHook(FramePhase::Render, [&] { ran.push_back("render"); });
    engine().RemoveFrameHook(physics);
  });
  Frame();
  Frame();
  EXPECT_THAT(ran, ElementsAre("physics", "render", "render"));
}

// Reaches the engine's services from its destruction hook, as the engine shuts down.
class ShutdownProbe : public Behaviour {
  KESTRIN_OBJECT(ShutdownProbe, Behaviour)

 public:
  net::HttpClient* client = nullptr;  // the engine's, made before the shutdown
  net::HttpClient::RequestId request = 0;
  bool* httpRefused = nullptr;
  std::function<void()> alsoOnDestroy;

 protected:
  void OnDestroy() override {
    if (alsoOnDestroy) alsoOnDestroy();
    Engine& engine = Engine::Current();
    engine.threadPool().Submit([] {});  // dropped: the pool is stopped
    if (client) client->Abort(request);
    try {
      engine.http();
    } catch (const std::logic_error&) {
      if (httpRefused) *httpRefused = true;
    }
  }
};
const TypeInfo& ShutdownProbe::StaticType() {
  static const TypeInfo type = TypeInfo::Make<ShutdownProbe>("Tests.ShutdownProbe");
  return type;
}

TEST(EngineShutdownTest, DestructionHooksStillReachThePoolAndTheHttpClientMadeBefore) {
  LogCapture log;
  bool httpRefused = false;
  bool called = false;
  bool hookRan = false;
  {
    Engine engine;
    auto* probe = GameObject::Create("probe")->AddComponent<ShutdownProbe>();
    probe->client = &engine.http();
    probe->request = probe->client->Start({.url = "http://127.0.0.1:1/"}, [&](net::HttpResponse) { called = true; });
    probe->httpRefused = &httpRefused;
    probe->alsoOnDestroy = [&hookRan] { hookRan = true; };
  }
  ASSERT_TRUE(hookRan);
  EXPECT_FALSE(httpRefused);  // the client made before the shutdown is still handed out
  EXPECT_FALSE(called);       // the hook aborted the request
}

TEST(EngineShutdownTest, NoHttpClientIsMadeDuringShutdown) {
  LogCapture log;
  bool httpRefused = false;
  {
    Engine engine;
    GameObject::Create("probe")->AddComponent<ShutdownProbe>()->httpRefused = &httpRefused;
  }
  EXPECT_TRUE(httpRefused);
}

TEST(EngineShutdownTest, DestructionHooksStillReachTheWorld) {
  LogCapture log;
  bool lateDestroyed = false;
  {
    Engine engine;
    Ref<GameObject> other(GameObject::Create("other"));
    GameObject::Create("probe")->AddComponent<ShutdownProbe>()->alsoOnDestroy = [&lateDestroyed, other] {
      World& world = Engine::Current().world();
      world.Destroy(other.Get());
      world.CreateObject("late")->AddComponent<ShutdownProbe>()->alsoOnDestroy = [&lateDestroyed] {
        lateDestroyed = true;
      };
    };
  }
  EXPECT_TRUE(lateDestroyed);  // what a hook makes goes too, with its own hooks
}

}  // namespace
}  // namespace kestrin::engine
