// discfootball-sim: plays a match against the bot headless, slot 0 by the
// autopilot, or replays an input log; prints the phase stream and the result.

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/discfootball-sim/online_run.h"
#include "platform/log/log.h"
#include "simulation/autoplay/autopilot.h"
#include "simulation/autoplay/bot_match.h"
#include "simulation/rules/enum_names.h"

namespace {

constexpr const char* kUsage =
    "usage: discfootball-sim [--seed N] [--mode goaltowin|regulartime|penalty] [--goals N] [--minutes N]\n"
    "                        [--record FILE] [--replay FILE] [--quiet]\n"
    "       discfootball-sim --online HOST:PORT --room NAME --slot auto [--tls-ca FILE] [--steps-per-second N]\n"
    "                        [--input-delay N] [match options as above]\n";

// Parse fills this once and main picks the run from it: a non-empty Online goes first, then
// Replay, and with neither set the match is played here.
struct Options {
  autoplay::MatchOptions Match;
  std::optional<std::string> Record;
  std::optional<std::string> Replay;
  bool Quiet = false;
  // Kept apart from Match because a value equal to its default would not show that the option was
  // typed, and --replay must refuse it even then.
  bool MatchOptionGiven = false;
  std::string Online;  // HOST:PORT
  OnlineRunOptions Net;
};

// The whole text must be one number inside the inclusive range. "12x" fails because parsing stops
// at the x, and "", "+5" and " 5" fail because from_chars skips neither blanks nor a plus sign. A
// number too big for 32 bits comes back as an error, not wrapped.
std::optional<int32_t> ParseInt(std::string_view text, int32_t min, int32_t max) {
  int32_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < min || v > max) return std::nullopt;
  return v;
}

// Empty on success, else what is wrong.
std::string Parse(int argc, char** argv, Options& o) {
  // An option given twice keeps its last value, since each branch simply overwrites the field.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--quiet") {
      o.Quiet = true;
      continue;
    }
    // Checked before a value is looked for, so a misspelt last option is called unknown rather
    // than short of a value. An option added here needs its own branch below, or it ends in the
    // last else and is stored as AlterAtStep.
    static constexpr std::string_view kValued[] = {"--seed", "--mode", "--goals", "--minutes", "--record", "--replay", "--online",
                                                   "--room", "--slot", "--tls-ca", "--steps-per-second", "--input-delay", "--alter-at"};
    if (std::find(std::begin(kValued), std::end(kValued), arg) == std::end(kValued))
      return "unknown option '" + std::string(arg) + "'";
    if (i + 1 >= argc) return "option " + std::string(arg) + " needs a value";
    const std::string_view value = argv[++i];
    // "--record --quiet" forgot the file: the next option is not taken as one.
    if (value.starts_with("--"))
      return "option " + std::string(arg) + " needs a value, not the option '" + std::string(value) + "'";
    // Only the match options go through this helper, as it also marks them as given. The network
    // numbers call ParseInt directly, so they leave the mark alone.
    auto number = [&](int32_t min, int32_t max) -> std::optional<int32_t> {
      o.MatchOptionGiven = true;
      return ParseInt(value, min, max);
    };
    if (arg == "--seed") {
      // Negative seeds work: "-5" passes the check above, which refuses only values that start
      // with two dashes.
      const auto v = number(INT32_MIN, INT32_MAX);
      if (!v) return "--seed needs a 32-bit integer, not '" + std::string(value) + "'";
      o.Match.Seed = *v;
    } else if (arg == "--goals") {
      const auto v = number(1, autoplay::kMaxGoals);
      if (!v) return "--goals needs a number from 1 to " + std::to_string(autoplay::kMaxGoals) + ", not '" + std::string(value) + "'";
      o.Match.Goals = *v;
    } else if (arg == "--minutes") {
      const auto v = number(1, autoplay::kMaxMinutes);
      if (!v) return "--minutes needs a number from 1 to " + std::to_string(autoplay::kMaxMinutes) + ", not '" + std::string(value) + "'";
      o.Match.Minutes = *v;
    } else if (arg == "--mode") {
      o.MatchOptionGiven = true;
      if (value == "goaltowin") o.Match.Mode = Gameplay::GoalToWin;
      else if (value == "regulartime") o.Match.Mode = Gameplay::RegularTime;
      else if (value == "penalty") o.Match.Mode = Gameplay::Penalty;
      else return "--mode must be goaltowin, regulartime or penalty, not '" + std::string(value) + "'";
    } else if (arg == "--record" || arg == "--replay") {
      if (value.empty()) return "option " + std::string(arg) + " needs a file name, not an empty one";
      (arg == "--record" ? o.Record : o.Replay) = std::string(value);
    } else if (arg == "--online") {
      // Split at the last colon, so "a:b:7000" gives host "a:b" and port 7000. A colon in first
      // place means an empty host and is refused. The range 1 to 65535 lets the port fit uint16_t
      // without loss.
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
      // Three options share this branch. Only --alter-at may be 0, the others start at 1.
      const auto v = ParseInt(value, arg == "--alter-at" ? 0 : 1, 1000000);
      if (!v) return std::string(arg) + " needs a whole number, not '" + std::string(value) + "'";
      // An input delay above 60 is lowered without a message: 200 is stored as 60.
      if (arg == "--steps-per-second") o.Net.Match.StepsPerSecond = *v;
      else if (arg == "--input-delay") o.Net.Match.InputDelay = std::min(*v, 60);
      else o.Net.Match.AlterAtStep = *v;
    }
  }
  // Rules between options wait until the whole line is read, so their order does not matter:
  // "--seed 3 --replay f" and "--replay f --seed 3" are refused alike.
  if (!o.Online.empty() && (o.Replay || o.Record)) return "--online cannot be combined with --replay or --record";
  if (!o.Online.empty() && o.Net.Room.empty()) return "--online needs --room NAME";
  if (o.Online.empty() && !o.Net.Room.empty()) return "--room goes with --online";
  if (o.Replay && (o.MatchOptionGiven || o.Record))
    return "--replay takes the match from the log: it cannot be combined with --seed, --mode, --goals, --minutes or "
           "--record";
  return {};
}

