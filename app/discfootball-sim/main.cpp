// discfootball-sim: plays a match against the bot headless, slot 0 by the
// autopilot, or replays an input log; prints the phase stream and the result.

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "app/discfootball-sim/online_run.h"
#include "platform/log/log.h"
#include "simulation/autoplay/autopilot.h"
#include "simulation/autoplay/bot_match.h"

namespace {

constexpr const char* kUsage =
    "usage: discfootball-sim [--seed N] [--mode goaltowin|regulartime|penalty] [--goals N] [--minutes N]\n"
    "                        [--record FILE] [--replay FILE] [--quiet]\n"
    "       discfootball-sim --online HOST:PORT --room NAME --slot auto [--tls-ca FILE] [--steps-per-second N]\n"
    "                        [--input-delay N] [match options as above]\n";

struct Options {
  autoplay::MatchOptions Match;
  std::string Record;
  std::string Replay;
  bool Quiet = false;
  bool MatchOptionGiven = false;
  std::string Online;  // HOST:PORT
  OnlineRunOptions Net;
};

std::optional<int32_t> ParseInt(std::string_view text, int32_t min, int32_t max) {
  int32_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < min || v > max) return std::nullopt;
  return v;
}

// Empty on success, else what is wrong.
std::string Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--quiet") {
      o.Quiet = true;
      continue;
    }
    static constexpr std::string_view kValued[] = {"--seed", "--mode", "--goals", "--minutes", "--record", "--replay", "--online",
                                                   "--room", "--slot", "--tls-ca", "--steps-per-second", "--input-delay", "--alter-at"};
    if (std::find(std::begin(kValued), std::end(kValued), arg) == std::end(kValued))
      return "unknown option '" + std::string(arg) + "'";
    if (i + 1 >= argc) return "option " + std::string(arg) + " needs a value";
    const std::string_view value = argv[++i];
    auto number = [&](int32_t min, int32_t max) -> std::optional<int32_t> {
      o.MatchOptionGiven = true;
      return ParseInt(value, min, max);
    };
    if (arg == "--seed") {
      const auto v = number(INT32_MIN, INT32_MAX);
      if (!v) return "--seed needs a 32-bit integer, not '" + std::string(value) + "'";
      o.Match.Seed = *v;
    } else if (arg == "--goals") {
      const auto v = number(1, 255);
      if (!v) return "--goals needs a number from 1 to 255, not '" + std::string(value) + "'";
      o.Match.Goals = *v;
    } else if (arg == "--minutes") {
      const auto v = number(1, 60);
      if (!v) return "--minutes needs a number from 1 to 60, not '" + std::string(value) + "'";
      o.Match.Minutes = *v;
    } else if (arg == "--mode") {
      o.MatchOptionGiven = true;
      if (value == "goaltowin") o.Match.Mode = Gameplay::GoalToWin;
      else if (value == "regulartime") o.Match.Mode = Gameplay::RegularTime;
      else if (value == "penalty") o.Match.Mode = Gameplay::Penalty;
      else return "--mode must be goaltowin, regulartime or penalty, not '" + std::string(value) + "'";
    } else if (arg == "--record") {
      o.Record = value;
    } else if (arg == "--replay") {
      o.Replay = value;
    } else if (arg == "--online") {
      const size_t colon = value.rfind(':');
      const auto port = colon == std::string_view::npos ? std::nullopt : ParseInt(value.substr(colon + 1), 1, 65535);
      if (!port || colon == 0) return "--online needs HOST:PORT, not '" + std::string(value) + "'";
      o.Online = value;
      o.Net.Host = std::string(value.substr(0, colon));
      o.Net.Port = static_cast<uint16_t>(*port);
    } else if (arg == "--room") {
      if (value.empty() || value.size() > 128) return "--room needs a name of 1 to 128 characters";
      o.Net.Room = value;
    } else if (arg == "--slot") {
      // The slot is the place the server gives this side in the room.
      if (value != "auto") return "--slot takes 'auto' (the room decides), not '" + std::string(value) + "'";
    } else if (arg == "--tls-ca") {
      o.Net.CaFile = value;
    } else {
      const auto v = ParseInt(value, arg == "--alter-at" ? 0 : 1, 1000000);
      if (!v) return std::string(arg) + " needs a whole number, not '" + std::string(value) + "'";
      if (arg == "--steps-per-second") o.Net.Match.StepsPerSecond = *v;
      else if (arg == "--input-delay") o.Net.Match.InputDelay = std::min(*v, 60);
      else o.Net.Match.AlterAtStep = *v;
    }
  }
  if (!o.Online.empty() && (!o.Replay.empty() || !o.Record.empty())) return "--online cannot be combined with --replay or --record";
  if (!o.Online.empty() && o.Net.Room.empty()) return "--online needs --room NAME";
  if (o.Online.empty() && !o.Net.Room.empty()) return "--room goes with --online";
  if (!o.Replay.empty() && (o.MatchOptionGiven || !o.Record.empty()))
    return "--replay takes the match from the log: it cannot be combined with --seed, --mode, --goals, --minutes or "
           "--record";
  return {};
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "discfootball-sim: %s\n", message.c_str());
  return 1;
}

void PrintPhases(const Options& o, const std::vector<replay::EventRecord>& events) {
  if (!o.Quiet)
    for (const std::string& line : autoplay::PhaseLines(events)) std::printf("%s\n", line.c_str());
}

void Print(const Options& o, const std::vector<replay::EventRecord>& events, const Match& m, int32_t steps,
           uint64_t checksum) {
  PrintPhases(o, events);
  std::printf("%s\n", autoplay::ResultLine(m, steps, checksum).c_str());
}

int Replay(const Options& o) {
  const replay::InputLogReadResult read = replay::LoadInputLog(o.Replay);
  if (!read.Log) return Fail(read.Error);
  const replay::ReplayResult r = replay::ReplayMatch(*read.Log);
  if (!r.Ok) return Fail("replay of \"" + o.Replay + "\": " + r.Error);
  Print(o, r.Events, r.Final, static_cast<int32_t>(r.Checksums.size()), r.Checksums.empty() ? 0 : r.Checksums.back());
  return 0;
}

int Play(const Options& o) {
  const replay::RecordResult r = autoplay::PlayAgainstBot(o.Match);
  if (!r.Error.empty()) return Fail(r.Error);
  if (r.Final.Phase != MatchPhase::MatchEnd) {
    PrintPhases(o, r.Events);
    return Fail("the match did not end within " + std::to_string(autoplay::kMaxSteps) + " steps");
  }
  if (!o.Record.empty()) {
    std::string error;
    if (!replay::SaveInputLog(o.Record, r.Log, error)) return Fail(error);
  }
  Print(o, r.Events, r.Final, static_cast<int32_t>(r.Log.Steps.size()), r.Log.Checksums.back());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (const std::string problem = Parse(argc, argv, o); !problem.empty()) {
    std::fprintf(stderr, "discfootball-sim: %s\n%s", problem.c_str(), kUsage);
    return 2;
  }
  // The simulation's own traces are not the runner's output.
  dflog::SetConsoleEnabled(false);
  if (!o.Online.empty()) {
    o.Net.Quiet = o.Quiet;
    o.Net.Match.Match = o.Match;
    return RunOnline(o.Net);
  }
  return o.Replay.empty() ? Play(o) : Replay(o);
}
