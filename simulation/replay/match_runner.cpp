#include "simulation/replay/match_runner.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <type_traits>

#include "platform/sim/assets/asset_loader.h"
#include "platform/sim/physics_frame/physics_frame.h"
#include "simulation/messages/commands.h"
#include "simulation/messages/events.h"
#include "simulation/rules/game_assets.h"
#include "simulation/rules/match_model.h"
#include "simulation/rules/rules_state.h"
#include "simulation/rules/system_setup.h"
#include "simulation/state/simulation_config.h"

namespace replay {
namespace {

constexpr const char* kMapPath = "stadium/map";
constexpr const char* kFormationsPath = "stadium/formations/list";
constexpr const char* kSettingsPath = "stadium/simulation_config";

// What a match over the stadium cannot do without, and the file that brings it.
struct RequiredAsset {
  const char* Path;
  const char* File;
};
constexpr RequiredAsset kRequired[] = {{kMapPath, "map.json"},
                                       {kFormationsPath, "formations.json"},
                                       {kSettingsPath, "simulation.json"},
                                       {"bot/LumoraProBT", "bot.json"}};

struct LoadedStadium {
  std::shared_ptr<sim::AssetCatalog> Catalog;
  std::string Error;
};

const LoadedStadium& Stadium() {
  static const LoadedStadium loaded = [] {
    LoadedStadium out;
    const char* dir = std::getenv("DF_CONTENT_DIR");
    const std::filesystem::path folder = std::filesystem::path(dir != nullptr && *dir ? dir : "content") / "stadium";
    sim::AssetLoader loader;
    RegisterGameAssetTypes(loader);
    auto catalog = std::make_shared<sim::AssetCatalog>();
    const sim::AssetLoadResult result = loader.LoadDirectory(folder, *catalog);
    const std::string where = "stadium assets in \"" + folder.string() + "\": ";
    if (!result.Ok()) {
      out.Error = where + result.Error;
      return out;
    }
    for (const RequiredAsset& r : kRequired) {
      if (catalog->FindByPath(r.Path) == nullptr) {
        out.Error = where + "no asset \"" + r.Path + "\" (from " + r.File + ")";
        return out;
      }
    }
    out.Catalog = std::move(catalog);
    return out;
  }();
  return loaded;
}

int64_t GuidOf(const char* path) {
  const auto& catalog = Stadium().Catalog;
  const sim::AssetBase* asset = catalog ? catalog->FindByPath(path) : nullptr;
  return asset ? asset->Guid : 0;
}

const sim::CommandRegistry& Commands() {
  static const sim::CommandRegistry registry(CommandSetup::CreateCommands());
  return registry;
}

std::vector<uint8_t> PlayerPayload(const LoggedPlayer& p) {
  std::vector<uint8_t> bytes = p.Data;
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(p.ActorId) >> (8 * i)));
  return bytes;
}

}  // namespace

std::shared_ptr<const sim::AssetDatabase> StadiumAssets(std::string* error) {
  const LoadedStadium& s = Stadium();
  if (!s.Catalog) {
    if (error) *error = s.Error;
    return nullptr;
  }
  return std::shared_ptr<const sim::AssetDatabase>(s.Catalog, &s.Catalog->Assets);
}

std::string StadiumAssetPath(int64_t guid) {
  const auto& catalog = Stadium().Catalog;
  if (!catalog) return {};
  for (const auto& [path, id] : catalog->Paths)
    if (id == guid) return path;
  return {};
}

RuntimeConfig StadiumRuntimeConfig() {
  RuntimeConfig c;
  c.Map.Id = GuidOf(kMapPath);
  c.Formations.Id = GuidOf(kFormationsPath);
  c.SimulationConfig.Id = GuidOf(kSettingsPath);
  c.GameplayConfig.Gameplay = static_cast<uint8_t>(Gameplay::GoalToWin);
  c.GameplayConfig.goalToWin = 3;
  return c;
}

InputLog NewInputLog(const RuntimeConfig& config, const std::vector<RuntimePlayer>& players, int32_t updateRate) {
  InputLog log;
  log.UpdateRate = updateRate;
  log.Config = RuntimeConfig::ToByteArray(config);
  for (size_t slot = 0; slot < players.size(); ++slot)
    log.Players.push_back({static_cast<int>(slot), 0, players[slot].Player, RuntimePlayer::ToByteArray(players[slot])});
  return log;
}

std::vector<uint8_t> EncodeCommand(sim::DeterministicCommand& command) { return Commands().Encode(command); }