// Returns the exit code 1, so a caller can report and leave in one statement. A bad command line
// exits with 2 from main instead.
int Fail(const std::string& message) {
  std::fprintf(stderr, "discfootball-sim: %s\n", message.c_str());
  return 1;
}

void PrintPhases(const Options& o, const std::vector<replay::EventRecord>& events) {
  if (!o.Quiet)
    for (const std::string& line : autoplay::PhaseLines(events)) std::printf("%s\n", line.c_str());
}

// --quiet drops the phase lines but not the result line. Replay and Play both print through here,
// so a log replayed to the same end gives the same text as the match it came from.
void Print(const Options& o, const std::vector<replay::EventRecord>& events, const Match& m, int32_t steps,
           uint64_t checksum) {
  PrintPhases(o, events);
  std::printf("%s\n", autoplay::ResultLine(m, steps, checksum).c_str());
}

int Replay(const Options& o) {
  const replay::InputLogReadResult read = replay::LoadInputLog(*o.Replay);
  if (!read.Log) return Fail(read.Error);
  const replay::ReplayResult r = replay::ReplayMatch(*read.Log);
  const std::string what = "replay of \"" + *o.Replay + "\": ";
  // Tested before the checks below, so a replay that broke off reports its own error and not a
  // missing end or missing checksums.
  if (!r.Ok) return Fail(what + r.Error);
  // A replay succeeds only when it checked the whole match: every step's checksum, to its end.
  if (r.Verified == 0) return Fail(what + "the log holds no checksums, so nothing could be verified");
  if (r.Final.Phase != MatchPhase::MatchEnd)
    return Fail(what + "the log ends after " + std::to_string(r.Checksums.size()) + " steps, before the match ended");
  // The number of checksums stands for the number of steps, and the last of them is the one shown
  // in the result.
  Print(o, r.Events, r.Final, static_cast<int32_t>(r.Checksums.size()), r.Checksums.back());
  return 0;
}

int Play(const Options& o) {
  // Each step's checksum only for a log to be kept: the result line needs the last alone.
  const replay::RecordResult r = autoplay::PlayAgainstBot(o.Match, autoplay::kMaxSteps, o.Record.has_value());
  if (!r.Error.empty()) return Fail(r.Error);
  const bool ended = r.Final.Phase == MatchPhase::MatchEnd;
  // A match that did not end is recorded too: its log is what shows why.
  if (o.Record) {
    std::string error;
    // Saving comes before any printing to stdout, so a run whose record could not be written shows
    // no result line.
    if (!replay::SaveInputLog(*o.Record, r.Log, error)) return Fail(error);
  }
  // An unfinished match still shows its phases, which tell how far it came, but gets no result
  // line and exits with 1.
  if (!ended) {
    PrintPhases(o, r.Events);
    return Fail("the match did not end within " + std::to_string(autoplay::kMaxSteps) + " steps (phase " +
                std::string(rules::NameOf(r.Final.Phase)) + ")");
  }
  Print(o, r.Events, r.Final, static_cast<int32_t>(r.Log.Steps.size()), r.LastChecksum);
  return 0;
}

// The content folder: $DF_CONTENT_DIR, else "content" here, else the one of the
// source tree this program was built in.
void FindContent(const char* argv0) {
  namespace fs = std::filesystem;
  // A folder named by the user wins without being checked. An empty variable counts as unset.
  if (const char* dir = std::getenv("DF_CONTENT_DIR"); dir && *dir) return;
  // Passing an error code keeps these file checks from throwing on a file system error; main calls
  // this function outside its try block.
  std::error_code ec;
  if (fs::is_directory("content/stadium", ec)) return;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) exe = fs::weakly_canonical(fs::path(argv0), ec);
  // Climbs from the program's folder and takes the nearest match: for /src/build/app/x it tries
  // /src/build/app, /src/build, then /src. The root itself is not tried, and with no match the
  // variable stays unset.
  for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
    if (fs::is_directory(dir / "content" / "stadium", ec)) {
      ::setenv("DF_CONTENT_DIR", (dir / "content").c_str(), 1);
      return;
    }
  }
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
  // Must come before a match starts, because the folder is handed on through the environment,
  // which a program started by exec also inherits.
  FindContent(argv[0]);
  try {
    if (!o.Online.empty()) {
      // RunOnline receives only Net, so the options both modes share are copied into it first.
      o.Net.Quiet = o.Quiet;
      o.Net.Match.Match = o.Match;
      return RunOnline(o.Net);
    }
    return o.Replay ? Replay(o) : Play(o);
  } catch (const std::exception& e) {
    return Fail(std::string("unexpected error: ") + e.what());
  }
}
