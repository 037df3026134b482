#pragma once
// Per-step input: one Input record per player slot in the globals, the input
// flags the transport stamps on it, and the slot's optional payload (player
// data or one command). On the wire an input is Angle then Power, 16 bits each.

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/sim/bit_stream.h"

namespace sim {

inline constexpr int kMaxPlayers = 2;

struct DiscLaunchInput {
  static constexpr uint16_t MaxPower = 25;
  static constexpr uint16_t MaxArrowScale = 3;  // for the aiming arrow; the simulation does not use it

  uint16_t Angle = 0;  // whole degrees, counter-clockwise from +X
  uint16_t Power = 0;
  constexpr bool operator==(const DiscLaunchInput&) const = default;
};

struct Input {
  DiscLaunchInput DiscLaunch;

  static constexpr int MAX_COUNT = kMaxPlayers;
  // The 32-bit form: Power in the high half, Angle in the low half.
  constexpr uint32_t Packed() const {
    return (static_cast<uint32_t>(DiscLaunch.Power) << 16) | DiscLaunch.Angle;
  }
  static constexpr Input FromPacked(uint32_t v) {
    return Input{{static_cast<uint16_t>(v & 0xFFFFu), static_cast<uint16_t>(v >> 16)}};
  }
  void Serialize(BitStream& s) {
    s.Serialize(DiscLaunch.Angle);
    s.Serialize(DiscLaunch.Power);
  }
  constexpr bool operator==(const Input&) const = default;
};
static_assert(sizeof(Input) == 4);

// Flags of a slot's input for one step.
enum InputFlags : uint8_t {
  kInputNone = 0,
  kInputRepeatable = 1,
  kInputPlayerNotPresent = 2,  // the slot sent nothing in time (or left)
  kInputCommand = 4,           // the step carries a command for this slot
};

enum class PayloadKind : uint8_t { None, PlayerData, Command };

struct StepPayload {
  StepPayload() = default;
  StepPayload(PayloadKind kind, std::vector<uint8_t> bytes, std::optional<int32_t> senderActor = std::nullopt)
      : Kind(kind), Bytes(std::move(bytes)), SenderActor(senderActor) {}

  PayloadKind Kind = PayloadKind::None;
  std::vector<uint8_t> Bytes;
  // The sender's actor as the transport knows it from the connection. When set,
  // it is recorded in place of the number the payload's own last bytes claim.
  std::optional<int32_t> SenderActor;
};

struct SlotInput {
  std::optional<Input> Value;  // empty: no input arrived for the slot
  uint8_t Flags = kInputNone;
  StepPayload Payload;
};

// Everything one step receives: per slot the input, its flags and the payload.
struct StepInput {
  std::array<SlotInput, kMaxPlayers> Slots;
};

}  // namespace sim
