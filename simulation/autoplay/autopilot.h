#pragma once
// A simple player for slot 0 against the bot: keeps its formation, takes the
// disc nearest the ball and shoots it at the ball, with power and aim varied
// from turn to turn so that matches differ. Deterministic: the same match
// state always gives the same inputs.

#include <cstdint>

#include "simulation/replay/input_log.h"
#include "simulation/replay/match_runner.h"

namespace autoplay {

// The whole degrees, counter-clockwise from +x, of the direction from `from` to `to`.
uint16_t DegreesTowards(FixedVector2 from, FixedVector2 to);

// The shot the autopilot would take now for `side`: the disc to select and, for the
// priming, the aim (whole degrees) and power. Varied by `seed`, the turn and the round.
struct Shot {
  int32_t Disc = 0;
  uint16_t Angle = 0;
  uint16_t Power = 0;
};
Shot SuggestShot(Frame& f, int32_t side, int32_t seed);

class Autopilot {
 public:
  // `seed` varies the shots between matches (the match's own seed is a good choice).
  explicit Autopilot(int32_t slot = 0, int32_t seed = 0) : slot_(slot), seed_(seed) {}
  replay::LoggedStep operator()(replay::MatchRunner& runner) const;

 private:
  int32_t slot_;
  int32_t seed_;
};

}  // namespace autoplay
