/*
 * Turns a few options into a match configuration and a two-player log header, lets the autopilot
 * play slot 0 against the bot, and formats the outcome as text.
 */
#include "simulation/autoplay/bot_match.h"

#include <cstdio>

#include "simulation/autoplay/autopilot.h"
#include "simulation/messages/events.h"
#include "simulation/rules/enum_names.h"

namespace autoplay {

RuntimeConfig BotMatchConfig(const MatchOptions& options) {
  RuntimeConfig c = replay::StadiumRuntimeConfig();
  c.Seed = options.Seed;
  c.GameplayConfig.Gameplay = static_cast<uint8_t>(options.Mode);
  c.GameplayConfig.goalToWin = static_cast<uint8_t>(options.Goals);
  // Minutes become seconds in 64-bit arithmetic: 2 gives 120.
  c.GameplayConfig.MatchTimerDuration = Fixed::FromInt(int64_t{options.Minutes} * 60);
  c.GameplayConfig.MatchExtraTimeDuration = Fixed::FromInt(60);
  // Zero is a real deadline; a negative value leaves the stadium configuration's own setting.
  if (options.DeadlineSeconds >= 0) {
    c.DeadlineEnabled = true;
    c.DeadlineDuration = options.DeadlineSeconds;
  }
  return c;
}

replay::InputLog BotMatchHeader(const RuntimeConfig& config) {
  RuntimePlayer player;
  player.ID = "p-local";
  player.Nickname = "Player";
  player.Player = 1;
  RuntimePlayer bot;
  bot.ID = "bot";
  bot.Nickname = "Bot";
  bot.Player = 1;
  bot.IsBot = true;
  // List order sets the slots, so the player must come first to match the autopilot's slot 0.
  return replay::NewInputLog(config, {player, bot});
}

replay::RecordResult PlayAgainstBot(const MatchOptions& options, int32_t maxSteps, bool everyChecksum) {
  return replay::RecordMatch(BotMatchHeader(BotMatchConfig(options)), Autopilot(0, options.Seed), maxSteps, 0,
                             everyChecksum);
}

std::string ResultLine(const Match& m, int32_t steps, uint64_t checksum) {
  // Sixteen hex digits and the closing null; leading zeros are kept, so the width is fixed.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(checksum));
  return "result: " + std::to_string(m.Players[0].Score) + "-" + std::to_string(m.Players[1].Score) +
         " winner=" + std::to_string(m.Winner.IsValid() ? m.Winner.Slot() : -1) +
         " reason=" + std::string(rules::NameOf(m.EndReason)) + " steps=" + std::to_string(steps) + " checksum=" + hex;
}

std::vector<std::string> PhaseLines(const std::vector<replay::EventRecord>& events) {
  std::vector<std::string> out;
  // Other event kinds are skipped, and the lines keep the order of the events.
  for (const replay::EventRecord& e : events)
    if (e.Kind == EventMatchPhaseEnter::kKindId)
      out.push_back("step " + std::to_string(e.Tick) + " " + std::string(rules::NameOf(e.Phase)));
  return out;
}

}  // namespace autoplay
