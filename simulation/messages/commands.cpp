/*
 * Turns decoded player commands into signals on the frame. ExecutePlayerCommands takes each slot's
 * command for the step and calls its Execute, which forwards the sender and any field to the
 * matching signal, so the rules live with the listeners. CreateCommands supplies the instances
 * whose order gives the wire numbers.
 */
#include "simulation/messages/commands.h"

#include "simulation/messages/signals.h"

void CommandSelectFormation::Execute(Frame& f, int32_t player) const {
  Signals(f).OnCommandSelectFormation(player, FormationSelection);
}
void CommandKeepFormation::Execute(Frame& f, int32_t player) const { Signals(f).OnCommandKeepFormation(player); }
void CommandSelectDisc::Execute(Frame& f, int32_t player) const { Signals(f).OnCommandSelectDisc(player, DiscSelection); }
void CommandReleaseDisc::Execute(Frame& f, int32_t player) const { Signals(f).OnCommandReleaseDisc(player); }
// Command and signal differ in name here: listeners implement the received-ping signal.
void CommandOpponentPing::Execute(Frame& f, int32_t player) const { Signals(f).OnCommandReceivedPing(player, PingValue); }
void CommandGoalScoredDebug::Execute(Frame& f, int32_t player) const { Signals(f).OnCommandGoalScoredDebug(player); }
void CommandReselectDisc::Execute(Frame& f, int32_t player) const { Signals(f).OnCommandReselectDisc(player); }
// The byte is passed on as sent, so 2 reaches listeners as 2; they must test for non-zero, not for
// 1.
void CommandEnableCurveShot::Execute(Frame& f, int32_t player) const {
  Signals(f).OnCommandEnableCurveShot(player, IsCurveShot);
}
void CommandForfeit::Execute(Frame& f, int32_t player) const { Signals(f).OnCommandForfeit(player); }
void CommandEndMatch::Execute(Frame& f, int32_t player) const { Signals(f).OnCommandEndMatch(player); }
void CommandSkipTurn::Execute(Frame& f, int32_t player) const { Signals(f).OnCommandSkipTurn(player); }
void CommandTimeOut::Execute(Frame& f, int32_t player) const { Signals(f).OnCommandTimeOut(player); }

// The position decides the number: index 0 is 3, index 2 is 5. Inserting or reordering an entry
// renumbers those after it, and peers or recorded inputs using the old numbers would decode
// another command.
std::vector<std::unique_ptr<sim::DeterministicCommand>> CommandSetup::CreateCommands(const RuntimeConfig*,
                                                                                     const SimulationConfig*) {
  std::vector<std::unique_ptr<sim::DeterministicCommand>> commands;
  commands.push_back(std::make_unique<CommandSelectFormation>());
  commands.push_back(std::make_unique<CommandKeepFormation>());
  commands.push_back(std::make_unique<CommandSelectDisc>());
  commands.push_back(std::make_unique<CommandReleaseDisc>());
  commands.push_back(std::make_unique<CommandOpponentPing>());
  commands.push_back(std::make_unique<CommandGoalScoredDebug>());
  commands.push_back(std::make_unique<CommandReselectDisc>());
  commands.push_back(std::make_unique<CommandEnableCurveShot>());
  commands.push_back(std::make_unique<CommandForfeit>());
  commands.push_back(std::make_unique<CommandEndMatch>());
  commands.push_back(std::make_unique<CommandSkipTurn>());
  commands.push_back(std::make_unique<CommandTimeOut>());
  return commands;
}

void ExecutePlayerCommands(Frame& f) {
  // Ascending slot order is part of the rules: slot 1's command sees whatever slot 0's has already
  // changed.
  for (int32_t player = 0; player < f.PlayerCount(); ++player) {
    // The cast gives null both for a slot without a command and for a command that is not an
    // ICommand, so one test skips both.
    if (const auto* command = dynamic_cast<const ICommand*>(f.GetPlayerCommand(player))) command->Execute(f, player);
  }
}
