/*
 * Decides how many connections the process and each address may hold, and keeps refusals from
 * flooding the log. AddressSlots hands out places that return themselves on destruction, the free
 * functions derive caps from the descriptor limit, and RefusalLog gathers counts between lines.
 */
#include "servers/core/admission.h"

#include <sys/resource.h>

#include <algorithm>

#include "platform/log/log.h"

namespace server {

namespace {
// The store's connections and journal, the log, the listener, the io wake-ups and a
// file being served take a few; of the rest, a tenth goes to short-lived ones.
constexpr std::uint64_t kReserve = 64;
}  // namespace

std::optional<AddressSlots::Slot> AddressSlots::Take(const std::string& address) {
  std::lock_guard lock(mutex_);
  int& open = open_[address];
  if (open >= perAddress_) {
    // The lookup above inserts a zero for a new address; with a share of zero or less, that entry
    // would stay for good.
    if (open == 0) open_.erase(address);
    return std::nullopt;
  }
  ++open;
  return Slot(this, address);
}

int AddressSlots::Open(std::string_view address) const {
  std::lock_guard lock(mutex_);
  auto it = open_.find(address);
  return it == open_.end() ? 0 : it->second;
}

void AddressSlots::Release(const std::string& address) {
  std::lock_guard lock(mutex_);
  auto it = open_.find(address);
  if (it != open_.end() && --it->second <= 0) open_.erase(it);
}

int ConnectionCap(int configured, std::uint64_t descriptorLimit) {
  // Also keeps the unsigned subtraction below from wrapping.
  if (descriptorLimit <= kReserve + 16) return std::clamp(configured, 1, 16);
  // For a limit of 128, 64 are left past the reserve and 6 of them set aside, giving room for 58.
  const std::uint64_t room = (descriptorLimit - kReserve) - (descriptorLimit - kReserve) / 10;
  return static_cast<int>(std::min<std::uint64_t>(static_cast<std::uint64_t>(std::max(configured, 1)), room));
}

int RefusalBudget(std::uint64_t descriptorLimit) {
  const std::uint64_t tenth = descriptorLimit > kReserve ? (descriptorLimit - kReserve) / 10 : 0;
  return static_cast<int>(std::clamp<std::uint64_t>(tenth, 4, 256));
}

std::uint64_t RaiseDescriptorLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024;
  if (limit.rlim_cur != limit.rlim_max) {
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max;
    // limit changes only on success, so the value returned is the one in force.
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  return limit.rlim_cur == RLIM_INFINITY ? (1u << 20) : static_cast<std::uint64_t>(limit.rlim_cur);
}

void RefusalLog::Refused(std::string_view why, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  auto it = pending_.find(why);
  if (it == pending_.end()) it = pending_.emplace(std::string(why), 0).first;
  ++it->second;
  // The refusal is counted first, so a line written now includes it.
  if (!lastLine_ || now - *lastLine_ >= window_) WriteLocked(now);
}

void RefusalLog::Flush(Clock::time_point now) {
  std::lock_guard lock(mutex_);
  if (!pending_.empty() && (!lastLine_ || now - *lastLine_ >= window_)) WriteLocked(now);
}

// The caller must hold mutex_. Clearing the counts and stamping the time together starts a new
// window.
void RefusalLog::WriteLocked(Clock::time_point now) {
  std::string line = "connections refused:";
  bool first = true;
  for (const auto& [why, count] : pending_) {
    line += (first ? " " : ", ") + std::to_string(count) + " (" + why + ")";
    first = false;
  }
  dflog::Warning(line);
  pending_.clear();
  lastLine_ = now;
}

}  // namespace server