std::unique_ptr<MatchRunner> MatchRunner::Create(const InputLog& header, std::string& error) {
  std::shared_ptr<const sim::AssetDatabase> assets = StadiumAssets(&error);
  if (!assets) return nullptr;
  const std::optional<RuntimeConfig> config = RuntimeConfig::FromByteArray(header.Config);
  if (!config) {
    error = "the log's runtime configuration cannot be read";
    return nullptr;
  }
  if (header.UpdateRate <= 0) {
    error = "the match needs a positive update rate, not " + std::to_string(header.UpdateRate);
    return nullptr;
  }
  const auto* settings = assets->Find<SimulationConfig>(config->SimulationConfig.Id);
  if (settings == nullptr) {
    error = "the simulation settings " + std::to_string(config->SimulationConfig.Id) + " are not among the assets";
    return nullptr;
  }

  std::unique_ptr<MatchRunner> runner(new MatchRunner());
  runner->header_ = header;
  for (const LoggedPlayer& p : header.Players) {
    if (!RuntimePlayer::FromByteArray(p.Data)) {
      error = "the data of the player in slot " + std::to_string(p.Slot) + " cannot be read";
      return nullptr;
    }
    runner->playerPayloads_.push_back(PlayerPayload(p));
  }

  sim::SimulationSetup setup;
  auto sharedConfig = std::make_shared<RuntimeConfig>(*config);
  setup.Systems = SystemSetup::CreateSystems(sharedConfig.get(), settings);
  setup.RuntimeConfig = sharedConfig;
  setup.SimulationConfig = std::shared_ptr<const sim::SimulationConfigBase>(assets, settings);
  setup.Session = {2, header.UpdateRate, header.AllSlotsLocal};
  setup.RegisterComponents = &rules::RegisterRulesComponents;
  setup.NewRuntimePlayer = [] { return std::make_shared<RuntimePlayer>(); };
  setup.Commands = CommandSetup::CreateCommands();
  setup.Extensions[sim::kPhysics2D] = sim::PhysicsWorldExtension();
  setup.Assets = assets;
  runner->session_ = std::make_unique<sim::Session>(std::move(setup), EVENT_TYPE_COUNT, &EventParentOf,
                                                    header.AllSlotsLocal ? 0x3u : 0x1u);
  MatchRunner* self = runner.get();
  // Room for a match's events from the start (a 3-goal match has about 850, each with a copy
  // of the match): grown a doubling at a time they are copied into new pages again and again.
  runner->events_.reserve(1024);
  runner->session_->Events().Subscribe(-1, [self](const sim::EventBase& e) { self->Record(e); });
  runner->session_->Start();
  if (std::string problem = rules::CheckMatchSetup(runner->Current()); !problem.empty()) {
    error = std::move(problem);
    return nullptr;
  }
  return runner;
}

const Match& MatchRunner::CurrentMatch() { return rules::GetMatch(Current()); }

bool MatchRunner::Step(const LoggedStep& step, std::string& error) {
  sim::StepInput in;
  for (size_t slot = 0; slot < step.size(); ++slot) {
    const SlotStep& s = step[slot];
    sim::SlotInput& out = in.Slots[slot];
    out.Value = Input{{s.Angle, s.Power}};
    out.Flags = s.Present ? sim::kInputNone : sim::kInputPlayerNotPresent;
    if (!s.Command.empty()) {
      out.Payload = {sim::PayloadKind::Command, s.Command};
      out.Flags |= sim::kInputCommand;
    }
  }
  for (size_t i = 0; i < header_.Players.size(); ++i) {
    const LoggedPlayer& p = header_.Players[i];
    if (p.ArrivalStep != steps_) continue;
    sim::SlotInput& out = in.Slots[static_cast<size_t>(p.Slot)];
    if (out.Payload.Kind == sim::PayloadKind::Command) {
      error = "slot " + std::to_string(p.Slot) + " sends both its data and a command in step " + std::to_string(steps_);
      return false;
    }
    // The log holds the actor the transport saw sending the data.
    out.Payload = {sim::PayloadKind::PlayerData, playerPayloads_[i], p.ActorId};
  }
  session_->Step(in);
  ++steps_;
  return true;
}

bool MatchRunner::Restore(std::span<const uint8_t> snapshot, int32_t stepsDone) {
  if (!session_->Restore(snapshot)) return false;
  steps_ = stepsDone;
  return true;
}

bool MatchRunner::Resync(std::span<const LoggedStep> steps, int32_t checkStep, uint64_t& checksumAt, std::string& error,
                         std::vector<uint64_t>* checksums) {
  const std::unique_ptr<MatchRunner> fresh = Create(header_, error);
  if (!fresh) return false;
  if (checksums) checksums->clear();
  for (const LoggedStep& s : steps) {
    if (!fresh->Step(s, error)) return false;
    if (fresh->StepsDone() == checkStep + 1) checksumAt = fresh->Checksum();
    if (checksums) checksums->push_back(fresh->Checksum());
  }
  if (!Restore(fresh->Snapshot(), fresh->StepsDone())) {
    error = "the replayed match cannot be restored";
    return false;
  }
  return true;
}

bool MatchRunner::Restore(const sim::FrameRing& ring, int32_t stepsDone) {
  if (!ring.Restore(stepsDone, Current())) return false;
  steps_ = stepsDone;
  return true;
}

