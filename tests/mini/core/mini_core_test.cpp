// The mini registry, launcher, singleton base, type lookup and time stamps.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "mini_runtime/core/mini_assembly.h"
#include "mini_runtime/core/mini_kestrin_components_group.h"
#include "mini_runtime/core/mini_kestrin_exception.h"
#include "mini_runtime/core/mini_mono_singleton.h"
#include "mini_runtime/core/mini_launcher_component.h"
#include "mini_runtime/core/mini_timer.h"
#include "tests/support/mini_fixture.h"

namespace kestrin::mini {
namespace {

// Test-local singleton type. Its body is just the macro, which must declare StaticType because the
// definition below supplies it.
class Board : public MiniMonoSingleton<Board> {
  KESTRIN_OBJECT(Board, MiniMonoSingleton<Board>)
};
const engine::TypeInfo& Board::StaticType() {
  // The function-local static gives Board one TypeInfo for the whole run, so its address can stand
  // for the type.
  static const engine::TypeInfo type = engine::TypeInfo::Make<Board>("Tests.Board");
  return type;
}

class MiniCoreTest : public testing::MiniTest {};

TEST_F(MiniCoreTest, TheRegistryKeepsTheFirstLiveComponentOfEachExactType) {
  BootMini();
  engine::GameObject* other = world().CreateObject("Other");
  auto* second = other->AddComponent<MiniLauncherComponent>();
  Frame();
  using G = MiniKestrinComponentsGroup;
  // The second launcher joined later on another object and does not displace the first.
  EXPECT_EQ(G::GetComponent<MiniLauncherComponent>(), launcher);
  EXPECT_EQ(G::GetComponent("MiniLauncherComponent"), launcher);
  EXPECT_EQ(G::GetComponent("Kestrin.MiniRuntime.MiniLauncherComponent"), launcher);
  // Short and full names both match above, but case counts.
  EXPECT_EQ(G::GetComponent("minilaunchercomponent"), nullptr);
  EXPECT_EQ(G::GetComponent(MiniKestrinComponent::StaticType()), nullptr);  // no subclass matches

  // A destroyed component is skipped; a new one of its type takes its place.
  world().DestroyImmediate(launcher->gameObject());
  // The second launcher is still alive on Other, yet the lookup gives null: nothing is promoted by
  // itself until RegisterComponent is called for it.
  EXPECT_EQ(G::GetComponent<MiniLauncherComponent>(), nullptr);
  EXPECT_EQ(MiniRoot::Launcher(), nullptr);
  G::RegisterComponent(second);
  EXPECT_EQ(G::GetComponent<MiniLauncherComponent>(), second);
}

TEST_F(MiniCoreTest, GameSpeedIsClampedAndPausesKeepTheFirstSpeed) {
  BootMini();
  launcher->SetGameSpeed(-3);
  EXPECT_EQ(launcher->GameSpeed(), 0);
  // The clamped value also reaches the engine clock: -3 becomes 0 in both places, and 0 counts as
  // paused.
  EXPECT_EQ(engine().time().timeScale(), 0);
  EXPECT_TRUE(launcher->IsGamePaused());
  launcher->SetGameSpeed(2);
  launcher->PauseGame();
  // The second pause must not store the current 0 over the remembered 2, or the resume below would
  // bring back 0.
  launcher->PauseGame();
  launcher->ResumeGame();
  EXPECT_EQ(launcher->GameSpeed(), 2);
  launcher->ResumeGame();  // running: nothing
  EXPECT_EQ(launcher->GameSpeed(), 2);
  launcher->ResetNormalGameSpeed();
  EXPECT_TRUE(launcher->IsNormalGameSpeed());
  EXPECT_EQ(engine().time().timeScale(), 1);
}

TEST_F(MiniCoreTest, TheNewestSingletonWinsAndAMissingOneIsFoundOrMade) {
  // Asking and trying never create a Board. Instance() is the call that does, naming the object
  // after the type.
  EXPECT_FALSE(Board::HasInstance());
  EXPECT_EQ(Board::TryGetInstance(), nullptr);
  Board* made = Board::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject()->name(), "Board_AutoCreated");
  EXPECT_EQ(Board::Instance(), made);

