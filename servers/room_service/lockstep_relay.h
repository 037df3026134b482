#pragma once
// The lockstep relay of one room. Each slot sends its input for a future step;
// a step is confirmed once every slot has sent one, or when it has waited the
// step time-out, and then a slot that sent nothing gets its previous input. That
// input is marked not present only when the slot's player is away or the slot
// has been silent for the absence time: a phone late by a moment (a slow frame,
// a network hiccup) plays on, one that stops sending is taken as gone. The relay keeps the log of confirmed steps from the
// start, so a member who comes back replays it to the present, and compares
// the checksums the slots report for confirmed steps.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "platform/rooms_protocol/messages.h"

namespace roomsrv {

// The confirmed steps of a match, from the first, kept compact: a step equal to
// the one before it (an aim held, no command: most steps) only lengthens a run,
// a few bytes per run; any other step takes its inputs' own bytes. Read back
// whole, in order.
class StepLog {
 public:
  using Step = rooms::proto::ConfirmedStep;

  void Append(const Step& step);
  int32_t Size() const { return size_; }
  // The bytes it holds (what a room's log costs).
  size_t Bytes() const { return bytes_.size(); }
  // Every step from the first, in order, `chunk` at a time (the last one shorter).
  void Read(size_t chunk, const std::function<void(int32_t first, std::span<const Step> steps)>& take) const;

 private:
  std::vector<uint8_t> bytes_;
  int32_t size_ = 0;
  Step last_{};
  size_t runAt_ = SIZE_MAX;  // where the open run's count is, if the last record is a run
};

class LockstepRelay {
 public:
  using Step = rooms::proto::ConfirmedStep;
  static constexpr int kSlots = rooms::proto::kSlots;

  LockstepRelay(int32_t window, int32_t timeoutMs, int32_t absentAfterMs, int32_t maxSteps, size_t maxLogBytes)
      : window_(window), timeoutMs_(timeoutMs), absentAfterMs_(absentAfterMs), maxSteps_(maxSteps), maxLogBytes_(maxLogBytes) {}

  // Carried: it came after its step was confirmed without it, and went with a later one.
  enum class InputResult { Accepted, Carried, Late, TooFarAhead, Duplicate, LogFull };
  // `slot` comes from the connection, never from the message.
  InputResult Add(int slot, int32_t step, rooms::proto::SlotStep input);

  // A slot whose player is away (its connection lost, or gone): its steps are confirmed as
  // not present as soon as the other slot's come, at the game's pace, not one a time-out.
  void SetAway(int slot, bool away) { away_[static_cast<size_t>(slot)] = away; }

  // Starts the clock (once every slot has a member).
  void Start(int64_t nowMs);
  bool Started() const { return started_; }
  int64_t StartedAt() const { return startedAtMs_; }

  // The server ends the match: `command` (the match's end-match) goes with the next step
  // after the first, which is confirmed at once with what the slots sent for it.
  void EndNow(std::vector<uint8_t> command) { serverEnd_ = std::move(command); }

  // Confirms what can be confirmed now; returns the first new step's number and appends the new steps.
  // `timedOut` counts the steps confirmed with a missing slot.
  int32_t Confirm(int64_t nowMs, std::vector<Step>& confirmed, int64_t& timedOut);

  struct Mismatch {
    int32_t Step = 0;
    std::array<uint64_t, kSlots> Checksums{};
  };
  // A slot's checksum of a confirmed step; a mismatch once both are known.
  std::optional<Mismatch> AddChecksum(int slot, int32_t step, uint64_t checksum);

  int32_t NextStep() const { return log_.Size(); }
  const StepLog& Log() const { return log_; }
  // When the next step is due if a slot stays silent.
  int64_t Deadline() const { return lastConfirmMs_ + timeoutMs_; }

 private:
  using Inputs = std::array<std::optional<rooms::proto::SlotStep>, kSlots>;

  int32_t window_, timeoutMs_, absentAfterMs_, maxSteps_;
  size_t maxLogBytes_;
  bool started_ = false;
  int64_t lastConfirmMs_ = 0, startedAtMs_ = -1;
  std::optional<std::vector<uint8_t>> serverEnd_;
  // The inputs sent for steps NextStep(), NextStep() + 1, ...
  std::deque<Inputs> pending_;
  StepLog log_;
  std::array<uint32_t, kSlots> lastInput_{};
  std::array<bool, kSlots> away_{};
  // A slot heard from since the last confirmation, and when it last was (from the start).
  std::array<bool, kSlots> heard_{};
  std::array<int64_t, kSlots> heardMs_{};
  std::map<int32_t, std::array<std::optional<uint64_t>, kSlots>> checksums_;
};

}  // namespace roomsrv
