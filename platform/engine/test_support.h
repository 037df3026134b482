#pragma once
// Helpers for tests of code on the engine: a runtime on a fake clock.

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "platform/engine/clock.h"
#include "platform/engine/runtime.h"
#include "platform/engine/text_target.h"

namespace engine {

struct FakeLoop {
  std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
  Runtime runtime{clock};

  // Tests step the clock in large strides; the stall limit would cut them short.
  FakeLoop() { runtime.SetMaximumDeltaTime(1e9); }

  // Advances the clock by `dt` and runs one frame.
  void Frame(double dt = 0.1) {
    clock->Advance(dt);
    runtime.RunFrame();
  }
  void Frames(int count, double dt = 0.1) {
    for (int i = 0; i < count; ++i) Frame(dt);
  }
};

// A label that only remembers its text.
class FakeText : public TextTarget {
 public:
  void SetText(std::string_view t) override { text = std::string(t); }
  const std::string& GetText() const override { return text; }
  std::string text;
};

// A fresh folder for the running test, removed afterwards.
struct TempFolder {
  explicit TempFolder(const std::string& tag)
      : path(std::filesystem::temp_directory_path() / ("df_" + tag + "_" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path);
  }
  ~TempFolder() { std::filesystem::remove_all(path); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::filesystem::path path;
};

}  // namespace engine
