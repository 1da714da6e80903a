// The animator's controller parameters: ids, defaults, typed setting and triggers.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "tests/support/engine_fixture.h"

namespace kestrin::engine {
namespace {

using Type = AnimatorControllerParameterType;
using AnimatorParametersTest = testing::EngineTest;

TEST_F(AnimatorParametersTest, ParametersTakeOnlyValuesOfTheirOwnType) {
  // The ids are the CRC-32 of the name, as a signed int.
  EXPECT_EQ(Animator::StringToHash(""), 0);
  // The nine digits are the usual CRC-32 check input. 0xCBF43926 is above the largest int, so the
  // cast makes the id negative, -873187034; ids must be compared as signed values.
  EXPECT_EQ(Animator::StringToHash("123456789"), static_cast<int>(0xCBF43926u));
  auto* animator = world().CreateObject("Hero")->AddComponent<Animator>();
  // Each entry lists name, type, float, int and bool in that order, so the zeros only fill the
  // slots before the one its type uses. The trigger gives no value and therefore starts unset.
  animator->parameters = {{"speed", Type::Float, 1.5f},
                          {"lives", Type::Int, 0, 3},
                          {"open", Type::Bool, 0, 0, true},
                          {"jump", Type::Trigger}};
  auto id = [](const char* name) { return Animator::StringToHash(name); };
  EXPECT_EQ(animator->GetFloat(id("speed")), 1.5f);
  EXPECT_EQ(animator->GetInteger(id("lives")), 3);
  EXPECT_TRUE(animator->GetBool(id("open")));
  EXPECT_EQ(animator->FindParameter(id("lives"))->type, Type::Int);
  EXPECT_EQ(animator->FindParameter(id("missing")), nullptr);

  animator->SetFloat(id("lives"), 9);  // another type: nothing
  animator->SetInteger(id("missing"), 9);
  animator->SetInteger(id("lives"), 2);
  animator->SetBool(id("open"), false);
  EXPECT_EQ(animator->GetInteger(id("lives")), 2);
  // An Int parameter read as a float gives 0, neither its own 2 nor the 9 that SetFloat tried to
  // write.
  EXPECT_EQ(animator->GetFloat(id("lives")), 0);
  EXPECT_FALSE(animator->GetBool(id("open")));
  EXPECT_FALSE(animator->GetBool(id("jump")));
  // A trigger shares the bool getter, and reading it does not use it up.
  animator->SetTrigger(id("jump"));
  EXPECT_TRUE(animator->GetBool(id("jump")));  // set until reset
  animator->ResetTrigger(id("jump"));
  EXPECT_FALSE(animator->GetBool(id("jump")));
}

}  // namespace
}  // namespace kestrin::engine
