/*
 * Tasks from any thread wait behind a mutex until the draining thread takes them out and runs
 * them.
 */
#include "platform/phone/task_queue.h"

#include <utility>

namespace phone {

void TaskQueue::Post(Task task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  queued_.notify_all();
}

Poster TaskQueue::AsPoster() {
  // The poster keeps a bare pointer to this queue, so the queue must outlive it.
  return [this](Task task) { Post(std::move(task)); };
}

int TaskQueue::RunPending() {
  std::deque<Task> batch;
  {
    std::lock_guard lock(mutex_);
    // Taking the batch out lets tasks run unlocked, so a task can call Post without deadlock.
    batch.swap(tasks_);
  }
  for (auto& task : batch) task();
  return static_cast<int>(batch.size());
}

int TaskQueue::WaitAndRun(std::chrono::milliseconds longest) {
  {
    std::unique_lock lock(mutex_);
    queued_.wait_for(lock, longest, [this] { return !tasks_.empty(); });
  }
  return RunPending();
}

}  // namespace phone
