// The second player of the online match tests, in its own process (the game
// keeps one player per process): it logs in, starts the quick one-on-one, plays
// the match to the result page and writes what it saw to a file, one
// "key value" a line.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

#include "tests/online/online_player.h"

int main(int argc, char** argv) {
  std::map<std::string, std::string> args;
  for (int i = 1; i + 1 < argc; i += 2) args[argv[i]] = argv[i + 1];
  for (const char* need : {"--server", "--user", "--password", "--folder", "--out", "--card"})
    if (!args.count(need)) {
      std::cerr << "usage: online_peer --server URL --user NAME --password PW --folder DIR --out FILE --card ID"
                   " [--frames N] [--environment NAME]\n";
      return 2;
    }
  if (args.count("--watch")) {
    onlinetest::WatchEnd seen;
    {
      onlinetest::OnlinePlayer player(args["--server"], args["--folder"], "local");
      seen.failure = player.LogIn(args["--user"], args["--password"]);
      if (seen.failure.empty()) seen = player.WatchTheFirstLiveMatch();
    }
    std::ofstream out(args["--out"]);
    out << "failure " << seen.failure << "\n"
        << "row " << seen.row << "\n"
        << "advanced " << (seen.advanced ? "yes" : "no") << "\n"
        << "spectating " << (seen.spectating ? "yes" : "no") << "\n"
        << "controls " << (seen.controls ? "yes" : "no") << "\n"
        << "steps " << seen.stepsSeen << "\n"
        << "message " << seen.message << "\n";
    return seen.failure.empty() ? 0 : 1;
  }
  onlinetest::RoadEnd end;
  {
    onlinetest::OnlinePlayer player(args["--server"], args["--folder"],
                                    args.count("--environment") ? args["--environment"] : "local");
    end.failure = player.LogIn(args["--user"], args["--password"]);
    if (end.failure.empty()) end.failure = player.StartQuickOneOnOne(args["--card"]);
    if (end.failure.empty()) {
      const int frames = args.count("--frames") ? std::stoi(args["--frames"]) : 20000;
      end = player.PlayToTheResult(frames);
    }
  }
  std::ofstream out(args["--out"]);
  out << "failure " << end.failure << "\n"
      << "result " << end.result << "\n"
      << "checksum " << end.checksum << "\n"
      << "steps " << end.steps << "\n"
      << "match " << end.matchId << "\n";
  return end.failure.empty() ? 0 : 1;
}
