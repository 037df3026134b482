/*
 * Turns the held aim into the 16-bit values of a step's input and passes curve-shot changes to the
 * running match. The aim is zeroed when the DiscPrime phase is left, through a subscription that
 * lasts from Start to OnDestroy.
 */
#include "client/match_play/quantum_input.h"

#include "client/match_play/quantum_events.h"
#include "client/match_play/quantum_simulation.h"
#include "simulation/messages/commands.h"
#include "simulation/messages/events.h"

namespace {

// For example, 359.9 gives 359, while -1.5 becomes -1 and then 65535.
uint16_t LowBits(float value) {
  // Truncated toward zero, then its low 16 bits (a negative value wraps as the input would).
  return static_cast<uint16_t>(static_cast<int32_t>(value) & 0xFFFF);
}

}  // namespace

uint16_t QuantumInput::AngleBits() const { return LowBits(Angle); }
uint16_t QuantumInput::PowerBits() const { return LowBits(Power); }

void QuantumInput::SetCurveShot(bool on) {
  _isCurveShot = on ? 1 : 0;
  QuantumSimulation* game = QuantumSimulation::Default();
  if (!game || !game->IsRunning()) return;
  CommandEnableCurveShot command;
  command.IsCurveShot = _isCurveShot;
  game->SendCommandForTurnPlayer(command);
}

void QuantumInput::Start() {
  QuantumEvents::Subscribe<EventMatchPhaseExit>(this, [this](const EventMatchPhaseExit& e) {
    if (e.Match.Phase == MatchPhase::DiscPrime) Angle = Power = 0;
  });
}

void QuantumInput::OnDestroy() { QuantumEvents::UnsubscribeOwner(this); }