  // Adding the component is enough to take over as current, with no frame in between.
  auto* newer = world().CreateObject("Newer")->AddComponent<Board>();
  EXPECT_EQ(Board::Current(), newer);
  world().DestroyImmediate(newer->gameObject());
  // The older Board is still alive here, but it does not become current again until Instance()
  // searches for it.
  EXPECT_FALSE(Board::HasInstance());
  EXPECT_EQ(Board::Current(), nullptr);
  EXPECT_EQ(Board::Instance(), made);  // found among the loaded objects, none made
  world().DestroyImmediate(made->gameObject());
}

TEST_F(MiniCoreTest, ExportingAMiniGameReachesTheEmbeddersListeners) {
  BootMini();
  std::vector<std::string> exported;
  int id = MiniLauncherComponent::ExportMiniGameEvent().Connect(
      [&exported](const std::string& name) { exported.push_back(name); });
  launcher->ExportMiniGame("Puzzle");
  // The listener holds a reference to the local vector and the event is static, so it has to be
  // disconnected before the test ends.
  MiniLauncherComponent::ExportMiniGameEvent().Disconnect(id);
  launcher->ExportMiniGame("Ignored");
  EXPECT_THAT(exported, ::testing::ElementsAre("Puzzle"));
}

TEST_F(MiniCoreTest, TypesAreFoundByFullOrTidyNameAndBadArgumentsRaise) {
  EXPECT_EQ(MiniAssembly::GetType("Kestrin.MiniRuntime.MiniRoot"), &MiniRoot::StaticType());
  EXPECT_EQ(MiniAssembly::GetType("Kestrin.MiniRuntime.NoSuchType"), nullptr);
  // The tidy name belongs to a host type here, so the lookup answers from the host module rather
  // than failing.
  EXPECT_EQ(MiniAssembly::GetTypeByTidyName("LauncherComponent")->Module(), "Kestrin.Runtime");  // module order
  EXPECT_EQ(MiniAssembly::GetTypeByTidyName("MiniLauncherComponent"), &MiniLauncherComponent::StaticType());
  EXPECT_EQ(MiniAssembly::GetTypeByTidyName("NoSuchTidyName"), nullptr);
  // The leading null shows that the call replaces what the vector held: had it appended, the lists
  // would differ.
  std::vector<const engine::TypeInfo*> types{nullptr};
  MiniAssembly::GetTypes(&types);
  EXPECT_EQ(types, MiniAssembly::GetTypes());
  struct Bad {
    std::function<void()> call;
    const char* message;
  };
  for (const Bad& bad : std::initializer_list<Bad>{{[] { MiniAssembly::GetType(""); }, "Type name 无效。"},
                                                   {[] { MiniAssembly::GetTypeByTidyName(""); }, "Tidy name 无效。"},
                                                   {[] { MiniAssembly::GetTypes(nullptr); }, "Results 无效。"}}) {
    try {
      bad.call();
      // Reached when the call returns without throwing; the expected message tells which case it
      // was.
      ADD_FAILURE() << bad.message;
    } catch (const MiniKestrinException& e) {
      EXPECT_STREQ(e.what(), bad.message);
    }
  }
}

TEST_F(MiniCoreTest, TimeStampsAreWholeSecondsIn64Bits) {
  clock().SetWallClockMs(1'900);
  // 1900 ms is cut down to 1 s, not rounded up to 2.
  EXPECT_EQ(MiniTimer::GetUTC0TimeStamp(), 1);
  clock().SetTimeZoneOffsetSeconds(8 * 3600);
  // An argument of 0 takes the current clock, so the result is 1 + 28800 = 28801.
  EXPECT_EQ(MiniTimer::GetLocalTimeStamp(0), 1 + 28'800);
  // Above 2147483647, the largest signed 32-bit value, so a narrowing anywhere on the way would
  // show.
  const int64_t after2038 = 4'102'444'800;  // 2100-01-01
  EXPECT_EQ(MiniTimer::GetLocalTimeStamp(after2038), after2038 + 28'800);
  EXPECT_EQ(MiniTimer::GetDateTime(after2038).Year(), 2100);
  // A zero stamp gives the default DateTime even though an eight-hour offset is set.
  EXPECT_EQ(MiniTimer::GetDateTime(0), runtime::DateTime());
}

}  // namespace
}  // namespace kestrin::mini
