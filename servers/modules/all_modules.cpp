#include "servers/modules/all_modules.h"

#include "servers/assets/assets_module.h"
#include "servers/chat/chat_module.h"
#include "servers/game/game_module.h"
#include "servers/observer/observer_module.h"
#include "servers/push/push_module.h"
#include "servers/room_module/rooms_module.h"
#include "servers/signalling/signalling_module.h"
#include "simulation/messages/commands.h"
#include "simulation/room_steps/room_step.h"
#include "simulation/state/runtime_config.h"

namespace server {

namespace {

// What the relay judges of the match's commands: the debug ones never go online, a
// player's end-match is its forfeit, and the time-out is the server's alone (the numbers
// are the simulation's own).
roomsrv::CommandRules MatchCommandRules() {
  const sim::CommandRegistry registry(CommandSetup::CreateCommands());
  roomsrv::CommandRules rules;
  rules.TimeOut = registry.TypeNumber(CommandTimeOut{});
  rules.Refused = {sim::CommandRegistry::kDebugCommand, sim::CommandRegistry::kCompoundCommand,
                   registry.TypeNumber(CommandGoalScoredDebug{}), rules.TimeOut};
  rules.EndMatch = registry.TypeNumber(CommandEndMatch{});
  rules.Forfeit = registry.TypeNumber(CommandForfeit{});
  return rules;
}

// A declared match's deadline, in milliseconds from its start, as its own settings give it.
std::optional<int64_t> DeclaredDeadlineMs(const std::string& header) {
  const auto log = replay::ReadDeclaredHeader(header);
  if (!log) return std::nullopt;
  const auto config = RuntimeConfig::FromByteArray(log->Config);
  if (!config || !config->DeadlineEnabled) return std::nullopt;
  return int64_t{config->DeadlineDuration} * 1000;
}

}  // namespace

std::vector<std::unique_ptr<Module>> AllModules(const ServerConfig& config) { return AllModulesWith(config, {}); }

std::vector<std::unique_ptr<Module>> AllModulesWith(const ServerConfig& config, tournamentsrv::ModuleOptions tournaments) {
  std::vector<std::unique_ptr<Module>> modules;
  // One wall clock for every service (--clock moves it).
  if (!tournaments.now) tournaments.now = [config] { return config.WallSeconds(); };
  // The game backend first: it provides the identities the others check.
  modules.push_back(std::make_unique<game::GameModule>());
  roomsrv::Limits roomLimits;
  roomLimits.StepTimeoutMs = config.roomStepTimeoutMs;
  roomLimits.AbsentAfterMs = config.roomAbsentAfterMs;
  roomLimits.Commands = MatchCommandRules();
  roomLimits.MatchDeadlineMs = DeclaredDeadlineMs;
  auto rooms = std::make_unique<roomsrv::RoomsModule>(roomLimits);
  // The observer joins rooms of this room service; it stops before the rooms do.
  auto observer = std::make_unique<observersrv::ObserverModule>(*rooms);
  modules.push_back(std::move(rooms));
  modules.push_back(std::make_unique<assetsrv::AssetsModule>());
  modules.push_back(std::make_unique<chatsrv::ChatModule>());
  // After the rooms (whose places it reads) and before the observer (whose referee's
  // settlements it hears on their way to the game backend's ledger).
  modules.push_back(std::make_unique<tournamentsrv::TournamentsModule>(std::move(tournaments)));
  modules.push_back(std::make_unique<signalsrv::SignallingModule>());
  modules.push_back(std::make_unique<pushsrv::PushModule>());
  modules.push_back(std::move(observer));
  return modules;
}

}  // namespace server
