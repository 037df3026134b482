#pragma once
// The per-match statistics of a tournament, as the game server keeps them from the
// settled games: per played match its goals and each player's goals and points per
// minute. Kept per tournament for its screens; a screen that opens asks again (the
// figures grow as games are settled) unless the last answer is under 10 s old (the
// hub redraws its open panels every few seconds), askers while a request is out share
// its answer, and every one of them hears a failure.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "client/match/match_answers.h"

class APIManager;

class TournamentMatchStats {
 public:
  using Records = std::vector<MatchRecord>;
  // None: the request failed (what it said is logged).
  using Done = std::function<void(const std::optional<Records>&)>;

  static constexpr double kFreshSeconds = 10;
  // None: the game's manager, and the engine's unscaled time (seconds).
  explicit TournamentMatchStats(APIManager* api = nullptr, std::function<double()> clock = {});
  // The client's one cache, shared by the tournament screens.
  static TournamentMatchStats& Shared();

  void Load(std::int64_t tournamentId, Done done);
  // The last answer for a tournament (none before it came).
  const Records* Last(std::int64_t tournamentId) const;
  // The players' statistics in one match of the records (none: the match has none yet).
  static std::vector<MatchStats> OfMatch(const Records& records, std::int64_t matchId);

 private:
  void Finish(std::int64_t tournamentId, const std::optional<Records>& records);
  double Now() const;
  APIManager* api_;
  std::function<double()> clock_;
  std::map<std::int64_t, Records> last_;
  std::map<std::int64_t, double> answeredAt_;
  std::map<std::int64_t, std::vector<Done>> waiting_;
};
