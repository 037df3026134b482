#pragma once
// The online mode of a session. Confirmed steps come from the room's relay in
// order and advance the verified frame; this side's own inputs are known ahead
// of confirmation. With prediction on, the frame shown runs ahead of the
// verified one up to this side's newest input, the other slot repeating its
// last confirmed input; every confirmation rolls the prediction back to the
// verified frame and simulates it again. With prediction off the session waits:
// the frame shown is the verified one.

#include <cstdint>
#include <map>

#include "platform/sim/session.h"

namespace sim {

class OnlineSession {
 public:
  // `verifiedSteps`: steps the session has already taken (the next confirmation is that step).
  OnlineSession(Session& session, int32_t localSlot, bool predict, int32_t verifiedSteps = 0);

  // This side's input for `step`, as it was sent.
  void AddLocalInput(int32_t step, Input input);
  // The relay's confirmation of the next step; false (nothing done) for any other step.
  bool Confirm(int32_t step, const StepInput& input);

  // The frame to show now.
  const Frame& Current();

  int32_t VerifiedSteps() const { return verified_; }
  // Confirmations whose other slot differed from what was predicted for it.
  int32_t Rollbacks() const { return rollbacks_; }
  bool Predicting() const { return predict_; }

 private:
  Session& session_;
  int32_t localSlot_;
  bool predict_;
  int32_t verified_;
  int32_t rollbacks_ = 0;
  Input lastOther_{};
  std::map<int32_t, Input> local_;      // by step, not yet confirmed
  std::map<int32_t, Input> predicted_;  // the other slot's input each predicted step assumed
  bool dirty_ = true;
  const Frame* shown_ = nullptr;
};

}  // namespace sim
