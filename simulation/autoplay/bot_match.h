#pragma once
// A match against the bot over the shipped stadium: its configuration from a
// few options, its header (slot 0 a player, slot 1 the bot), playing it with
// the autopilot, and the text forms the match runner prints.

#include <cstdint>
#include <string>
#include <vector>

#include "simulation/replay/match_runner.h"

namespace autoplay {

struct MatchOptions {
  int32_t Seed = 1;
  Gameplay Mode = Gameplay::GoalToWin;
  int32_t Goals = 1;    // goal-to-win
  int32_t Minutes = 2;  // regular time; extra time is one more minute
  int32_t DeadlineSeconds = -1;  // the match's deadline from its start; -1: none
};

RuntimeConfig BotMatchConfig(const MatchOptions& options);
replay::InputLog BotMatchHeader(const RuntimeConfig& config);

// Steps a match may take before the runner gives up on it: an hour of game time,
// the longest a log holds.
inline constexpr int32_t kMaxSteps = replay::kMaxLogSteps;
// The largest goal limit and clock the runner offers: matches against the bot that
// end well within kMaxSteps (a goal takes a few thousand steps, a clock minute at
// most about four times its 3,600 steps with the shots, celebrations and kicks).
inline constexpr int32_t kMaxGoals = 10;
inline constexpr int32_t kMaxMinutes = 10;

// Plays until the match ends (or kMaxSteps), slot 0 by the autopilot; the log keeps each
// step's checksum unless `everyChecksum` is false.
replay::RecordResult PlayAgainstBot(const MatchOptions& options, int32_t maxSteps = kMaxSteps, bool everyChecksum = true);

// "result: A-B winner=W reason=R steps=N checksum=HEX".
std::string ResultLine(const Match& m, int32_t steps, uint64_t checksum);
// One "step N Phase" line per phase entered.
std::vector<std::string> PhaseLines(const std::vector<replay::EventRecord>& events);

}  // namespace autoplay
