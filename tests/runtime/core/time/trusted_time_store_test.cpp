#include "runtime/core/time/trusted_time_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/io/preference_store.h"
#include "runtime/core/persist/persist_component.h"
#include "runtime/core/time/time_helper.h"
#include "tests/runtime/core/persist/persist_test_support.h"

namespace kestrin::runtime {
namespace {

using engine::LogChannel;
using ::testing::ElementsAre;

constexpr int64_t kStamp = 1'700'000'000'000;

// The stamps as the framework keeps them by default: in the stored settings.
class PersistTimeStoreTest : public testing::PersistTest {
 protected:
  PersistTimeStoreTest() { TimeHelper::ResetStatics(); }
  ~PersistTimeStoreTest() override { TimeHelper::ResetStatics(); }

  PersistComponent* CreatePersist() { return engine::GameObject::Create("Persist")->AddComponent<PersistComponent>(); }
  void StepTo(double seconds) { engine().Step(seconds - engine().time().realtimeSinceStartup()); }
};

TEST_F(PersistTimeStoreTest, StampsAreEncipheredStringItemsOfCommonInfos) {
  PersistComponent* persist = CreatePersist();
  StepTo(1);
  clock().SetUptimeMs(42);
  TimeHelper::SetupServerTime(kStamp);

  engine::PreferenceStore& preferences = engine().preferences();
  EXPECT_NE(preferences.GetString("CommonInfos_ServerTimeStamp"), "");
  EXPECT_NE(preferences.GetString("CommonInfos_ServerTimeStamp"), "1700000000000");
  EXPECT_EQ(persist->GetString(PersistWayType::PlayerPrefs, "CommonInfos", "ServerTimeStamp"), "1700000000000");
  EXPECT_EQ(persist->GetString(PersistWayType::PlayerPrefs, "CommonInfos", "LastUpdateRealTime"), "42");
  EXPECT_THAT(*persist->GetAllItemNames(PersistWayType::PlayerPrefs, "CommonInfos"),
              ElementsAre("LastUpdateRealTime", "ServerTimeStamp"));
  EXPECT_FALSE(preferences.IsDirty());

  // A later start reads them back.
  TimeHelper::ResetStatics();
  clock().SetWallClockMs(kStamp);
  EXPECT_FALSE(TimeHelper::VerifyLocalTime());
}

TEST_F(PersistTimeStoreTest, AnUndecipherableStampAsksForTheNetwork) {
  CreatePersist();
  engine().preferences().SetString("CommonInfos_ServerTimeStamp", "not a cipher text");
  EXPECT_TRUE(TimeHelper::VerifyLocalTime());
  EXPECT_TRUE(log().Contains(LogChannel::Plain, "重启手机后登陆需要联网"));
  EXPECT_EQ(engine().preferences().GetString("CommonInfos_ServerTimeStamp"), "not a cipher text");
}

TEST_F(PersistTimeStoreTest, WithoutTheComponentNothingIsStored) {
  EXPECT_TRUE(TimeHelper::VerifyLocalTime());
  EXPECT_TRUE(log().Contains(LogChannel::Error, "PersistComponent 无效。"));
  StepTo(1);
  TimeHelper::SetupServerTime(kStamp);
  EXPECT_TRUE(TimeHelper::HasServerTime());
  EXPECT_FALSE(engine().preferences().HasKey("CommonInfos_ServerTimeStamp"));
}

}  // namespace
}  // namespace kestrin::runtime
