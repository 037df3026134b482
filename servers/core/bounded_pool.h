#pragma once
// A few threads with a bounded queue for slow work (password hashing) that
// must not occupy the request workers. A full queue refuses new work at once,
// so a burst costs the callers a clear "busy" instead of unbounded memory.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace server {

class BoundedPool {
 public:
  // `niceness` > 0 lowers the threads' scheduling priority (Linux nice), so that
  // a burst of slow work yields the processor to the request handling.
  // `lanes` queues (each holding up to `maxQueued`) are served in turn, so that a flood
  // in one (registrations) leaves the others (log-ins) their share of the threads.
  BoundedPool(std::string name, int threads, std::size_t maxQueued, int niceness = 0, int lanes = 1);
  ~BoundedPool();  // Stop()
  BoundedPool(const BoundedPool&) = delete;
  BoundedPool& operator=(const BoundedPool&) = delete;

  // False (and `job` is dropped) when the queue is full or the pool stopped.
  // A job that throws is logged; the pool goes on.
  bool TrySubmit(std::function<void()> job, int lane = 0);
  // Runs the jobs already started, drops the queued ones, joins. Idempotent.
  void Stop();

  int Threads() const { return static_cast<int>(threads_.size()); }
  std::size_t Queued() const;

 private:
  void Run();

  std::string name_;
  std::size_t maxQueued_;
  int niceness_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::deque<std::function<void()>>> lanes_;
  std::size_t nextLane_ = 0;  // the lane served next
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace server
