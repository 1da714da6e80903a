// The mini registry, launcher and time stamps.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "mini_runtime/core/mini_kestrin_components_group.h"
#include "mini_runtime/core/mini_launcher_component.h"
#include "mini_runtime/core/mini_timer.h"
#include "tests/support/mini_fixture.h"

namespace kestrin::mini {
namespace {

class MiniCoreTest : public testing::MiniTest {};

TEST_F(MiniCoreTest, TheRegistryKeepsTheFirstLiveComponentOfEachExactType) {
  BootMini();
  engine::GameObject* other = world().CreateObject("Other");
  auto* second = other->AddComponent<MiniLauncherComponent>();
  Frame();
  using G = MiniKestrinComponentsGroup;
  EXPECT_EQ(G::GetComponent<MiniLauncherComponent>(), launcher);
  EXPECT_EQ(G::GetComponent("MiniLauncherComponent"), launcher);
  EXPECT_EQ(G::GetComponent("Kestrin.MiniRuntime.MiniLauncherComponent"), launcher);
  EXPECT_EQ(G::GetComponent("minilaunchercomponent"), nullptr);
  EXPECT_EQ(G::GetComponent(MiniKestrinComponent::StaticType()), nullptr);  // no subclass matches

  // A destroyed component is skipped; a new one of its type takes its place.
  world().DestroyImmediate(launcher->gameObject());
  EXPECT_EQ(G::GetComponent<MiniLauncherComponent>(), nullptr);
  EXPECT_EQ(MiniRoot::Launcher(), nullptr);
  G::RegisterComponent(second);
  EXPECT_EQ(G::GetComponent<MiniLauncherComponent>(), second);
}

TEST_F(MiniCoreTest, GameSpeedIsClampedAndPausesKeepTheFirstSpeed) {
  BootMini();
  launcher->SetGameSpeed(-3);
  EXPECT_EQ(launcher->GameSpeed(), 0);
  EXPECT_EQ(engine().time().timeScale(), 0);
  EXPECT_TRUE(launcher->IsGamePaused());
  launcher->SetGameSpeed(2);
  launcher->PauseGame();
  launcher->PauseGame();
  launcher->ResumeGame();
  EXPECT_EQ(launcher->GameSpeed(), 2);
  launcher->ResumeGame();  // running: nothing
  EXPECT_EQ(launcher->GameSpeed(), 2);
  launcher->ResetNormalGameSpeed();
  EXPECT_TRUE(launcher->IsNormalGameSpeed());
  EXPECT_EQ(engine().time().timeScale(), 1);
}

TEST_F(MiniCoreTest, TimeStampsAreWholeSecondsIn64Bits) {
  clock().SetWallClockMs(1'900);
  EXPECT_EQ(MiniTimer::GetUTC0TimeStamp(), 1);
  clock().SetTimeZoneOffsetSeconds(8 * 3600);
  EXPECT_EQ(MiniTimer::GetLocalTimeStamp(0), 1 + 28'800);
  const int64_t after2038 = 4'102'444'800;  // 2100-01-01
  EXPECT_EQ(MiniTimer::GetLocalTimeStamp(after2038), after2038 + 28'800);
  EXPECT_EQ(MiniTimer::GetDateTime(after2038).Year(), 2100);
  EXPECT_EQ(MiniTimer::GetDateTime(0), runtime::DateTime());
}

}  // namespace
}  // namespace kestrin::mini
