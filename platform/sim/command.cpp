/*
 * Converts commands to and from bytes. The registry keeps one instance of each command type, whose
 * position gives the type number; Encode writes that number and lets the command write its fields,
 * while Decode uses the number to pick an instance, makes a fresh command from it and lets that
 * read the rest. Both directions share the command's one Serialize, so the field order cannot
 * differ between them.
 */
#include "platform/sim/command.h"

#include <typeinfo>

#include "platform/log/log.h"
#include "platform/sim/system.h"

namespace sim {

std::string DeterministicCommand::Name() const { return DemangledName(typeid(*this).name()); }

void CompoundCommand::Serialize(BitStream& stream) {
  uint8_t count = static_cast<uint8_t>(Parts.size());
  // Tests the real size, not `count`, because the cast wraps: 264 parts would become 8 and pass.
  if (stream.Writing() && Parts.size() > kMaxParts) stream.Fail("compound command of " + std::to_string(Parts.size()) + " parts");
  stream.Serialize(count);
  if (stream.Reading()) {
    if (count > kMaxParts) {
      stream.Fail("compound command of " + std::to_string(count) + " parts");
      return;
    }
    Parts.assign(count, {});
  }
  for (auto& part : Parts) {
    uint16_t length = static_cast<uint16_t>(part.size());
    stream.Serialize(length);
    if (stream.Reading()) {
      // Checked before the resize, so a false length is refused without allocating for it. A
      // length of 5 needs 40 bits still unread.
      if (static_cast<size_t>(length) * 8 > stream.BitsLeft()) {
        stream.Fail("compound command part of " + std::to_string(length) + " bytes runs past the data");
        return;
      }
      part.resize(length);
    }
    for (auto& b : part) stream.Serialize(b);
  }
}

CommandRegistry::CommandRegistry(std::vector<std::unique_ptr<DeterministicCommand>> gameCommands) {
  // The order of these two lines must match kDebugCommand (1) and kCompoundCommand (2).
  makers_.push_back(std::make_unique<DebugCommand>());
  makers_.push_back(std::make_unique<CompoundCommand>());
  for (auto& c : gameCommands) makers_.push_back(std::move(c));
  for (const auto& m : makers_) {
    const DeterministicCommand& maker = *m;
    // typeid on a reference to a polymorphic object gives its dynamic type, so the entry names the
    // concrete command and shares its index with makers_.
    types_.emplace_back(typeid(maker));
  }
}

uint16_t CommandRegistry::TypeNumber(const DeterministicCommand& command) const {
  const std::type_index type(typeid(command));
  for (size_t i = 0; i < types_.size(); ++i) {
    if (types_[i] == type) return static_cast<uint16_t>(i + 1);
  }
  return 0;
}

bool CommandRegistry::IsEngineCommand(const DeterministicCommand& command) const {
  const uint16_t n = TypeNumber(command);
  return n == kDebugCommand || n == kCompoundCommand;
}

std::vector<uint8_t> CommandRegistry::Encode(DeterministicCommand& command) const {
  uint16_t type = TypeNumber(command);
  if (type == 0) {
    dflog::Error("Command " + command.Name() + " is not registered");
    return {};
  }
  BitStream stream(kMaxCommandBytes);
  stream.Serialize(type);
  command.Serialize(stream);
  if (!stream.Ok()) {
    dflog::Error("Command " + command.Name() + " could not be written: " + stream.Error());
    return {};
  }
  return stream.ToBytes();
}

std::unique_ptr<DeterministicCommand> CommandRegistry::Decode(std::span<const uint8_t> bytes) const {
  // Two bytes are the least that can hold the 16-bit type number.
  if (bytes.size() < 2 || bytes.size() > kMaxCommandBytes) {
    dflog::Error("Command payload of " + std::to_string(bytes.size()) + " bytes rejected");
    return nullptr;
  }
  BitStream stream(bytes);
  uint16_t type = 0;
  stream.Serialize(type);
  if (type == 0 || type > makers_.size()) {
    dflog::Error("unknown command type " + std::to_string(type));
    return nullptr;
  }
  auto command = makers_[type - 1u]->New();
  command->Serialize(stream);
  if (!stream.Ok()) {
    dflog::Error("Command " + command->Name() + " could not be read: " + stream.Error());
    return nullptr;
  }
  // A command must use up its payload: {4, 0, 1, 9} with a one-byte field uses 3 of 4 bytes and is
  // refused.
  if (stream.BytesUsed() != bytes.size()) {
    dflog::Error("Command " + command->Name() + " has " + std::to_string(bytes.size() - stream.BytesUsed()) +
                 " bytes left over");
    return nullptr;
  }
  return command;
}

}  // namespace sim
