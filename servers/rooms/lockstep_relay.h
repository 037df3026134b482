#pragma once
// The lockstep relay of one room. Each slot sends its input for a future step;
// a step is confirmed once every slot has sent one, or when it has waited the
// step time-out, and then a slot that sent nothing gets its previous input
// marked not present. The relay keeps the whole log of confirmed steps, so a
// member who comes back replays it to the present, and compares the checksums
// the slots report for confirmed steps.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "platform/rooms/protocol/messages.h"

namespace roomsrv {

class LockstepRelay {
 public:
  using Step = rooms::proto::ConfirmedStep;
  static constexpr int kSlots = rooms::proto::kSlots;

  LockstepRelay(int32_t window, int32_t timeoutMs, int32_t maxSteps) : window_(window), timeoutMs_(timeoutMs), maxSteps_(maxSteps) {}

  enum class InputResult { Accepted, Late, TooFarAhead, Duplicate, LogFull };
  // `slot` comes from the connection, never from the message.
  InputResult Add(int slot, int32_t step, rooms::proto::SlotStep input);

  // Starts the clock (once every slot has a member).
  void Start(int64_t nowMs);
  bool Started() const { return started_; }

  // Confirms what can be confirmed now; returns the first new step's number and appends the new steps.
  // `timedOut` counts the steps confirmed with a missing slot.
  int32_t Confirm(int64_t nowMs, std::vector<Step>& confirmed, int64_t& timedOut);

  struct Mismatch {
    int32_t Step = 0;
    std::array<uint64_t, kSlots> Checksums{};
  };
  // A slot's checksum of a confirmed step; a mismatch once both are known.
  std::optional<Mismatch> AddChecksum(int slot, int32_t step, uint64_t checksum);

  int32_t NextStep() const { return static_cast<int32_t>(log_.size()); }
  const std::vector<Step>& Log() const { return log_; }
  // When the next step is due if a slot stays silent.
  int64_t Deadline() const { return lastConfirmMs_ + timeoutMs_; }

 private:
  int32_t window_, timeoutMs_, maxSteps_;
  bool started_ = false;
  int64_t lastConfirmMs_ = 0;
  std::map<int32_t, std::array<std::optional<rooms::proto::SlotStep>, kSlots>> pending_;
  std::vector<Step> log_;
  std::array<uint32_t, kSlots> lastInput_{};
  std::map<int32_t, std::array<std::optional<uint64_t>, kSlots>> checksums_;
};

}  // namespace roomsrv
