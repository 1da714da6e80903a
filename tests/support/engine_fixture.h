#pragma once
// A fresh engine per test with its own data folder, a virtual clock and a log capture.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "tests/support/temp_folder.h"

namespace kestrin::testing {

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() : clock_(std::make_shared<engine::ManualClock>()) {
    engine::EngineOptions options;
    options.gameFolder = game_.path();
    options.dataFolder = data_.path();
    options.clock = clock_;
    engine_ = std::make_unique<engine::Engine>(options);
  }

  engine::Engine& engine() { return *engine_; }
  engine::World& world() { return engine_->world(); }
  engine::ManualClock& clock() { return *clock_; }
  engine::LogCapture& log() { return log_; }
  const std::filesystem::path& gameFolder() const { return game_.path(); }
  const std::filesystem::path& dataFolder() const { return data_.path(); }

  // One frame of 1/60 s of virtual time.
  void Frame(int count = 1) { engine_->StepFrames(count); }

 private:
  engine::LogCapture log_;
  TempFolder game_, data_;
  std::shared_ptr<engine::ManualClock> clock_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace kestrin::testing
