#pragma once
// A token bucket per key ("account:ann", "address:127.0.0.1"): `burst` attempts
// at once, refilled at `perMinute`. Thread-safe. The clock is passed in, so the
// limit is testable without waiting.

#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace server {

class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;
  RateLimiter(double burst, double perMinute, std::size_t maxKeys = 100000);

  // Takes one attempt for `key`; false when its bucket is empty.
  bool Allow(std::string_view key, Clock::time_point now = Clock::now());
  // Gives back an attempt taken by Allow (one that turned out not to count).
  void Refund(std::string_view key, Clock::time_point now = Clock::now());
  // Seconds until `key` has an attempt again (0 when it has one).
  int RetryAfterSeconds(std::string_view key, Clock::time_point now = Clock::now());

 private:
  struct Bucket {
    double tokens;
    Clock::time_point at;
  };
  Bucket& Refill(std::string_view key, Clock::time_point now);
  double burst_;
  double perSecond_;
  std::size_t maxKeys_;
  std::mutex mutex_;
  std::map<std::string, Bucket, std::less<>> buckets_;
};

}  // namespace server
