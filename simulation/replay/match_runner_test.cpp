#include "simulation/replay/match_runner.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "simulation/messages/commands.h"
#include "simulation/rules/enum_names.h"

namespace replay {
namespace {

std::vector<RuntimePlayer> TwoPlayers() {
  RuntimePlayer a;
  a.Nickname = "Ana";
  a.Player = 1;
  RuntimePlayer b;
  b.Nickname = "Ben";
  b.Player = 1;
  return {a, b};
}

TEST(MatchRunnerSmoke, PhasesAdvance) {
  RuntimeConfig config = StadiumRuntimeConfig();
  InputLog header = NewInputLog(config, TwoPlayers());
  int sent = 0;
  Driver driver = [&](MatchRunner& r) {
    LoggedStep step;
    const Match& m = r.CurrentMatch();
    if (m.Phase == MatchPhase::SetupComplete || m.Phase == MatchPhase::EndOfRoundFormationSelect) {
      for (int s = 0; s < 2; ++s) {
        if (m.Players[s].FormationSelected) continue;
        CommandKeepFormation keep;
        step[s].Command = EncodeCommand(keep);
      }
    } else if (m.Phase == MatchPhase::DiscSelect) {
      CommandSelectDisc select;
      select.DiscSelection = 0;
      step[m.TurnData.Player.Slot()].Command = EncodeCommand(select);
    } else if (m.Phase == MatchPhase::DiscPrime) {
      const int s = m.TurnData.Player.Slot();
      step[s].Angle = s == 0 ? 0 : 180;
      step[s].Power = 25;
      CommandReleaseDisc release;
      step[s].Command = EncodeCommand(release);
      ++sent;
    }
    return step;
  };
  dflog::SetThreshold(dflog::Level::Info);
  RecordResult result = RecordMatch(header, driver, 6000);
  ASSERT_TRUE(result.Error.empty()) << result.Error;
  int last = -1;
  for (const EventRecord& e : result.Events)
    if (e.Kind == 4 && e.Tick != last) {
      std::printf("%d %s\n", e.Tick, std::string(rules::NameOf(e.Phase)).c_str());
    }
  std::printf("score %d-%d phase %s reason %s shots %d\n", result.Final.Players[0].Score, result.Final.Players[1].Score,
              std::string(rules::NameOf(result.Final.Phase)).c_str(),
              std::string(rules::NameOf(result.Final.EndReason)).c_str(), sent);
}

}  // namespace
}  // namespace replay
