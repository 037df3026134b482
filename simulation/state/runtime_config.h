#pragma once
// The match's settings, given by the match client at the start and sent to
// every peer in a 98-byte form.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/sim/bit_stream.h"
#include "platform/sim/simulation_context.h"
#include "simulation/state/asset_refs.h"
#include "simulation/state/enums.h"
#include "simulation/state/sim_types.h"

struct GameplayConfig {
  std::optional<std::string> gameID;  // local only: not in the byte form
  uint8_t Gameplay = 0;               // the starting mode, a Gameplay value
  uint8_t goalToWin = 0;
  Fixed MatchTimerDuration;
  Fixed MatchExtraTimeDuration;  // 0 or less: no extra time

  ::Gameplay GetGameplay() const { return static_cast<::Gameplay>(Gameplay); }
};

class RuntimeConfig : public sim::RuntimeConfigBase {
 public:
  static constexpr size_t kByteSize = 98;

  int32_t Seed = 0;
  sim::AssetRef Map;
  AssetRefSimulationConfig SimulationConfig;
  AssetRefFormationList Formations;
  ::GameplayConfig GameplayConfig;
  bool FormationSelectCountdownEnabled = true;
  Fixed FormationSelectCountdownDuration = Fixed::FromInt(15);
  bool StartCountdownEnabled = true;
  Fixed StartCountdownDuration = Fixed::FromInt(5);
  bool TurnTimerEnabled = true;
  Fixed TurnTimerDuration = Fixed::FromInt(15);
  bool MaxTurnDisconnectsEnabled = true;
  int32_t MaxTurnDisconnects = 3;
  bool MaxSingleTurnDisconnectsEnabled = false;
  int32_t MaxSingleTurnDisconnects = 10;
  bool DeadlineEnabled = false;
  int32_t DeadlineDuration = 0;  // whole seconds
  bool MaxTurnDisconnectTimerEnabled = true;
  Fixed MaxTurnDisconnectTimerDuration = Fixed::FromInt(70);
  Fixed DistanceToWall = Fixed::One;

  int32_t GetSeed() const override { return Seed; }
  sim::AssetRef GetMap() const override { return Map; }

  // Writes or reads the byte form, by the stream's direction.
  void Serialize(sim::BitStream& stream);
  static std::vector<uint8_t> ToByteArray(const RuntimeConfig& config);
  // Empty (logged) when the data is short or larger than the 8192-byte buffer.
  static std::optional<RuntimeConfig> FromByteArray(std::span<const uint8_t> data);
  std::string Dump() const;

  // Durations as step counts at the frame's update rate, computed afresh each call.
  int32_t GetFormationSelectCountdownDurationTicks(const Frame& f) const;
  int32_t GetStartCountdownDurationTicks(const Frame& f) const;
  int32_t GetTurnTimerDurationTicks(const Frame& f) const;
  int32_t GetDisconnectTimerDurationTicks(const Frame& f) const;
  int32_t GetDeadlineDurationTicks(const Frame& f) const;
};

// Whole steps covered by a Fixed duration: (raw * updateRate) >> 16, kept to 32 bits.
int32_t DurationToTicks(Fixed seconds, int32_t updateRate);
// Seconds of a step count: ticks * 65536 / updateRate in raw units; 0 when the rate is 0.
Fixed TicksToSeconds(int32_t ticks, int32_t updateRate);
// The frame's RuntimeConfig.
const RuntimeConfig* GetRuntimeConfig(const Frame& f);
