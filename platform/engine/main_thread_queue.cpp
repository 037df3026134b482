/*
 * Passes callbacks from any thread to the one that drains the queue, in posting order, and
 * remembers which thread counts as main.
 */
#include "platform/engine/main_thread_queue.h"

#include <atomic>
#include <exception>
#include <string>
#include <thread>

#include "platform/log/log.h"

namespace engine {
namespace {
std::atomic<std::thread::id> gMainThread{};
}

void MainThreadQueue::Post(std::function<void()> callback) {
  if (!callback) return;
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(callback));
}

size_t MainThreadQueue::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    // Callbacks run after the lock is released, so one may call Post without deadlock; its work
    // lands in the emptied queue_.
    batch.swap(queue_);
  }
  for (auto& callback : batch) {
    try {
      callback();
    } catch (const std::exception& e) {
      dflog::Error(std::string("main-thread callback failed: ") + e.what());
    }
  }
  return batch.size();
}

size_t MainThreadQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

void MainThreadQueue::Clear() {
  std::lock_guard lock(mutex_);
  queue_.clear();
}

MainThreadQueue& MainQueue() {
  static MainThreadQueue queue;
  return queue;
}

void MarkMainThread() { gMainThread = std::this_thread::get_id(); }

bool IsMainThread() {
  const auto main = gMainThread.load();
  // Before MarkMainThread runs, the stored id names no thread and every thread counts as main.
  return main == std::thread::id{} || main == std::this_thread::get_id();
}

}  // namespace engine
