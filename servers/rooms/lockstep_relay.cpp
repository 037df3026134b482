#include "servers/rooms/lockstep_relay.h"

#include "platform/sim/input.h"

namespace roomsrv {

LockstepRelay::InputResult LockstepRelay::Add(int slot, int32_t step, rooms::proto::SlotStep input) {
  if (step < NextStep()) return InputResult::Late;
  if (step >= maxSteps_) return InputResult::LogFull;
  if (step - NextStep() >= window_) return InputResult::TooFarAhead;
  auto& entry = pending_[step][static_cast<size_t>(slot)];
  if (entry) return InputResult::Duplicate;
  // The transport's own flag is the server's to set.
  input.Flags &= static_cast<uint8_t>(~sim::kInputPlayerNotPresent);
  entry = std::move(input);
  return InputResult::Accepted;
}

void LockstepRelay::Start(int64_t nowMs) {
  if (started_) return;
  started_ = true;
  lastConfirmMs_ = nowMs;
}

int32_t LockstepRelay::Confirm(int64_t nowMs, std::vector<Step>& confirmed, int64_t& timedOut) {
  const int32_t first = NextStep();
  while (started_ && NextStep() < maxSteps_) {
    auto it = pending_.find(NextStep());
    bool complete = it != pending_.end();
    if (complete)
      for (const auto& slot : it->second) complete = complete && slot.has_value();
    if (!complete && nowMs < Deadline()) break;
    Step step;
    for (size_t k = 0; k < kSlots; ++k) {
      if (it != pending_.end() && it->second[k]) {
        step[k] = std::move(*it->second[k]);
      } else {
        step[k].Input = lastInput_[k];
        step[k].Flags = sim::kInputPlayerNotPresent;
      }
      lastInput_[k] = step[k].Input;
    }
    if (!complete) ++timedOut;
    if (it != pending_.end()) pending_.erase(it);
    confirmed.push_back(step);
    log_.push_back(std::move(step));
    // Each step waits from the one before, so a silent slot slows the match to one step a time-out.
    lastConfirmMs_ = nowMs;
  }
  return first;
}

std::optional<LockstepRelay::Mismatch> LockstepRelay::AddChecksum(int slot, int32_t step, uint64_t checksum) {
  if (step < 0 || step >= NextStep()) return std::nullopt;
  // Checksums far behind the present are of no more use; keep the map small.
  while (!checksums_.empty() && checksums_.begin()->first < NextStep() - window_ * 4) checksums_.erase(checksums_.begin());
  auto& entry = checksums_[step];
  entry[static_cast<size_t>(slot)] = checksum;
  for (const auto& c : entry)
    if (!c) return std::nullopt;
  std::optional<Mismatch> out;
  if (*entry[0] != *entry[1]) out = Mismatch{step, {*entry[0], *entry[1]}};
  checksums_.erase(step);
  return out;
}

}  // namespace roomsrv
