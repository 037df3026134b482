#pragma once
// A local lockstep session: owns the simulation context and the current frame,
// takes each slot's input, player data and command for the next step, advances
// one verified step at a time and delivers the step's events afterwards. Later
// runners (online, headless) build on the same calls.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/sim/event.h"
#include "platform/sim/frame.h"
#include "platform/sim/simulation_context.h"

namespace sim {

// The player-data payload: the record's byte form then the actor number (little-endian 32-bit).
std::vector<uint8_t> EncodePlayerDataPayload(RuntimePlayerBase& player, int32_t actorId);

class Session {
 public:
  // kindCount and parentOf describe the game's event kinds for delivery.
  Session(SimulationSetup setup, int32_t eventKindCount, EventParentFn parentOf, uint32_t localPlayers = 0x3);

  // Builds the first frame, runs the start hooks and delivers their events.
  void Start();

  // Queued for the next step. Without SetInput a slot repeats its last input.
  void SetInput(int32_t slot, Input input, uint8_t flags = kInputNone);
  bool SetPlayerData(int32_t slot, RuntimePlayerBase& player, int32_t actorId);
  bool SendCommand(int32_t slot, DeterministicCommand& command);

  // Advances one verified step from the queued inputs, or from the given ones.
  void Step();
  void Step(const StepInput& input);

  Frame& Verified() { return *frame_; }
  const Frame& Verified() const { return *frame_; }
  EventDispatcher& Events() { return dispatcher_; }
  const SimulationContext& Context() const { return *context_; }
  uint64_t Checksum() const { return frame_->CalculateChecksum(); }

  std::vector<uint8_t> Snapshot() const;
  bool Restore(std::span<const uint8_t> snapshot);

 private:
  void Deliver(Frame& f, bool verified);

  std::shared_ptr<const SimulationContext> context_;
  std::unique_ptr<Frame> frame_;
  EventDispatcher dispatcher_;
  uint32_t localPlayers_;
  StepInput pending_;
  std::array<Input, kMaxPlayers> lastInput_{};
};

}  // namespace sim
