#include <gtest/gtest.h>

#include "tests/runtime/core/time/time_fixture.h"

namespace kestrin::runtime {
namespace {

constexpr int64_t kWallMs = 1'700'000'000'250;
// Seconds from 0001-01-01 to kWallMs, as the local clock reads them in UTC.
constexpr int64_t kLocalSeconds = 63'835'596'800;

class IdGeneraterTest : public testing::TimeTest {
 protected:
  IdGeneraterTest() { clock().SetWallClockMs(kWallMs); }
};

struct IdCase {
  const char* name;
  int64_t appId;
  int zoneSeconds;
  int64_t id;
  int appIdFromId;
};

class IdLayoutTest : public IdGeneraterTest, public ::testing::WithParamInterface<IdCase> {};

TEST_P(IdLayoutTest, FirstId) {
  const IdCase& c = GetParam();
  IdGenerater::SetAppId(c.appId);
  clock().SetTimeZoneOffsetSeconds(c.zoneSeconds);
  int64_t id = IdGenerater::GenerateId();
  EXPECT_EQ(id, c.id);
  EXPECT_EQ(IdGenerater::GetAppIdFromId(id), c.appIdFromId);
}

// The seconds take 36 bits, so they reach into the application id's bits.
INSTANTIATE_TEST_SUITE_P(
    Ids, IdLayoutTest,
    ::testing::Values(IdCase{"NoAppId", 0, 0, (kLocalSeconds << 16) + 1, 14},
                      IdCase{"LocalTimeCounts", 0, 3600, ((kLocalSeconds + 3600) << 16) + 1, 14},
                      IdCase{"AppIdOverlapsTheSeconds", 1, 0, (int64_t{1} << 48) + (kLocalSeconds << 16) + 1, 15},
                      IdCase{"NegativeAppId", -1, 0, -(int64_t{1} << 48) + (kLocalSeconds << 16) + 1, 13}),
    [](const ::testing::TestParamInfo<IdCase>& param) { return std::string(param.param.name); });

TEST_F(IdGeneraterTest, IdsOfOneSecondDifferByOneAndRepeatAfter65536) {
  int64_t first = IdGenerater::GenerateId();
  EXPECT_EQ(IdGenerater::GenerateId(), first + 1);
  for (int i = 2; i < 65536; ++i) IdGenerater::GenerateId();
  EXPECT_EQ(IdGenerater::GenerateId(), first);
}

TEST_F(IdGeneraterTest, AppIdIsKept) {
  EXPECT_EQ(IdGenerater::AppId(), 0);
  IdGenerater::SetAppId(7);
  EXPECT_EQ(IdGenerater::AppId(), 7);
  EXPECT_EQ(IdGenerater::GetAppIdFromId(-1), -1);
  EXPECT_EQ(IdGenerater::GetAppIdFromId(int64_t{0x7FFF} << 48), 0x7FFF);
}

}  // namespace
}  // namespace kestrin::runtime
