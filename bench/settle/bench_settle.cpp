// The server's cost of settling a match: its referee replays a whole room log (both
// slots played by the autopilot, as the online runner plays them) with the match's
// own simulation, beside the match's own length and the share of a core that 1,000
// such matches an hour take.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <variant>

#include "app/online_match/online_match.h"
#include "platform/log/log.h"
#include "platform/sim/input.h"
#include "servers/observer/referee.h"
#include "simulation/autoplay/autopilot.h"
#include "simulation/room_steps/room_step.h"

namespace {

using Clock = std::chrono::steady_clock;

// The room's form of a logged step: what the relay confirmed.
rooms::proto::ConfirmedStep Confirmed(const replay::LoggedStep& step) {
  rooms::proto::ConfirmedStep out;
  for (size_t k = 0; k < out.size(); ++k) {
    const replay::SlotStep& s = step[k];
    out[k].Input = sim::Input{{s.Angle, s.Power}}.Packed();
    out[k].Flags = static_cast<uint8_t>((s.Present ? 0 : rooms::proto::kFlagSlotAbsent) | (s.Command.empty() ? 0 : rooms::proto::kFlagCommand));
    out[k].Payload = s.Command;
  }
  return out;
}

}  // namespace

int main() {
  dflog::SetConsoleEnabled(false);
  dflog::SetThreshold(dflog::Level::Error);
  // The online runner's 3-goal match, both sides by the autopilot.
  autoplay::MatchOptions options;
  options.Seed = 2;
  options.Goals = 3;
  const replay::InputLog header = online::Header(options);
  const replay::RecordResult recorded = replay::RecordMatch(
      header,
      [&](replay::MatchRunner& r) {
        replay::LoggedStep step;
        for (int slot = 0; slot < 2; ++slot) step[static_cast<size_t>(slot)] = autoplay::Autopilot(slot, options.Seed)(r)[static_cast<size_t>(slot)];
        return step;
      },
      autoplay::kMaxSteps);
  if (!recorded.Error.empty() || recorded.Final.Phase != MatchPhase::MatchEnd) {
    std::fprintf(stderr, "bench_settle: the match did not end: %s\n", recorded.Error.c_str());
    return 1;
  }
  roomsrv::StepLog log;
  for (const replay::LoggedStep& s : recorded.Log.Steps) log.Append(Confirmed(s));
  roomsrv::MatchStart start;
  start.Room = "bench";
  start.Players = {1, 2};
  start.Headers = {replay::DeclaredHeader(header), replay::DeclaredHeader(header)};

  double best = 1e300;
  for (int i = 0; i < 5; ++i) {
    const Clock::time_point t = Clock::now();
    const auto settled = observersrv::Referee::Settle(start, log);
    best = std::min(best, std::chrono::duration<double>(Clock::now() - t).count());
    if (!std::holds_alternative<server::SettledMatch>(settled)) {
      std::fprintf(stderr, "bench_settle: not settled: %s\n", std::get<std::string>(settled).c_str());
      return 1;
    }
  }
  const double matchSeconds = static_cast<double>(log.Size()) / header.UpdateRate;
  // 1,000 matches an hour: the settling of each, spread over the hour's 3,600 s.
  const double cores = best * 1000.0 / 3600.0;
  std::printf("%-44s %10d steps (%.0f s of play), log %zu bytes\n", "match settled (3 goals, both autopilot)", log.Size(), matchSeconds,
              log.Bytes());
  std::printf("%-44s %10.2f ms  (%.4f%% of the match's length)\n", "settling it (the whole replay)", best * 1000.0,
              100.0 * best / matchSeconds);
  std::printf("%-44s %10.4f cores goal < 0.1 %s\n", "1,000 matches an hour", cores, cores < 0.1 ? "met" : "not met");
  return 0;
}
