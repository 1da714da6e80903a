/*
 * Hangs callbacks on moments of an animator's clips and checks that advancing the animator reaches
 * them, from C++ and from Lua. The listener puts one event per clip and event name on the clip and
 * keeps the callbacks behind it, so several callbacks share one event and its time. The last test
 * reuses the animator for a sprite sync that runs for the length of the playing clip.
 */
#include "runtime/presentation/spine/anim_event_listener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/lua/lua.h"
#include "runtime/presentation/spine/animtion_sprite_sync_component.h"
#include "tests/support/runtime_fixture.h"

namespace kestrin::runtime {
namespace {

class AnimEventTest : public testing::RuntimeTest {
 protected:
  AnimEventTest() {
    object = world().CreateObject("Hero");
    animator = object->AddComponent<engine::Animator>();
    // A looping clip of length 1 with no events of its own, so the events counted later come from
    // the listener.
    animator->clips = {{"wave", 1, true, {}}};
    animator->Play("wave");
    // Get returns the same listener when asked again for the same object, and null for a null
    // object.
    listener = AnimEventListener::Get(object);
  }
  engine::GameObject* object = nullptr;
  engine::Animator* animator = nullptr;
  AnimEventListener* listener = nullptr;
};

TEST_F(AnimEventTest, ClipEventsReachTheirCallbacksInOrderAndAutoDeleteOnesRunOnce) {
  std::vector<std::string> calls;
  AnimEventCallback keep([&] { calls.push_back("keep"); }, false);
  AnimEventCallback once([&] { calls.push_back("once"); }, true);
  EXPECT_TRUE(listener->AddEvent("wave", "hand", 0.5f, keep));
  EXPECT_TRUE(listener->AddEvent("wave", "hand", 0.5f, once));
  EXPECT_EQ(animator->FindClip("wave")->events.size(), 1u);
  EXPECT_EQ(animator->FindClip("wave")->events[0].stringParameter, "wave_hand");
  // Two seconds of a one-second loop pass the event at 0.5 and 1.5. Both callbacks run the first
  // time; "once" is then dropped, so the second pass reaches "keep" alone.
  animator->Advance(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"keep", "once", "keep"}));
  EXPECT_TRUE(listener->RemoveEvent("wave", "hand", keep));
  EXPECT_FALSE(listener->RemoveEvent("wave", "hand", keep));
}

TEST_F(AnimEventTest, RefusesAMissingClipADuplicateCallbackAndKeepsTheFirstTime) {
  AnimEventCallback callback([] {}, false);
  EXPECT_FALSE(listener->AddEvent("run", "step", 0.1f, callback));
  EXPECT_TRUE(log().Contains(engine::LogChannel::Warning, "#run#"));
  EXPECT_TRUE(listener->AddEvent("wave", "hand", 0.5f, callback));
  EXPECT_FALSE(listener->AddEvent("wave", "hand", 0.5f, callback));
  EXPECT_TRUE(log().Contains(engine::LogChannel::Warning, "回调重复添加"));
  // A new callback under an existing event name is accepted, but the event stays at 0.5: the 0.9
  // is only reported in the log.
  EXPECT_TRUE(listener->AddEvent("wave", "hand", 0.9f, AnimEventCallback([] {}, false)));
  EXPECT_TRUE(log().Contains(engine::LogChannel::Warning, "已检索到同名事件但设置时间不同"));
  EXPECT_FLOAT_EQ(animator->FindClip("wave")->events[0].time, 0.5f);
  EXPECT_EQ(AnimEventListener::Get(object), listener);
  EXPECT_EQ(AnimEventListener::Get(nullptr), nullptr);
}

TEST_F(AnimEventTest, ScriptsAddEventsWithTheirFunctions) {
  engine::lua::State lua;
  BindRuntime(lua);
  lua.Globals().Set(std::string("listener"), listener);
  auto results = lua.DoString(R"(
    hits = 0
    local f = function() hits = hits + 1 end
    return listener:AddEvent("wave", "hand", 0.5, f, false), listener:AddEvent("wave", "hand", 0.5, f, false)
  )");
  EXPECT_EQ(results[0].AsBool(), true);
  EXPECT_EQ(results[1].AsBool(), false);
  // The same Lua function counts as the same callback, so the second add was refused and one pass
  // gives one hit.
  animator->Advance(1);
  EXPECT_EQ(lua.DoString("return hits")[0].AsInteger(), 1);
}

TEST_F(AnimEventTest, SpriteSyncCopiesForTheClipLengthAndCallsBackOnce) {
  engine::GameObject* source = world().CreateObject("Source");
  auto* useRender = source->AddComponent<engine::SpriteRenderer>();
  useRender->color = {1, 0, 0, 1};
  source->transform()->SetLocalScale({2, 2, 1});
  engine::GameObject* parent = world().CreateObject("Sprites");
  auto* follower = world().CreateObject("One", parent)->AddComponent<engine::SpriteRenderer>();
  engine::GameObject* syncObject = world().CreateObject("Sync");
  syncObject->SetActive(false);
  auto* sync = syncObject->AddComponent<AnimtionSpriteSyncComponent>();
  sync->useRender = useRender;
  sync->animator = animator;
  syncObject->SetActive(true);
  // The sync object switches itself off when first activated; Play switches it on again, and the
  // end of the clip off.
  EXPECT_FALSE(syncObject->activeSelf());
  sync->SetSpriteRenderObjPar(parent);
  int calls = 0;
  sync->Play([&] { ++calls; });
  EXPECT_TRUE(syncObject->activeSelf());
  Frame();
  EXPECT_EQ(follower->color, useRender->color);
  EXPECT_EQ(follower->transform()->localScale(), (engine::Vec3{2, 2, 1}));
  // Together with the frame before, this passes the clip length of 1, which ends the sync and runs
  // the callback.
  engine().Step(1);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(sync->IsPlaying());
  EXPECT_FALSE(syncObject->activeSelf());
}

}  // namespace
}  // namespace kestrin::runtime
