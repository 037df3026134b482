// soak_matches: plays seeded matches of one mode against the bot and checks
// that each ends, with a result its mode allows, and that its log replays to
// the same checksum. Prints one line per failure and a summary; exit 1 on any.
//
//   soak_matches MODE FIRST_SEED COUNT    MODE: goaltowin|regulartime|penalty|knockout

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/log/log.h"
#include "simulation/autoplay/autopilot.h"
#include "simulation/autoplay/bot_match.h"
#include "simulation/rules/enum_names.h"

namespace {

struct ModeOption {
  std::string_view Name;
  autoplay::MatchOptions Options;  // the seed is set per match
};

// Short settings, so that a thousand matches stay within a minute or two.
constexpr ModeOption kModes[] = {
    {"goaltowin", {0, Gameplay::GoalToWin, 1, 1}},
    {"regulartime", {0, Gameplay::RegularTime, 1, 1}},
    {"penalty", {0, Gameplay::Penalty, 1, 1}},
    {"knockout", {0, Gameplay::Knockout, 1, 1}},
};

// Empty when the final state is one the mode can end in.
std::string ResultProblem(const autoplay::MatchOptions& o, const Match& m) {
  if (m.Phase != MatchPhase::MatchEnd) return "did not end (phase " + std::string(rules::NameOf(m.Phase)) + ")";
  if (m.EndReason != MatchEndReason::Normal) return "ended for " + std::string(rules::NameOf(m.EndReason));
  if (!m.Winner.IsValid()) return "ended without a winner";
  const int32_t w = m.Players[static_cast<size_t>(m.Winner.Slot())].Score;
  const int32_t l = m.Players[static_cast<size_t>(1 - m.Winner.Slot())].Score;
  const std::string score = " (" + std::to_string(w) + "-" + std::to_string(l) + ")";
  switch (o.Mode) {
    case Gameplay::GoalToWin:
      if (w != o.Goals || l >= o.Goals) return "the winner does not have the goal limit" + score;
      break;
    case Gameplay::RegularTime:
      if (w <= l) return "the winner does not lead" + score;
      break;
    default:  // a shoot-out from 0-0 ends 1-0
      if (w != 1 || l != 0) return "a shoot-out from 0-0 ends 1-0, not" + score;
      break;
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  const ModeOption* mode = nullptr;
  int32_t first = 0;
  int32_t count = 0;
  if (argc == 4) {
    for (const ModeOption& m : kModes)
      if (m.Name == argv[1]) mode = &m;
    const std::string_view a = argv[2], b = argv[3];
    std::from_chars(a.data(), a.data() + a.size(), first);
    std::from_chars(b.data(), b.data() + b.size(), count);
  }
  if (mode == nullptr || count <= 0) {
    std::fprintf(stderr, "usage: soak_matches goaltowin|regulartime|penalty|knockout FIRST_SEED COUNT\n");
    return 2;
  }
  dflog::SetConsoleEnabled(false);
  int32_t failures = 0;
  int64_t steps = 0;
  for (int32_t seed = first; seed < first + count; ++seed) {
    autoplay::MatchOptions o = mode->Options;
    o.Seed = seed;
    const replay::RecordResult r = autoplay::PlayAgainstBot(o);
    std::string problem = r.Error.empty() ? ResultProblem(o, r.Final) : r.Error;
    if (problem.empty()) {
      const replay::ReplayResult again = replay::ReplayMatch(r.Log);
      if (!again.Ok) problem = "replay: " + again.Error;
      else if (again.Checksums.back() != r.Log.Checksums.back()) problem = "replay ends with another checksum";
    }
    steps += static_cast<int64_t>(r.Log.Steps.size());
    if (!problem.empty()) {
      ++failures;
      std::printf("soak %.*s seed %d: %s\n", static_cast<int>(mode->Name.size()), mode->Name.data(), seed,
                  problem.c_str());
    }
  }
  std::printf("soak %.*s seeds %d-%d: %d matches, %lld steps, %d failed\n", static_cast<int>(mode->Name.size()),
              mode->Name.data(), first, first + count - 1, count, static_cast<long long>(steps), failures);
  return failures == 0 ? 0 : 1;
}
