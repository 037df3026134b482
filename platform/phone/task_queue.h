#pragma once
// A small thread-safe queue of tasks that one thread drains: the main loop of
// headless tools and tests, until they run inside the engine's own loop.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "platform/phone/poster.h"

namespace phone {

class TaskQueue {
 public:
  void Post(Task task);
  Poster AsPoster();

  // Runs every task queued so far (tasks they post wait for the next call).
  int RunPending();
  // Waits until a task is queued or the wait ends; then runs what is pending.
  int WaitAndRun(std::chrono::milliseconds longest);

 private:
  std::mutex mutex_;
  std::condition_variable queued_;
  std::deque<Task> tasks_;
};

}  // namespace phone