void MatchRunner::Record(const sim::EventBase& e) {
  EventRecord r;
  r.Tick = e.Tick;
  r.Kind = e.KindId();
  // A kind is one event class (its pool is by kind), so the kind tells which fields there are
  // without a cast to every class in turn.
  static_assert(std::is_base_of_v<EventMatch, EventMatchPhaseEnter> && std::is_base_of_v<EventMatch, EventMatchPhaseExit> &&
                std::is_base_of_v<EventMatch, EventMatchPhaseUpdate>);
  static_assert(std::is_base_of_v<EventPlayer, EventPlayerReady> && std::is_base_of_v<EventPlayer, EventPlayerNotReady> &&
                std::is_base_of_v<EventPlayer, EventPlayerSelectedFormation>);
  const auto match = [&] {
    const auto& m = static_cast<const EventMatch&>(e);
    r.Phase = m.Match.Phase;
    r.Copy = m.Match;
  };
  switch (e.KindId()) {
    case EventMatchPhaseEnter::kKindId:
    case EventMatchPhaseExit::kKindId:
    case EventMatchPhaseUpdate::kKindId:
      match();
      break;
    case EventPlayerReady::kKindId:
    case EventPlayerNotReady::kKindId:
    case EventPlayerSelectedFormation::kKindId:
      match();
      r.Player = static_cast<const EventPlayer&>(e).PlayerRef;
      break;
    case EventGoalScored::kKindId:
      r.Player = static_cast<const EventGoalScored&>(e).ScoringPlayer;
      break;
    case EventOnFoul::kKindId:
      r.Player = static_cast<const EventOnFoul&>(e).ScoringPlayer;
      break;
    case EventWaitingPlayerData::kKindId:
      r.Value = static_cast<const EventWaitingPlayerData&>(e).countdown;
      break;
    case EventGameplayChange::kKindId:
      r.Value = static_cast<int32_t>(static_cast<const EventGameplayChange&>(e).gameplay);
      break;
    case EventGameplayPhaseChange::kKindId:
      r.Value = static_cast<const EventGameplayPhaseChange&>(e).phase;
      break;
    case EventOpponentPingUpdated::kKindId: {
      const auto& p = static_cast<const EventOpponentPingUpdated&>(e);
      r.Player = p.Player;
      r.Value = p.Ping;
      break;
    }
    case EventBallTouchingTheWallEvent::kKindId: {
      const auto& b = static_cast<const EventBallTouchingTheWallEvent&>(e);
      r.Player = b.PlayerRef;
      r.Value = b.isClose;
      break;
    }
    default:
      break;
  }
  events_.push_back(r);
}

RecordResult RecordMatch(const InputLog& header, const Driver& driver, int32_t maxSteps, int32_t stepsAfterEnd,
                         bool everyChecksum) {
  RecordResult out;
  out.Log = header;
  out.Log.Steps.clear();
  out.Log.Checksums.clear();
  std::unique_ptr<MatchRunner> runner = MatchRunner::Create(header, out.Error);
  if (!runner) return out;
  // Room for a few minutes of steps from the start: a log grown step by step is copied
  // over and over into new pages, most of a short match's page faults.
  constexpr int32_t kStepsAtOnce = 1 << 14;
  out.Log.Steps.reserve(static_cast<size_t>(std::clamp(maxSteps, 0, kStepsAtOnce)));
  if (everyChecksum) out.Log.Checksums.reserve(out.Log.Steps.capacity());
  int32_t afterEnd = -1;
  while (runner->StepsDone() < maxSteps && afterEnd < stepsAfterEnd) {
    const LoggedStep step = driver(*runner);
    if (!runner->Step(step, out.Error)) break;
    out.Log.Steps.push_back(step);
    if (everyChecksum) out.Log.Checksums.push_back(runner->Checksum());
    if (afterEnd >= 0 || runner->CurrentMatch().Phase == MatchPhase::MatchEnd) ++afterEnd;
  }
  if (!out.Log.Steps.empty()) out.LastChecksum = everyChecksum ? out.Log.Checksums.back() : runner->Checksum();
  out.Events = runner->TakeEvents();
  out.Final = runner->CurrentMatch();
  return out;
}

ReplayResult ReplayMatch(const InputLog& log) {
  ReplayResult out;
  if (!log.Checksums.empty() && log.Checksums.size() != log.Steps.size()) {
    out.Error = "the log holds " + std::to_string(log.Checksums.size()) + " checksums for " +
                std::to_string(log.Steps.size()) + " steps";
    return out;
  }
  std::unique_ptr<MatchRunner> runner = MatchRunner::Create(log, out.Error);
  if (!runner) return out;
  for (size_t i = 0; i < log.Steps.size(); ++i) {
    if (!runner->Step(log.Steps[i], out.Error)) return out;
    out.Checksums.push_back(runner->Checksum());
    if (!log.Checksums.empty() && out.FirstMismatch < 0 && out.Checksums.back() != log.Checksums[i])
      out.FirstMismatch = static_cast<int32_t>(i);
  }
  out.Events = runner->TakeEvents();
  out.Final = runner->CurrentMatch();
  out.Verified = static_cast<int32_t>(log.Checksums.size());
  out.Ok = out.FirstMismatch < 0;
  if (!out.Ok) out.Error = "checksum of step " + std::to_string(out.FirstMismatch) + " differs from the log's";
  return out;
}

}  // namespace replay
