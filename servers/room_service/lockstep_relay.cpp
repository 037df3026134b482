#include "servers/room_service/lockstep_relay.h"

namespace roomsrv {

namespace {

// A log record: a step written out, or a run of steps equal to the one before.
constexpr uint8_t kWritten = 1, kRun = 2;
constexpr uint16_t kLongestRun = UINT16_MAX;

void Put(std::vector<uint8_t>& out, uint64_t v, int n) {
  for (int i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
uint64_t Get(const std::vector<uint8_t>& in, size_t& at, int n) {
  uint64_t v = 0;
  for (int i = 0; i < n; ++i) v |= static_cast<uint64_t>(in[at++]) << (8 * i);
  return v;
}

}  // namespace

void StepLog::Append(const Step& step) {
  if (size_ > 0 && step == last_) {
    if (runAt_ != SIZE_MAX) {
      const uint16_t n = static_cast<uint16_t>(bytes_[runAt_] | bytes_[runAt_ + 1] << 8);
      if (n < kLongestRun) {
        bytes_[runAt_] = static_cast<uint8_t>((n + 1) & 0xff);
        bytes_[runAt_ + 1] = static_cast<uint8_t>((n + 1) >> 8);
        ++size_;
        return;
      }
    }
    bytes_.push_back(kRun);
    runAt_ = bytes_.size();
    Put(bytes_, 1, 2);
    ++size_;
    return;
  }
  bytes_.push_back(kWritten);
  for (const auto& slot : step) {
    Put(bytes_, slot.Input, 4);
    bytes_.push_back(slot.Flags);
    // Payloads are at most kMaxPayload bytes: they fit the two-byte length.
    Put(bytes_, slot.Payload.size(), 2);
    bytes_.insert(bytes_.end(), slot.Payload.begin(), slot.Payload.end());
  }
  runAt_ = SIZE_MAX;
  last_ = step;
  ++size_;
}

void StepLog::Read(size_t chunk, const std::function<void(int32_t first, std::span<const Step> steps)>& take) const {
  std::vector<Step> out;
  out.reserve(chunk);
  int32_t first = 0;
  const auto add = [&](const Step& s) {
    out.push_back(s);
    if (out.size() < chunk) return;
    take(first, out);
    first += static_cast<int32_t>(out.size());
    out.clear();
  };
  Step step{};
  for (size_t at = 0; at < bytes_.size();) {
    if (bytes_[at++] == kRun) {
      for (uint64_t n = Get(bytes_, at, 2); n > 0; --n) add(step);
      continue;
    }
    for (auto& slot : step) {
      slot.Input = static_cast<uint32_t>(Get(bytes_, at, 4));
      slot.Flags = bytes_[at++];
      const size_t n = Get(bytes_, at, 2);
      slot.Payload.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(at), bytes_.begin() + static_cast<std::ptrdiff_t>(at + n));
      at += n;
    }
    add(step);
  }
  if (!out.empty()) take(first, out);
}

LockstepRelay::InputResult LockstepRelay::Add(int slot, int32_t step, rooms::proto::SlotStep input) {
  const bool command = (input.Flags & rooms::proto::kFlagCommand) != 0;
  const bool carried = step < NextStep();
  // Even a late input shows the slot's player is there.
  heard_[static_cast<size_t>(slot)] = true;
  if (carried) {
    // The step went without it; a late command (a shot) is not lost: it goes with the
    // first step still open for its slot. A late aim alone is outrun by the ones after it.
    if (!command) return InputResult::Late;
    size_t open = 0;
    while (open < pending_.size() && pending_[open][static_cast<size_t>(slot)]) ++open;
    if (static_cast<int32_t>(open) >= window_) return InputResult::Late;
    step = NextStep() + static_cast<int32_t>(open);
  }
  if (step >= maxSteps_ || log_.Bytes() >= maxLogBytes_) return InputResult::LogFull;
  if (step - NextStep() >= window_) return InputResult::TooFarAhead;
  const size_t at = static_cast<size_t>(step - NextStep());
  if (at >= pending_.size()) pending_.resize(at + 1);
  auto& entry = pending_[at][static_cast<size_t>(slot)];
  if (entry) {
    // A step taken by a carried command keeps it; a command meeting a plain input takes the step.
    if (!command || (entry->Flags & rooms::proto::kFlagCommand)) return InputResult::Duplicate;
    entry.reset();
  }
  // The transport's own flag is the server's to set.
  input.Flags &= static_cast<uint8_t>(~rooms::proto::kFlagSlotAbsent);
  entry = std::move(input);
  return carried ? InputResult::Carried : InputResult::Accepted;
}

void LockstepRelay::Start(int64_t nowMs) {
  if (started_) return;
  started_ = true;
  lastConfirmMs_ = startedAtMs_ = nowMs;
  heardMs_.fill(nowMs);
}

int32_t LockstepRelay::Confirm(int64_t nowMs, std::vector<Step>& confirmed, int64_t& timedOut) {
  const int32_t first = NextStep();
  for (size_t k = 0; k < kSlots; ++k)
    if (heard_[k]) heardMs_[k] = nowMs, heard_[k] = false;
  while (started_ && NextStep() < maxSteps_ && log_.Bytes() < maxLogBytes_) {
    Inputs* sent = pending_.empty() ? nullptr : &pending_.front();
    bool complete = sent != nullptr, anyone = false, awayFilled = false;
    if (complete)
      for (size_t k = 0; k < kSlots; ++k) {
        complete = complete && ((*sent)[k].has_value() || away_[k]);
        anyone = anyone || (*sent)[k].has_value();
        awayFilled = awayFilled || (!(*sent)[k].has_value() && away_[k]);
      }
    // The server's end waits for nobody; step 0 carries the players' data and no command.
    const bool ending = serverEnd_ && NextStep() > 0;
    // With every player away, nothing moves the match but the time-out.
    if (!ending && (!complete || !anyone) && nowMs < Deadline()) break;
    Step& step = confirmed.emplace_back();
    for (size_t k = 0; k < kSlots; ++k) {
      if (sent && (*sent)[k]) {
        step[k] = std::move(*(*sent)[k]);
      } else {
        step[k].Input = lastInput_[k];
        const bool gone = away_[k] || nowMs - heardMs_[k] >= absentAfterMs_;
        step[k].Flags = gone ? rooms::proto::kFlagSlotAbsent : 0;
      }
      lastInput_[k] = step[k].Input;
    }
    if (ending) {
      // With a slot whose own input carries no command: a player's shot in the last step is moot.
      const auto command = [&](size_t k) { return (step[k].Flags & rooms::proto::kFlagCommand) != 0; };
      const size_t k = command(0) && !command(1) ? 1 : 0;
      step[k].Flags |= rooms::proto::kFlagCommand;
      step[k].Payload = std::move(*serverEnd_);
      serverEnd_.reset();
    }
    if (!complete || !anyone || awayFilled) ++timedOut;
    if (sent) pending_.pop_front();
    log_.Append(step);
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
