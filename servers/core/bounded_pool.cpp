#include "servers/core/bounded_pool.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <exception>

#include "platform/log/log.h"

namespace server {

BoundedPool::BoundedPool(std::string name, int threads, std::size_t maxQueued, int niceness)
    : name_(std::move(name)), maxQueued_(maxQueued), niceness_(niceness) {
  for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back([this] { Run(); });
}

BoundedPool::~BoundedPool() { Stop(); }

bool BoundedPool::TrySubmit(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_ || queue_.size() >= maxQueued_) return false;
    queue_.push_back(std::move(job));
  }
  wake_.notify_one();
  return true;
}

void BoundedPool::Stop() {
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard lock(mutex_);
    if (stopping_ && threads_.empty()) return;
    stopping_ = true;
    dropped.swap(queue_);
  }
  wake_.notify_all();
  for (auto& t : threads_) t.join();
  threads_.clear();
  // Dropped outside the lock: a job's captures (a pending answer) may do work when destroyed.
  dropped.clear();
}

std::size_t BoundedPool::Queued() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

void BoundedPool::Run() {
  // On Linux a thread's nice value is its own: this lowers only the pool's threads.
  if (niceness_ > 0 && setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), niceness_) != 0) {
    dflog::Warning(name_ + ": could not lower the thread priority");
  }
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    try {
      job();
    } catch (const std::exception& e) {
      dflog::Error(name_ + " job failed: " + e.what());
    }
  }
}

}  // namespace server
