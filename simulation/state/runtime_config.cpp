/*
 * Turns the match settings into their byte form and back, and converts durations to simulation
 * steps. One Serialize serves both directions: the stream either takes the members' values or
 * overwrites them, so the order of its calls is the byte layout that peers must share. Each
 * optional limit travels as a single number with its on/off switch in the lowest bit. The tick
 * getters read the update rate from the frame passed in and store nothing.
 */
#include "simulation/state/runtime_config.h"

#include "platform/log/log.h"

namespace {

// A value and its switch packed in one number: (value << 1) | on.
void SerializePair(sim::BitStream& s, int64_t& value, bool& on) {
  // Shifting as unsigned avoids signed overflow, but the value's top bit is lost, so only values
  // that fit in 63 bits survive. 15 s switched on is raw 983040, packed as 1966081. When reading,
  // this first result is merely overwritten by the stream.
  uint64_t packed = (static_cast<uint64_t>(value) << 1) | (on ? 1u : 0u);
  s.Serialize(packed);
  if (s.Reading()) {
    on = (packed & 1u) != 0;
    // The shift is done on the signed type so that negative values come back negative.
    value = static_cast<int64_t>(packed) >> 1;
  }
}
void SerializePair(sim::BitStream& s, int32_t& value, bool& on) {
  // Same packing in 32 bits: values from -2^30 to 2^30 - 1 survive the round trip.
  uint32_t packed = (static_cast<uint32_t>(value) << 1) | (on ? 1u : 0u);
  s.Serialize(packed);
  if (s.Reading()) {
    on = (packed & 1u) != 0;
    value = static_cast<int32_t>(packed) >> 1;
  }
}

}  // namespace

void RuntimeConfig::Serialize(sim::BitStream& s) {
  s.Serialize(Seed);
  s.Serialize(Map.Id);
  SimulationConfig.Serialize(s);
  Formations.Serialize(s);
  s.Serialize(DistanceToWall);
  s.Serialize(GameplayConfig.goalToWin);
  s.Serialize(GameplayConfig.Gameplay);
  s.Serialize(GameplayConfig.MatchTimerDuration);
  s.Serialize(GameplayConfig.MatchExtraTimeDuration);
  // A switched-off limit still sends its duration, so the receiver gets both members unchanged.
  SerializePair(s, FormationSelectCountdownDuration.Raw, FormationSelectCountdownEnabled);
  SerializePair(s, StartCountdownDuration.Raw, StartCountdownEnabled);
  SerializePair(s, TurnTimerDuration.Raw, TurnTimerEnabled);
  SerializePair(s, DeadlineDuration, DeadlineEnabled);
  SerializePair(s, MaxTurnDisconnects, MaxTurnDisconnectsEnabled);
  SerializePair(s, MaxSingleTurnDisconnects, MaxSingleTurnDisconnectsEnabled);
  SerializePair(s, MaxTurnDisconnectTimerDuration.Raw, MaxTurnDisconnectTimerEnabled);
}

std::vector<uint8_t> RuntimeConfig::ToByteArray(const RuntimeConfig& config) {
  return sim::WriteByteForm(config, "RuntimeConfig");
}

std::optional<RuntimeConfig> RuntimeConfig::FromByteArray(std::span<const uint8_t> data) {
  return sim::ReadByteForm<RuntimeConfig>(data, "RuntimeConfig");
}

std::string RuntimeConfig::Dump() const {
  return "\nSeed: " + std::to_string(Seed) + "\nMap.Guid: Id: " + std::to_string(Map.Id) +
         "\nSimulationConfig.Guid: " + SimulationConfig.ToString() + " ";
}

int32_t DurationToTicks(Fixed seconds, int32_t updateRate) {
  // Multiplying as unsigned makes an oversized product wrap instead of being undefined. The signed
  // shift then rounds down: 15.5 s at 30 steps per second gives 465, and a raw value of -1 at 60
  // gives -1, not 0.
  const uint64_t product = static_cast<uint64_t>(seconds.Raw) * static_cast<uint64_t>(static_cast<int64_t>(updateRate));
  return static_cast<int32_t>(static_cast<int64_t>(product) >> 16);
}

Fixed TicksToSeconds(int32_t ticks, int32_t updateRate) {
  if (updateRate == 0) return Fixed::Zero;
  // Widened before multiplying, so the product fits in 64 bits. Division drops the remainder: one
  // tick at 60 is raw 1092, which DurationToTicks turns back into 0, not 1.
  return Fixed::FromRaw(static_cast<int64_t>(ticks) * Fixed::kOneRaw / updateRate);
}

int32_t RuntimeConfig::GetFormationSelectCountdownDurationTicks(const Frame& f) const {
  return DurationToTicks(FormationSelectCountdownDuration, f.UpdateRate());
}
int32_t RuntimeConfig::GetStartCountdownDurationTicks(const Frame& f) const {
  return DurationToTicks(StartCountdownDuration, f.UpdateRate());
}
int32_t RuntimeConfig::GetTurnTimerDurationTicks(const Frame& f) const {
  return DurationToTicks(TurnTimerDuration, f.UpdateRate());
}
int32_t RuntimeConfig::GetDisconnectTimerDurationTicks(const Frame& f) const {
  return DurationToTicks(MaxTurnDisconnectTimerDuration, f.UpdateRate());
}
int32_t RuntimeConfig::GetDeadlineDurationTicks(const Frame& f) const {
  // DeadlineDuration is a plain integer, not a Fixed, so there is no shift: 3600 at 60 steps per
  // second is 216000.
  return static_cast<int32_t>(static_cast<uint32_t>(DeadlineDuration) * static_cast<uint32_t>(f.UpdateRate()));
}

// Null when the frame's config is of another type, so callers must allow for that.
const RuntimeConfig* GetRuntimeConfig(const Frame& f) { return dynamic_cast<const RuntimeConfig*>(f.RuntimeConfig()); }
