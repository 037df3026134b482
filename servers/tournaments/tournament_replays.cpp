// The games' replays: the input log the referee replayed to settle each game, kept
// beside the state (one file a game) and handed out once the match is over to the
// players signed up for the tournament. The files are named by the service's own
// numbers only; nothing a request sends goes into a path.

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/log/log.h"
#include "servers/tournaments/tournament_book.h"

namespace tournamentsrv {

namespace {

// The largest replay read back (an hour-long match's log stays well below it).
constexpr std::uintmax_t kMaxReplayBytes = std::uintmax_t{16} << 20;

ReplayAnswer Refusal(int status, std::string code, std::string message) {
  ReplayAnswer a;
  a.status = status;
  a.outcome.code = std::move(code);
  a.outcome.message = std::move(message);
  return a;
}

}  // namespace

std::string Book::ReplayFile(std::int64_t matchId, std::size_t game) const {
  if (options_.stateFile.empty()) return {};
  const std::filesystem::path folder = std::filesystem::path(options_.stateFile).parent_path() / "replays";
  return (folder / (std::to_string(matchId) + "-" + std::to_string(game) + ".dfil")).string();
}

bool Book::KeepReplay(std::int64_t matchId, std::size_t game, const std::vector<std::uint8_t>& log) {
  const std::string path = ReplayFile(matchId, game);
  if (path.empty()) {
    replays_[{matchId, game}] = log;
    return true;
  }
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  const std::string temp = path + ".new";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(log.data()), static_cast<std::streamsize>(log.size()));
    if (!out.flush()) {
      dflog::Error("tournaments: the replay of match " + std::to_string(matchId) + " could not be written to " + temp);
      return false;
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    dflog::Error("tournaments: the replay could not replace " + path);
    return false;
  }
  return true;
}

std::optional<std::vector<std::uint8_t>> Book::ReadReplay(std::int64_t matchId, std::size_t game) const {
  const std::string path = ReplayFile(matchId, game);
  if (path.empty()) {
    const auto it = replays_.find({matchId, game});
    if (it == replays_.end()) return std::nullopt;
    return it->second;
  }
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size == 0 || size > kMaxReplayBytes) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() != size) return std::nullopt;
  return bytes;
}

bool Book::PlaysGame(const std::string& room) {
  std::lock_guard lock(mutex_);
  return matchOfRoom_.contains(room);
}

ReplayAnswer Book::GameReplay(const server::Identity& caller, std::int64_t tournamentId, std::int64_t matchId, int game) {
  std::lock_guard lock(mutex_);
  AdvanceLocked(Now());
  Tournament* t = Find(tournamentId);
  if (!t) return Refusal(404, "invalidTid", "No such tournament");
  // The match must be this tournament's: another tournament's match is no match here.
  const auto owner = tournamentOfMatch_.find(matchId);
  const Match* m = owner != tournamentOfMatch_.end() && owner->second == t->id ? t->FindMatch(matchId) : nullptr;
  if (!m) return Refusal(404, "invalidMatch", "No such match");
  const Entry* e = t->FindEntry(caller.playerId);
  if (!e || e->status != InviteStatus::Confirmed) return Refusal(403, "notSignedUp", "Only the tournament's players watch its games");
  if (!m->Finished()) return Refusal(409, "matchNotFinished", "The match is not over yet");
  if (game < 0 || static_cast<std::size_t>(game) >= m->games.size()) return Refusal(404, "invalidGame", "No such game");
  const GameRecord& g = m->games[static_cast<std::size_t>(game)];
  std::optional<std::vector<std::uint8_t>> log = g.replayKept ? ReadReplay(m->id, static_cast<std::size_t>(game)) : std::nullopt;
  if (!log) return Refusal(404, "noReplay", "Replay not available");
  ReplayAnswer a;
  a.log = std::move(*log);
  return a;
}

}  // namespace tournamentsrv
