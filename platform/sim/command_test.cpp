/*
 * Checks the numbering of command types, their exact byte form and the refusal of malformed
 * payloads. Two small commands stand in for a game's own, and most tests pass bytes through a
 * registry built from them, matching failures by the error they log.
 */
#include "platform/sim/command.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"

namespace {

class Select : public sim::DeterministicCommand {
 public:
  int32_t Index = 0;
  void Serialize(sim::BitStream& s) override { s.Serialize(Index); }
  std::unique_ptr<DeterministicCommand> New() const override { return std::make_unique<Select>(); }
};

class Toggle : public sim::DeterministicCommand {
 public:
  uint8_t On = 0;
  void Serialize(sim::BitStream& s) override { s.Serialize(On); }
  std::unique_ptr<DeterministicCommand> New() const override { return std::make_unique<Toggle>(); }
};

// The push order matters: Select becomes type 3 and Toggle type 4, numbers that the byte payloads
// below spell out.
sim::CommandRegistry MakeRegistry() {
  std::vector<std::unique_ptr<sim::DeterministicCommand>> commands;
  commands.push_back(std::make_unique<Select>());
  commands.push_back(std::make_unique<Toggle>());
  return sim::CommandRegistry(std::move(commands));
}

TEST(CommandRegistry, NumbersEngineCommandsFirstThenTheGamesInOrder) {
  const auto registry = MakeRegistry();
  EXPECT_EQ(registry.TypeNumber(sim::DebugCommand()), 1);
  EXPECT_EQ(registry.TypeNumber(sim::CompoundCommand()), 2);
  EXPECT_EQ(registry.TypeNumber(Select()), 3);
  EXPECT_EQ(registry.TypeNumber(Toggle()), 4);
  EXPECT_TRUE(registry.IsEngineCommand(sim::DebugCommand()));
  EXPECT_FALSE(registry.IsEngineCommand(Toggle()));
}

TEST(CommandRegistry, WireFormIsTheTypeNumberThenTheFields) {
  const auto registry = MakeRegistry();
  Select s;
  s.Index = -2;
  const auto bytes = registry.Encode(s);
  // The low byte comes first: type 3 is 3, 0, and -2 is 0xFFFFFFFE, written as FE FF FF FF.
  EXPECT_EQ(bytes, (std::vector<uint8_t>{3, 0, 0xFE, 0xFF, 0xFF, 0xFF}));
  auto back = registry.Decode(bytes);
  ASSERT_NE(dynamic_cast<Select*>(back.get()), nullptr);
  EXPECT_EQ(dynamic_cast<Select*>(back.get())->Index, -2);
}

TEST(CommandRegistry, RejectsShortUnknownTruncatedAndOversizedPayloads) {
  const auto registry = MakeRegistry();
  struct Case { const char* what; std::vector<uint8_t> bytes; const char* log; };
  const Case cases[] = {
      {"empty", {}, "rejected"},
      {"one byte", {3}, "rejected"},
      {"unknown type", {42, 0}, "unknown command type 42"},
      {"type zero", {0, 0}, "unknown command type 0"},
      {"fields cut short", {3, 0, 1}, "could not be read"},
      {"bytes left over", {4, 0, 1, 9}, "left over"},
      {"oversized", std::vector<uint8_t>(9000, 4), "rejected"},
  };
  for (const auto& c : cases) {
    // A new capture for each case, so that a message logged by an earlier one cannot satisfy this
    // check.
    dflog::Capture capture;
    EXPECT_EQ(registry.Decode(c.bytes), nullptr) << c.what;
    EXPECT_TRUE(capture.Contains(dflog::Level::Error, c.log)) << c.what;
  }
}

TEST(CommandRegistry, CompoundCommandsCarryTheirPartsAndCapTheirCount) {
  const auto registry = MakeRegistry();
  sim::CompoundCommand compound;
  // The parts are opaque bytes here and need not decode as commands; the empty one covers a length
  // of zero.
  compound.Parts = {{1, 2}, {}};
  auto back = registry.Decode(registry.Encode(compound));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(dynamic_cast<sim::CompoundCommand*>(back.get())->Parts, compound.Parts);
  dflog::Capture capture;
  // Type 2 followed by a count of 200, far above kMaxParts, with no part data behind it.
  EXPECT_EQ(registry.Decode(std::vector<uint8_t>{2, 0, 200}), nullptr);
}

}  // namespace
