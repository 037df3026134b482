#pragma once
// Helpers for tests of code on the engine: a runtime on a fake clock.

#include <memory>

#include "platform/engine/clock.h"
#include "platform/engine/runtime.h"

namespace engine {

struct FakeLoop {
  std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
  Runtime runtime{clock};

  // Advances the clock by `dt` and runs one frame.
  void Frame(double dt = 0.1) {
    clock->Advance(dt);
    runtime.RunFrame();
  }
  void Frames(int count, double dt = 0.1) {
    for (int i = 0; i < count; ++i) Frame(dt);
  }
};

}  // namespace engine
