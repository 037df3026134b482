/*
 * Runs submitted jobs on a fixed set of threads that share a group of bounded queues, the lanes.
 * TrySubmit puts a job at the end of its lane and wakes a thread; Run, the loop of each thread,
 * takes jobs from the lanes in turn and runs them with the lock released. The mutex guards the
 * lanes, the turn and the stop flag. Stop sets the flag, empties the lanes and joins the threads.
 */
#include "servers/core/bounded_pool.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <exception>

#include "platform/log/log.h"

namespace server {

BoundedPool::BoundedPool(std::string name, int threads, std::size_t maxQueued, int niceness, int lanes)
    : name_(std::move(name)), maxQueued_(maxQueued), niceness_(niceness), lanes_(static_cast<std::size_t>(std::max(1, lanes))) {
  for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back([this] { Run(); });
}

BoundedPool::~BoundedPool() { Stop(); }

bool BoundedPool::TrySubmit(std::function<void()> job, int lane) {
  {
    std::lock_guard lock(mutex_);
    // A lane the pool does not have, a negative one included, makes at() throw std::out_of_range
    // before anything is queued.
    auto& queue = lanes_.at(static_cast<std::size_t>(lane));
    // The limit counts waiting jobs only: one thread and a limit of 2 allow one running job and
    // two queued.
    if (stopping_ || queue.size() >= maxQueued_) return false;
    queue.push_back(std::move(job));
  }
  wake_.notify_one();
  return true;
}

void BoundedPool::Stop() {
  std::vector<std::deque<std::function<void()>>> dropped;
  {
    std::lock_guard lock(mutex_);
    if (stopping_ && threads_.empty()) return;
    stopping_ = true;
    dropped.resize(lanes_.size());
    for (std::size_t i = 0; i < lanes_.size(); ++i) dropped[i].swap(lanes_[i]);
  }
  wake_.notify_all();
  for (auto& t : threads_) t.join();
  threads_.clear();
  // Dropped outside the lock: a job's captures (a pending answer) may do work when destroyed.
  dropped.clear();
}

std::size_t BoundedPool::Queued() const {
  std::lock_guard lock(mutex_);
  std::size_t n = 0;
  for (const auto& queue : lanes_) n += queue.size();
  return n;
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
      auto ready = [this] {
        for (const auto& queue : lanes_)
          if (!queue.empty()) return true;
        return false;
      };
      wake_.wait(lock, [&] { return stopping_ || ready(); });
      if (stopping_) return;
      while (lanes_[nextLane_].empty()) nextLane_ = (nextLane_ + 1) % lanes_.size();
      job = std::move(lanes_[nextLane_].front());
      lanes_[nextLane_].pop_front();
      // The turn moves on even if this lane holds more, so two filled lanes are served 0, 1, 0, 1.
      nextLane_ = (nextLane_ + 1) % lanes_.size();
    }
    try {
      job();
    } catch (const std::exception& e) {
      dflog::Error(name_ + " job failed: " + e.what());
    }
  }
}

}  // namespace server
