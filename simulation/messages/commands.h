#pragma once
// The game's commands. Each is an engine command (numbered, written and read
// through the bit stream) whose Execute only raises its signal with the
// sender's player index and its fields. Type numbers on the wire: 3 to 14, in
// the order of CreateCommands, after the engine's two.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/sim/command.h"
#include "platform/sim/system.h"
#include "simulation/state/runtime_config.h"
#include "simulation/state/simulation_config.h"

class ICommand {
 public:
  virtual ~ICommand() = default;
  virtual void Execute(Frame& f, int32_t player) const = 0;
};

template <class Derived>
class GameCommand : public sim::DeterministicCommand, public ICommand {
 public:
  std::unique_ptr<sim::DeterministicCommand> New() const override { return std::make_unique<Derived>(); }
  void Serialize(sim::BitStream&) override {}
};

class CommandSelectFormation final : public GameCommand<CommandSelectFormation> {
 public:
  int32_t FormationSelection = 0;
  void Serialize(sim::BitStream& s) override { s.Serialize(FormationSelection); }
  void Execute(Frame& f, int32_t player) const override;
};
class CommandKeepFormation final : public GameCommand<CommandKeepFormation> {
 public:
  void Execute(Frame& f, int32_t player) const override;
};
class CommandSelectDisc final : public GameCommand<CommandSelectDisc> {
 public:
  int32_t DiscSelection = 0;
  void Serialize(sim::BitStream& s) override { s.Serialize(DiscSelection); }
  void Execute(Frame& f, int32_t player) const override;
};
class CommandReleaseDisc final : public GameCommand<CommandReleaseDisc> {
 public:
  void Execute(Frame& f, int32_t player) const override;
};
class CommandOpponentPing final : public GameCommand<CommandOpponentPing> {
 public:
  int32_t PingValue = 0;  // milliseconds
  void Serialize(sim::BitStream& s) override { s.Serialize(PingValue); }
  void Execute(Frame& f, int32_t player) const override;
};
class CommandGoalScoredDebug final : public GameCommand<CommandGoalScoredDebug> {
 public:
  void Execute(Frame& f, int32_t player) const override;
};
class CommandReselectDisc final : public GameCommand<CommandReselectDisc> {
 public:
  void Execute(Frame& f, int32_t player) const override;
};
class CommandEnableCurveShot final : public GameCommand<CommandEnableCurveShot> {
 public:
  uint8_t IsCurveShot = 0;  // 0 off, anything else on
  void Serialize(sim::BitStream& s) override { s.Serialize(IsCurveShot); }
  void Execute(Frame& f, int32_t player) const override;
};
class CommandForfeit final : public GameCommand<CommandForfeit> {
 public:
  void Execute(Frame& f, int32_t player) const override;
};
class CommandEndMatch final : public GameCommand<CommandEndMatch> {
 public:
  void Execute(Frame& f, int32_t player) const override;
};
class CommandSkipTurn final : public GameCommand<CommandSkipTurn> {
 public:
  void Execute(Frame& f, int32_t player) const override;
};
// The server's end of a match at a deadline outside it (a tournament game's), by its own
// clock: the same time-out on both phones. The relay takes it off every player's input.
class CommandTimeOut final : public GameCommand<CommandTimeOut> {
 public:
  void Execute(Frame& f, int32_t player) const override;
};

struct CommandSetup {
  // One instance of each game command, in wire-number order; the arguments are not read.
  static std::vector<std::unique_ptr<sim::DeterministicCommand>> CreateCommands(
      const RuntimeConfig* gameConfig = nullptr, const SimulationConfig* simulationConfig = nullptr);
};

// Executes the commands of this step: slot 0's and everything it sets off, then
// slot 1's. The engine's own commands are passed over.
void ExecutePlayerCommands(Frame& f);

// The step system that runs ExecutePlayerCommands (position 6 of the system list).
class CommandSystem final : public sim::SystemMainThread {
 public:
  void Update(Frame& f) override { ExecutePlayerCommands(f); }
};
