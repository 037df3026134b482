#pragma once
// Work handed to the main loop from any thread (push callbacks, worker results).
// The loop drains the process-wide queue once per frame, before any component runs.

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
 public:
  // Thread-safe. The callback runs on the main loop at the start of a later frame.
  void Post(std::function<void()> callback);
  // Runs what was posted before the call; work posted meanwhile waits for the next drain.
  // Returns the number of callbacks run.
  size_t Drain();
  size_t Pending() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
};

// The queue the main loop drains.
MainThreadQueue& MainQueue();

// The main thread is the one that created the first runtime (or called MarkMainThread).
void MarkMainThread();
bool IsMainThread();

}  // namespace engine
