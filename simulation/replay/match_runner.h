#pragma once
// Runs a whole match over the shipped stadium from an input log: the log's
// header makes the session, each logged step becomes one verified step. A
// driver can produce the steps while the match runs, which records a log.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/sim/frame_ring.h"
#include "platform/sim/session.h"
#include "simulation/replay/input_log.h"
#include "simulation/state/components.h"
#include "simulation/state/runtime_config.h"
#include "simulation/state/runtime_player.h"

namespace replay {

// The stadium's assets from the content folder (DF_CONTENT_DIR, else "content"),
// loaded once per process; null, with the loader's message, when they fail to load.
std::shared_ptr<const sim::AssetDatabase> StadiumAssets(std::string* error = nullptr);

// The content path of one of the stadium's assets ("stadium/formations/Balance"), empty when unknown.
std::string StadiumAssetPath(int64_t guid);

// A runtime configuration over the shipped stadium: its map, formations and settings.
RuntimeConfig StadiumRuntimeConfig();

// A header: the configuration's byte form and a player per slot arriving at step 0.
InputLog NewInputLog(const RuntimeConfig& config, const std::vector<RuntimePlayer>& players, int32_t updateRate = 60);

// What the match client saw: each delivered event, in order.
struct EventRecord {
  int32_t Tick = 0;
  int32_t Kind = 0;
  MatchPhase Phase = MatchPhase::WaitingForPlayers;  // phase events: the match copy's phase
  PlayerRef Player;                                  // player and goal events
  int32_t Value = 0;                                 // countdown, mode, sub-phase, ping
  Match Copy;                                        // the match copy of match events
};

class MatchRunner {
 public:
  // Null, with a message, when the header cannot make a match (bad configuration
  // bytes, missing stadium assets, a step rate of 0, no formations, bad player data).
  static std::unique_ptr<MatchRunner> Create(const InputLog& header, std::string& error);

  // Simulates the next step from the logged inputs; player data arriving at this
  // step goes with it. False, with a message, when the step cannot be applied.
  bool Step(const LoggedStep& step, std::string& error);
  int32_t StepsDone() const { return steps_; }

  Frame& Current() { return session_->Verified(); }
  const Match& CurrentMatch();
  uint64_t Checksum() const { return session_->Checksum(); }
  std::vector<uint8_t> Snapshot() const { return session_->Snapshot(); }
  // Restores a snapshot taken after `stepsDone` steps of the same match.
  bool Restore(std::span<const uint8_t> snapshot, int32_t stepsDone);
  // Rollback by frame copies: keeps the current frame in the ring, or goes back to
  // the one kept after `stepsDone` steps (false when the ring no longer holds it).
  void Save(sim::FrameRing& ring) { ring.Save(Current()); }
  bool Restore(const sim::FrameRing& ring, int32_t stepsDone);
  // Takes the state that `steps` give when replayed afresh from the header: a side whose
  // simulation went wrong takes the log's word for it. The replay's checksum after step
  // `checkStep` goes to `checksumAt`, and each step's to `checksums` if given. False, with a
  // message, when the log cannot be replayed.
  bool Resync(std::span<const LoggedStep> steps, int32_t checkStep, uint64_t& checksumAt, std::string& error,
              std::vector<uint64_t>* checksums = nullptr);
  sim::Session& Session() { return *session_; }
  const std::vector<EventRecord>& Events() const { return events_; }
  // The events so far handed over (the runner keeps none): a finished run's result takes
  // them without a copy of a few hundred kilobytes into new pages.
  std::vector<EventRecord> TakeEvents() { return std::exchange(events_, {}); }

 private:
  MatchRunner() = default;
  void Record(const sim::EventBase& e);

  InputLog header_;
  std::unique_ptr<sim::Session> session_;
  std::vector<std::vector<uint8_t>> playerPayloads_;  // by header player
  std::vector<EventRecord> events_;
  int32_t steps_ = 0;
};

// Chooses each step's inputs from the match as it stands.
using Driver = std::function<LoggedStep(MatchRunner& runner)>;

struct RecordResult {
  InputLog Log;  // the header, every step simulated and (when asked) its checksum
  uint64_t LastChecksum = 0;  // of the last step simulated
  std::string Error;
  std::vector<EventRecord> Events;
  Match Final;
};

// Runs until the match ends (and `stepsAfterEnd` more steps) or `maxSteps` steps. Without
// `everyChecksum` the log keeps no checksums (hashing every step is a tenth of a match's cost).
RecordResult RecordMatch(const InputLog& header, const Driver& driver, int32_t maxSteps, int32_t stepsAfterEnd = 0,
                         bool everyChecksum = true);

struct ReplayResult {
  bool Ok = false;
  std::string Error;
  int32_t FirstMismatch = -1;  // the step whose checksum differs from the log's
  int32_t Verified = 0;        // steps whose checksum was compared (0: the log holds none)
  std::vector<uint64_t> Checksums;
  std::vector<EventRecord> Events;
  Match Final;
};

// Simulates the log again and compares each step's checksum with the recorded one.
ReplayResult ReplayMatch(const InputLog& log);

// A command's wire form for a log step.
std::vector<uint8_t> EncodeCommand(sim::DeterministicCommand& command);

}  // namespace replay
