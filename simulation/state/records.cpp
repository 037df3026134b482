/*
 * Caps the launch power and streams the input records, an Input being streamed as just its
 * DiscLaunch, Angle before Power.
 */
#include "simulation/state/records.h"

Fixed ClampedPower(const DiscLaunchInput& input) {
  const uint16_t p = input.Power > DiscLaunchInput::MaxPower ? DiscLaunchInput::MaxPower : input.Power;
  return Fixed::FromInt(p);
}

void Serialize(sim::StateStream& s, DiscLaunchInput& r) {
  s.Serialize(r.Angle);
  s.Serialize(r.Power);
}
void Serialize(sim::StateStream& s, Input& r) { Serialize(s, r.DiscLaunch); }
