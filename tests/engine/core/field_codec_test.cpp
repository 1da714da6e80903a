#include <gtest/gtest.h>

#include "engine/core/type_builder.h"

namespace kestrin::engine {
namespace {

TEST(FieldCodecTest, NumberBeyondFloatRangeIsADataErrorNamingThePlace) {
  ReadContext context("level.json");
  ReadContext::Scope scope(context, "m_Speed");
  float number = 0;
  Vec3 vector{};
  try {
    FieldCodec<float>::Read(number, nlohmann::json(1e300), context);
    FAIL() << "1e300 was read as a float";
  } catch (const DataError& e) {
    EXPECT_STREQ(e.what(), "level.json: m_Speed: number out of range");
  }
  EXPECT_THROW(FieldCodec<Vec3>::Read(vector, nlohmann::json::parse("[0, -1e300, 0]"), context), DataError);

  FieldCodec<float>::Read(number, nlohmann::json(0.5), context);
  EXPECT_EQ(number, 0.5f);
  double wide = 0;
  FieldCodec<double>::Read(wide, nlohmann::json(1e300), context);
  EXPECT_EQ(wide, 1e300);
}

}  // namespace
}  // namespace kestrin::engine
