#pragma once
// Something that finishes later on the main loop (a scene load, a download, a request).
// Routines can wait for one with `co_await op`; others can ask to be called when it ends.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  virtual bool IsDone() const { return done_; }
  virtual float Progress() const { return done_ ? 1.0f : progress_; }

  // Called once when the operation completes; at once when it already has.
  void OnCompleted(std::function<void()> callback) {
    if (!callback) return;
    if (done_) callback();
    else completed_.push_back(std::move(callback));
  }

  // For producers of operations.
  void SetProgress(float progress) { progress_ = progress; }
  void Complete() {
    if (done_) return;
    done_ = true;
    progress_ = 1.0f;
    for (auto& callback : std::exchange(completed_, {})) callback();
  }

 private:
  bool done_ = false;
  float progress_ = 0;
  std::vector<std::function<void()>> completed_;
};

}  // namespace engine
