#pragma once
// One slot's player data, sent by the match client when the player joins.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/sim/bit_stream.h"
#include "platform/sim/simulation_context.h"
#include "simulation/state/sim_types.h"

class RuntimePlayer : public sim::RuntimePlayerBase {
 public:
  std::optional<std::string> ID;
  int32_t Player = 0;  // actor number in the room
  std::optional<std::string> Nickname;
  // Deliberate exception to the no-floating-point rule: the byte form carries the prize
  // as a raw 32-bit float for the client; the simulation never computes with it.
  float Prize = 0;
  int64_t KeelsonUserId = 0;
  bool IsBot = false;

  void Serialize(sim::BitStream& stream) override;
  // Empty (logged) when the record does not fit the 8192-byte buffer.
  static std::vector<uint8_t> ToByteArray(const RuntimePlayer& player);
  // Empty (logged) when the data is short, a string runs past it, or it is larger than the buffer.
  static std::optional<RuntimePlayer> FromByteArray(std::span<const uint8_t> data);
  std::string Dump() const { return {}; }
};

// The slot's decoded player data, or null while the slot has not sent it.
const RuntimePlayer* GetPlayerData(const Frame& f, int32_t player);
