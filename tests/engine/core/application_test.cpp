#include "engine/core/application.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "tests/support/engine_fixture.h"

namespace kestrin::engine {
namespace {

using ::testing::ElementsAre;

std::vector<std::string>* g_notes = nullptr;

class Listener : public Behaviour {
  KESTRIN_OBJECT(Listener, Behaviour)

 public:
  std::string label;
  bool throwOnPause = false;

 protected:
  void OnApplicationPause(bool paused) override {
    g_notes->push_back(label + (paused ? ".pause" : ".resume"));
    if (throwOnPause) throw std::runtime_error("pause hook failed");
  }
  void OnApplicationQuit() override { g_notes->push_back(label + ".quit"); }
};
const TypeInfo& Listener::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Listener>("Tests.Listener");
  return type;
}

class ApplicationTest : public testing::EngineTest {
 protected:
  ApplicationTest() { g_notes = &notes; }
  ~ApplicationTest() override { g_notes = nullptr; }

  Listener* Add(GameObject* object, const std::string& label) {
    auto* listener = object->AddComponent<Listener>();
    listener->label = label;
    return listener;
  }
  Application& app() { return engine().application(); }

  std::vector<std::string> notes;
};

TEST_F(ApplicationTest, PauseAndResumeReachAwakeBehavioursOnActiveObjectsInObjectOrder) {
  GameObject* first = GameObject::Create("first");
  Add(first, "a");
  Add(world().CreateObject("child", first), "b");
  Add(GameObject::Create("second"), "c")->SetEnabled(false);  // awake, though disabled
  GameObject* hidden = GameObject::Create("hidden");
  hidden->SetActive(false);
  Add(hidden, "never-awake");

  app().RaisePause(true);
  app().RaisePause(false);
  EXPECT_THAT(notes, ElementsAre("a.pause", "b.pause", "c.pause", "a.resume", "b.resume", "c.resume"));
}

TEST_F(ApplicationTest, ThrowingPauseHookIsLoggedAndTheOthersStillHearIt) {
  Add(GameObject::Create("1"), "bad")->throwOnPause = true;
  Add(GameObject::Create("2"), "good");
  app().RaisePause(true);
  EXPECT_THAT(notes, ElementsAre("bad.pause", "good.pause"));
  EXPECT_TRUE(log().Contains(LogChannel::Error, "pause hook failed"));
}

TEST_F(ApplicationTest, QuitReachesBehavioursAndMarksTheApplicationQuitting) {
  Add(GameObject::Create("1"), "a");
  EXPECT_FALSE(app().isQuitting());
  app().RaiseQuit();
  EXPECT_TRUE(app().isQuitting());
  EXPECT_THAT(notes, ElementsAre("a.quit"));
}

TEST_F(ApplicationTest, LowMemoryReachesItsSubscribers) {
  int heard = 0;
  int id = app().lowMemory.Connect([&] { ++heard; });
  app().RaiseLowMemory();
  app().lowMemory.Disconnect(id);
  app().RaiseLowMemory();
  EXPECT_EQ(heard, 1);
}

TEST_F(ApplicationTest, ExitGoesThroughTheReplaceableHook) {
  std::vector<int> codes;
  app().SetExitHook([&](int code) { codes.push_back(code); });
  app().Exit(0);
  app().Exit(3);
  EXPECT_THAT(codes, ElementsAre(0, 3));
}

TEST_F(ApplicationTest, OpenUrlUsesTheOpenerOrWritesThePlainLog) {
  app().OpenURL("mailto:a@b.c");
  EXPECT_TRUE(log().Contains(LogChannel::Plain, "OpenURL: mailto:a@b.c"));
  std::string opened;
  app().SetUrlOpener([&](const std::string& url) { opened = url; });
  app().OpenURL("https://example.com/");
  EXPECT_EQ(opened, "https://example.com/");
}

}  // namespace
}  // namespace kestrin::engine
