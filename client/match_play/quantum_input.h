#pragma once
// The aim handed to the simulation every step (angle and power of the turn's
// drag), and the curve-shot switch, sent as a command when it changes.

#include <cstdint>

#include "platform/engine/component.h"

class QuantumInput : public engine::Component {
 public:
  float Angle = 0;  // degrees; the drag gives 180 to below 540
  float Power = 0;  // 0 to 25

  // Each truncated to a whole number and kept to its low 16 bits, as a step's input carries it.
  uint16_t AngleBits() const;
  uint16_t PowerBits() const;

  bool CurveShot() const { return _isCurveShot == 1; }
  // Stores the switch and sends it for the player on turn when a person here plays that side
  // (in pass and play that is either side, so not always the first local player).
  void SetCurveShot(bool on);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  uint8_t _isCurveShot = 0;
};
