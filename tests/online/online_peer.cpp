// The second player of the online match tests, in its own process (the game
// keeps one player per process): it logs in, starts the quick one-on-one, plays
// the match to the result page and writes what it saw to a file, one
// "key value" a line. With --board it then opens the table's leaderboard; with
// --kept it only starts again (the data folder of an earlier start) and sends the
// results that start kept. With --alter-at its own simulation goes wrong once
// (its state disturbed, its inputs honest) and it writes what the server told it.
// With --gone-when-made it is gone as soon as the room holds the match made for it and
// it has said it is ready, before the match's first step: a player who never joins his match.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

#include "client/api/data_saver.h"
#include "client/api/result_outbox.h"
#include "client/lobby/online_match_link.h"
#include "client/lobby/photon_interface.h"
#include "client/lobby/room_keys.h"
#include "tests/online/online_player.h"

namespace {

std::string Joined(const std::vector<std::string>& parts) {
  std::string all;
  for (const std::string& p : parts) all += (all.empty() ? "" : "|") + p;
  return all;
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> args;
  for (int i = 1; i + 1 < argc; i += 2) args[argv[i]] = argv[i + 1];
  for (const char* need : {"--server", "--user", "--password", "--folder", "--out", "--card"})
    if (!args.count(need)) {
      std::cerr << "usage: online_peer --server URL --user NAME --password PW --folder DIR --out FILE --card ID"
                   " [--frames N] [--environment NAME] [--size WxH] [--board 1] [--kept 1] [--ended FILE] [--lose-at STEP]"
                   " [--alter-at STEP] [--gone-when-made 1]\n";
      return 2;
    }
  int width = 1280, height = 720;
  if (args.count("--size") && std::sscanf(args["--size"].c_str(), "%dx%d", &width, &height) != 2) {
    std::cerr << "--size takes WxH\n";
    return 2;
  }
  const std::string environment = args.count("--environment") ? args["--environment"] : "local";
  std::ofstream out(args["--out"]);
  if (args.count("--kept")) {
    // The results kept by the last start, then what is left of them once the log-in has sent them.
    std::string failure;
    const std::string& user = args["--user"];
    DataSaver::SetPersistentDataPath(args["--folder"]);  // where the game keeps them
    const size_t before = ResultOutbox().Pending(user).size();
    {
      onlinetest::OnlinePlayer player(args["--server"], args["--folder"], environment, width, height);
      failure = player.LogIn(user, args["--password"]);
      if (failure.empty() && !player.UntilReal([&] { return ResultOutbox().Pending(user).empty(); }))
        failure = "the kept results were not sent";
    }
    const size_t after = ResultOutbox().Pending(user).size();
    out << "failure " << failure << "\n"
        << "kept-before " << before << "\n"
        << "kept-after " << after << "\n";
    return failure.empty() ? 0 : 1;
  }
  if (args.count("--gone-when-made")) {
    std::string failure;
    {
      onlinetest::OnlinePlayer player(args["--server"], args["--folder"], environment, width, height);
      failure = player.LogIn(args["--user"], args["--password"]);
      if (failure.empty()) failure = player.StartQuickOneOnOne(args["--card"]);
      // Gone once its ready is said too: the other side then loads the match and waits there for
      // steps that never come (without the ready it would wait on the matchmaking page instead).
      const auto made = [] {
        rooms::RoomClient* client = PhotonInterface::Client();
        const rooms::Room* room = client ? client->CurrentRoom() : nullptr;
        const rooms::Player* me = client ? client->LocalPlayer() : nullptr;
        return room && room->CustomProperties.contains(std::string(roomkeys::kNewMatch)) && me &&
               me->CustomProperties.contains(std::string(roomkeys::kReady));
      };
      if (failure.empty() && !player.Until(made, 6000)) failure = "no match was made in the room";
    }
    out << "failure " << failure << "\n";
    return failure.empty() ? 0 : 1;
  }
  if (args.count("--watch")) {
    onlinetest::WatchEnd seen;
    {
      onlinetest::OnlinePlayer player(args["--server"], args["--folder"], "local", width, height);
      seen.failure = player.LogIn(args["--user"], args["--password"]);
      if (seen.failure.empty()) seen = player.WatchTheFirstLiveMatch();
    }
    out << "failure " << seen.failure << "\n"
        << "row " << seen.row << "\n"
        << "advanced " << (seen.advanced ? "yes" : "no") << "\n"
        << "spectating " << (seen.spectating ? "yes" : "no") << "\n"
        << "controls " << (seen.controls ? "yes" : "no") << "\n"
        << "steps " << seen.stepsSeen << "\n"
        << "message " << seen.message << "\n"
        << "commentator " << (seen.commentator.empty() ? "none" : seen.commentator) << "\n"
        << "match-layout " << Joined(seen.matchLayout) << "\n"
        << "names " << Joined(seen.names) << "\n"
        << "join-title " << seen.joinTitle << "\n"
        << "search-line " << seen.searchLine << "\n"
        << "stadium " << seen.stadium << "\n";
    return seen.failure.empty() ? 0 : 1;
  }
  onlinetest::RoadEnd end;
  onlinetest::BoardSeen board;
  int32_t desyncStep = -1, resyncs = 0;
  {
    onlinetest::OnlinePlayer player(args["--server"], args["--folder"], environment, width, height);
    end.failure = player.LogIn(args["--user"], args["--password"]);
    if (end.failure.empty()) end.failure = player.StartQuickOneOnOne(args["--card"]);
    if (end.failure.empty()) {
      const int frames = args.count("--frames") ? std::stoi(args["--frames"]) : 20000;
      // --ended FILE: the file is made once the match's last step is played (the result not sent yet).
      const std::string ended = args.count("--ended") ? args["--ended"] : "";
      // --lose-at N: the room service is out of reach from step N on, and nobody retries.
      const int loseAt = args.count("--lose-at") ? std::stoi(args["--lose-at"]) : -1;
      // --alter-at N: once N steps are played, this copy's random state moves on by one draw.
      const int alterAt = args.count("--alter-at") ? std::stoi(args["--alter-at"]) : -1;
      bool altered = false;
      end = player.PlayToTheResult(frames, [&](QuantumSimulation& game) {
        if (alterAt >= 0 && !altered && game.StepsDone() >= alterAt && game.IsRunning()) {
          altered = true;
          game.Verified()->RNG().NextUInt32();
        }
        if (const OnlineMatchLink* link = game.Owner().GetComponent<OnlineMatchLink>()) {
          desyncStep = link->DesyncStep();
          resyncs = link->Resyncs();
        }
        if (loseAt >= 0 && game.StepsDone() >= loseAt && game.IsRunning())
          if (rooms::RoomClient* client = PhotonInterface::Client(); client && client->IsConnected()) client->SimulateConnectionLoss();
        if (!ended.empty() && GameStates::currentState == GAME_STATE::MATCHFINISH && !std::filesystem::exists(ended))
          std::ofstream(ended) << "ended\n";
      });
    }
    if (end.failure.empty() && args.count("--board")) board = player.OpenTheTablesBoard(args["--card"]);
  }
  out << "failure " << end.failure << "\n"
      << "result " << end.result << "\n"
      << "checksum " << end.checksum << "\n"
      << "steps " << end.steps << "\n"
      << "match " << end.matchId << "\n"
      << "notice " << (end.notice.empty() ? "none" : "shown") << "\n"
      << "page " << end.page << "\n"
      << "own-discs " << end.ownDiscs << "\n"
      << "left-name " << end.leftName << "\n"
      << "desync " << desyncStep << "\n"
      << "resyncs " << resyncs << "\n"
      << "board-failure " << board.failure << "\n"
      << "rows " << Joined(board.rows) << "\n"
      << "own " << board.ownRow << "\n"
      << "pinned " << (board.pinnedApart ? "yes" : "no") << "\n"
      << "layout " << Joined(board.layout) << "\n"
      << "match-layout " << Joined(end.matchLayout) << "\n"
      << "stadium " << end.stadium << "\n";
  return end.failure.empty() && board.failure.empty() ? 0 : 1;
}
