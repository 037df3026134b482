#pragma once
// Commands: discrete actions a player sends beside the per-step input. On the
// wire a command is its type number (16 bits) followed by its fields through
// the bit stream. The registry numbers types from 1 in registration order: the
// engine's debug command (1) and compound command (2), then the game's.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/sim/bit_stream.h"

namespace sim {

class DeterministicCommand {
 public:
  virtual ~DeterministicCommand() = default;
  virtual void Serialize(BitStream& stream) = 0;
  // A new, default instance of the same type: each registered instance is its type's maker.
  virtual std::unique_ptr<DeterministicCommand> New() const = 0;
  virtual std::string Name() const;
};

// Engine command reserved for debugging tools; carries no fields.
class DebugCommand final : public DeterministicCommand {
 public:
  void Serialize(BitStream&) override {}
  std::unique_ptr<DeterministicCommand> New() const override { return std::make_unique<DebugCommand>(); }
};

// Engine command that bundles encoded commands; the game never executes it.
class CompoundCommand final : public DeterministicCommand {
 public:
  static constexpr uint8_t kMaxParts = 8;
  std::vector<std::vector<uint8_t>> Parts;
  void Serialize(BitStream& stream) override;
  std::unique_ptr<DeterministicCommand> New() const override { return std::make_unique<CompoundCommand>(); }
};

class CommandRegistry {
 public:
  static constexpr uint16_t kDebugCommand = 1;
  static constexpr uint16_t kCompoundCommand = 2;
  static constexpr size_t kMaxCommandBytes = BitStream::kDefaultCapacity;

  explicit CommandRegistry(std::vector<std::unique_ptr<DeterministicCommand>> gameCommands);

  // The type number of the command's type; 0 when it is not registered.
  uint16_t TypeNumber(const DeterministicCommand& command) const;
  uint16_t Count() const { return static_cast<uint16_t>(makers_.size()); }
  bool IsEngineCommand(const DeterministicCommand& command) const;

  // Type number and fields; empty (logged) when the type is unknown or too big.
  std::vector<uint8_t> Encode(DeterministicCommand& command) const;
  // Null (logged) for a short or oversized payload, an unknown type number,
  // fields that run past the data or bytes left over after them.
  std::unique_ptr<DeterministicCommand> Decode(std::span<const uint8_t> bytes) const;

 private:
  std::vector<std::unique_ptr<DeterministicCommand>> makers_;  // index = number - 1
  std::vector<std::type_index> types_;
};

}  // namespace sim
