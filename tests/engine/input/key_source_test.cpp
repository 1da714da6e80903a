// Device keys: a key sent is up for exactly the next frame of the engine it was sent to.
#include "engine/input/key_source.h"

#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "tests/support/engine_fixture.h"

namespace kestrin::engine {
namespace {

// Notes, in each frame's update, whether Escape is up.
class KeyProbe : public Behaviour {
  KESTRIN_OBJECT(KeyProbe, Behaviour)

 public:
  std::vector<bool> seen;

 protected:
  void Update() override { seen.push_back(KeySource::GetKeyUp(KeySource::kEscape)); }
};
const TypeInfo& KeyProbe::StaticType() {
  static const TypeInfo type = TypeInfo::Make<KeyProbe>("Tests.KeyProbe");
  return type;
}

class KeySourceTest : public testing::EngineTest {};

TEST_F(KeySourceTest, AKeyIsUpForTheNextFrameOnly) {
  auto* probe = world().CreateObject("Probe")->AddComponent<KeyProbe>();
  Frame();
  KeySource::SendKeyUp(KeySource::kEscape);
  KeySource::SendKeyUp(KeySource::kEscape);  // twice before a frame: one key-up
  Frame(3);
  EXPECT_EQ(probe->seen, (std::vector<bool>{false, true, false, false}));
  KeySource::SendKeyUp(KeySource::kEscape);
  KeySource::Reset();  // as a new engine does
  Frame();
  EXPECT_FALSE(probe->seen.back());
}

}  // namespace
}  // namespace kestrin::engine
