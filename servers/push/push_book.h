#pragma once
// The push service's devices: each registers once and gets a token of its own, subscribes
// to topics and fetches the messages sent to them since its last fetch. Held in memory
// (a device whose token the service forgot registers again). Thread-safe.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace pushsrv {

struct PushLimits {
  std::size_t MaxDevices = 100000;    // past it the device seen longest ago is forgotten
  std::size_t TopicsPerDevice = 32;
  std::size_t QueuedPerDevice = 100;  // past it the oldest unfetched message goes
  std::size_t MaxTitle = 200;         // bytes
  std::size_t MaxBody = 2000;
  std::size_t MaxAppId = 200;
};

struct PushNote {
  std::uint64_t seq = 0;  // rising per device
  std::string from, to, title, body;
};

enum class PushOutcome { Done, UnknownDevice, BadTopic, TooManyTopics };

// "/topics/" followed by 1 to 200 letters, digits or "-_.~%".
bool IsTopic(std::string_view topic);

class PushBook {
 public:
  explicit PushBook(PushLimits limits = {}) : limits_(limits) {}

  // A new device's token (32 hex digits from the system's random source).
  std::string Register(std::string appId);
  PushOutcome Subscribe(const std::string& token, const std::string& topic);
  // The messages after `after` (those up to it are taken as received and dropped);
  // nothing when the token is unknown.
  std::optional<std::vector<PushNote>> Fetch(const std::string& token, std::uint64_t after);
  // Queues the message for every device subscribed to `topic`; returns how many.
  std::size_t Send(const std::string& topic, const std::string& title, const std::string& body);

  const PushLimits& Limits() const { return limits_; }
  std::size_t Devices() const;

 private:
  struct Device {
    std::string appId;
    std::set<std::string> topics;
    std::deque<PushNote> queue;
    std::uint64_t nextSeq = 1;
    std::uint64_t seenAt = 0;  // the book's own counter, for forgetting the idlest
  };
  void ForgetIdlest();

  PushLimits limits_;
  mutable std::mutex mutex_;
  std::map<std::string, Device> devices_;
  std::map<std::string, std::set<std::string>> subscribers_;  // topic -> tokens
  std::uint64_t clock_ = 0;
};

}  // namespace pushsrv
