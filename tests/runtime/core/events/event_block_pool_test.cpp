// Events made on one thread and dropped on another, through the per-thread event pools.
#include "runtime/core/events/event_block_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/lua/value.h"
#include "runtime/core/events/event_manager.h"

namespace kestrin::runtime {
namespace {

using engine::lua::Value;

// Rounds of fresh threads: the later ones take over the pools of the ended ones, whose
// blocks came back from the main thread after their makers were gone.
TEST(EventBlockPoolTest, EventsMadeOnWorkersArriveWholeAcrossRoundsOfThreads) {
  EventManager manager;
  std::vector<std::string> seen;
  manager.Subscribe(EventCmd::HotfixAllOver, Value(),
                    EventManager::Handler([&](const Value&, const Value&, const std::shared_ptr<EventParams>& e) {
                      seen.push_back(*e->Objects()->at("name").AsString());
                    }));
  for (int round = 0; round < 3; ++round) {
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
      workers.emplace_back([&manager, round, t] {
        for (int i = 0; i < 100; ++i) {
          std::string name = std::to_string(round) + "/" + std::to_string(t) + "/" + std::to_string(i) +
                             std::string(40, 'x');  // beyond the short-string buffer
          manager.Fire(Value(),
                       EventParams::Make(EventCmd::HotfixAllOver, EventObjects{{"name", Value::String(name)}}));
        }
      });
    for (auto& worker : workers) worker.join();
    seen.clear();
    manager.Update();
    ASSERT_EQ(seen.size(), 400u);
    for (int t = 0; t < 4; ++t)
      EXPECT_EQ(std::count(seen.begin(), seen.end(),
                           std::to_string(round) + "/" + std::to_string(t) + "/99" + std::string(40, 'x')),
                1);
  }
}

TEST(EventBlockPoolTest, ObjectsLargerThanABlockComeFromTheHeap) {
  using Big = std::array<char, detail::kEventBlockSize * 2>;
  auto big = std::allocate_shared<Big>(EventBlockAllocator<Big>());
  big->fill('b');
  std::shared_ptr<Big> moved;
  std::thread([&] { moved = std::move(big); }).join();
  EXPECT_EQ(moved->back(), 'b');
}

}  // namespace
}  // namespace kestrin::runtime
