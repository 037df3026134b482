/*
 * Confirmed steps go straight into the session, while local inputs still waiting are kept by step
 * and replayed through Predict when Current needs them. Adding an input or confirming a step marks
 * the prediction stale, so several changes between two Current calls cost one replay.
 * Confirmations must arrive in step order.
 */
#include "platform/sim/online_session.h"

#include <vector>

namespace sim {

OnlineSession::OnlineSession(Session& session, int32_t localSlot, bool predict, int32_t verifiedSteps)
    : session_(session), localSlot_(localSlot), predict_(predict), verified_(verifiedSteps) {
  // The cast turns a negative slot into a huge number, so one comparison rejects both ends before
  // the slot indexes Slots.
  if (static_cast<uint32_t>(localSlot) >= kMaxPlayers) throw ArgumentOutOfRange("localSlot");
}

void OnlineSession::AddLocalInput(int32_t step, Input input) {
  if (step < verified_) return;
  local_[step] = input;
  dirty_ = true;
}

bool OnlineSession::Confirm(int32_t step, const StepInput& input) {
  if (step != verified_) return false;
  const size_t other = static_cast<size_t>(1 - localSlot_);
  const Input confirmedOther = input.Slots[other].Value.value_or(lastOther_);
  // Must run before predicted_ is cleared; a step that was never predicted counts no rollback.
  if (const auto p = predicted_.find(step); p != predicted_.end() && !(p->second == confirmedOther)) ++rollbacks_;
  session_.Step(input);
  lastOther_ = confirmedOther;
  ++verified_;
  local_.erase(local_.begin(), local_.lower_bound(verified_));
  predicted_.clear();
  dirty_ = true;
  return true;
}

const Frame& OnlineSession::Current() {
  if (!predict_ || local_.empty()) return session_.Verified();
  if (!dirty_) return *shown_;
  // Roll back to the verified frame and run the prediction again to this side's newest input.
  std::vector<StepInput> steps;
  // Carried across gaps: with inputs for steps 5 and 7, step 6 repeats that of 5. Steps before the
  // first stored input get a zero one.
  Input mine{};
  for (int32_t s = verified_; s <= local_.rbegin()->first; ++s) {
    if (const auto it = local_.find(s); it != local_.end()) mine = it->second;
    StepInput in;
    in.Slots[static_cast<size_t>(localSlot_)].Value = mine;
    in.Slots[static_cast<size_t>(1 - localSlot_)].Value = lastOther_;
    predicted_[s] = lastOther_;
    steps.push_back(std::move(in));
  }
  shown_ = &session_.Predict(steps);
  dirty_ = false;
  return *shown_;
}

}  // namespace sim
