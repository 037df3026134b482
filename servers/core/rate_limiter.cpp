/*
 * Counts attempts per key without a timer: under one mutex, a public call has Refill credit the
 * time since the key's last update, then takes, returns or measures tokens.
 */
#include "servers/core/rate_limiter.h"

#include <algorithm>
#include <cmath>

namespace server {

RateLimiter::RateLimiter(double burst, double perMinute, std::size_t maxKeys)
    : burst_(burst), perSecond_(perMinute / 60.0), maxKeys_(maxKeys) {}

// Call with mutex_ held; the reference lasts until a later call erases that bucket.
RateLimiter::Bucket& RateLimiter::Refill(std::string_view key, Clock::time_point now) {
  auto it = buckets_.find(key);
  if (it == buckets_.end()) {
    // Full buckets carry no information: drop them first when the table is full.
    if (buckets_.size() >= maxKeys_) {
      for (auto b = buckets_.begin(); b != buckets_.end();) {
        const double seconds = std::chrono::duration<double>(now - b->second.at).count();
        b = b->second.tokens + seconds * perSecond_ >= burst_ ? buckets_.erase(b) : std::next(b);
      }
      // No bucket had refilled: the first in key order goes, and its key would start again with a
      // whole burst.
      if (buckets_.size() >= maxKeys_) buckets_.erase(buckets_.begin());
    }
    it = buckets_.emplace(std::string(key), Bucket{burst_, now}).first;
  }
  Bucket& b = it->second;
  const double seconds = std::chrono::duration<double>(now - b.at).count();
  // A `now` read before another thread's update may be older than `at`; it must not take tokens
  // away.
  if (seconds > 0) {
    b.tokens = std::min(burst_, b.tokens + seconds * perSecond_);
    b.at = now;
  }
  return b;
}

bool RateLimiter::Allow(std::string_view key, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  Bucket& b = Refill(key, now);
  if (b.tokens < 1.0) return false;
  b.tokens -= 1.0;
  return true;
}

void RateLimiter::Refund(std::string_view key, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  Bucket& b = Refill(key, now);
  b.tokens = std::min(burst_, b.tokens + 1.0);
}

int RateLimiter::RetryAfterSeconds(std::string_view key, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  Bucket& b = Refill(key, now);
  if (b.tokens >= 1.0 || perSecond_ <= 0) return 0;
  // At 30 a minute, 0.25 tokens lack 0.75, which takes 1.5 s: the answer is 2.
  return std::max(1, static_cast<int>(std::ceil((1.0 - b.tokens) / perSecond_)));
}

}  // namespace server
