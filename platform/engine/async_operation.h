#pragma once
// Something that finishes later on the main loop (a scene load, a download, a request).
// Routines can wait for one with `co_await op`.

#include <memory>

namespace engine {

class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  virtual bool IsDone() const { return done_; }
  virtual float Progress() const { return done_ ? 1.0f : progress_; }

  // For producers of operations.
  void SetProgress(float progress) { progress_ = progress; }
  void Complete() { done_ = true; progress_ = 1.0f; }

 private:
  bool done_ = false;
  float progress_ = 0;
};

}  // namespace engine
