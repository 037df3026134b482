#pragma once
// Who gets a connection: the open connections of each address, the share of the
// process's descriptors the connections may take, and one log line a burst of
// refusals (a flood must not turn into a flood of log lines).

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace server {

// Open connections per address. Thread-safe.
class AddressSlots {
 public:
  explicit AddressSlots(int perAddress) : perAddress_(perAddress) {}

  // One open connection of an address; gives its place back when destroyed.
  class Slot {
   public:
    Slot(AddressSlots* owner, std::string address) : owner_(owner), address_(std::move(address)) {}
    Slot(Slot&& other) noexcept : owner_(other.owner_), address_(std::move(other.address_)) { other.owner_ = nullptr; }
    Slot& operator=(Slot&&) = delete;
    Slot(const Slot&) = delete;
    ~Slot() {
      if (owner_) owner_->Release(address_);
    }

   private:
    AddressSlots* owner_;
    std::string address_;
  };

  // A place for one more connection of `address`; nothing when it has all of its share open.
  std::optional<Slot> Take(const std::string& address);
  int Open(std::string_view address) const;

 private:
  void Release(const std::string& address);
  int perAddress_;
  mutable std::mutex mutex_;
  std::map<std::string, int, std::less<>> open_;
};

// The connections a soft descriptor limit leaves room for: each takes one, and the
// store, the log, the listener and the asset files keep a reserve.
int ConnectionCap(int configured, std::uint64_t descriptorLimit);
// How many refused connections may be told so at once: the tenth of the descriptors
// that ConnectionCap leaves to short-lived ones (4 to 256).
int RefusalBudget(std::uint64_t descriptorLimit);
// Raises the process's soft descriptor limit to its hard one and returns the soft
// limit in force afterwards.
std::uint64_t RaiseDescriptorLimit();

// Refusals are logged a line a window: the first at once, then the count of those
// that followed once the window has passed (at the next refusal or Flush).
class RefusalLog {
 public:
  using Clock = std::chrono::steady_clock;
  explicit RefusalLog(std::chrono::seconds window = std::chrono::seconds(10)) : window_(window) {}

  void Refused(std::string_view why, Clock::time_point now = Clock::now());
  // Writes what is counted and not yet written when the window has passed.
  void Flush(Clock::time_point now = Clock::now());

 private:
  void WriteLocked(Clock::time_point now);
  std::chrono::seconds window_;
  std::mutex mutex_;
  std::map<std::string, std::uint64_t, std::less<>> pending_;
  std::optional<Clock::time_point> lastLine_;
};

}  // namespace server
