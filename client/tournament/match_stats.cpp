/*
 * Caches each tournament's match statistics and merges requests for the same tournament. Load
 * either answers from the cache before it returns or queues the caller, and only the first in the
 * queue sends a request. Both outcomes of a request end in Finish, which stores a success and then
 * calls the whole queue.
 */
#include "client/tournament/match_stats.h"

#include "client/api/api_manager.h"
#include "platform/engine/runtime.h"
#include "platform/log/log.h"

TournamentMatchStats::TournamentMatchStats(APIManager* api, std::function<double()> clock) : api_(api), clock_(std::move(clock)) {}

double TournamentMatchStats::Now() const { return clock_ ? clock_() : engine::Time::UnscaledTime(); }

TournamentMatchStats& TournamentMatchStats::Shared() {
  static TournamentMatchStats shared;
  return shared;
}

void TournamentMatchStats::Load(std::int64_t tournamentId, Done done) {
  const auto at = answeredAt_.find(tournamentId);
  // An answer that came at 100 s serves a caller at 109 s, while one at 110 s causes a new
  // request.
  if (at != answeredAt_.end() && Now() - at->second < kFreshSeconds && !waiting_.contains(tournamentId)) {
    if (done) done(last_[tournamentId]);
    return;
  }
  std::vector<Done>& waiters = waiting_[tournamentId];
  // An empty callback is queued too, because the queue's length tells whether a request is already
  // out.
  waiters.push_back(std::move(done));
  if (waiters.size() > 1) return;  // the request out answers this one too
  APIManager* api = api_ ? api_ : APIManager::Instance();
  if (!api) return Finish(tournamentId, std::nullopt);
  // The callbacks hold a plain this, so the cache must outlive its requests.
  api->GetTournamentMatchStats<Records>(
      tournamentId, [this, tournamentId](const Records& records) { Finish(tournamentId, records); },
      [this, tournamentId](const std::string& why) {
        dflog::Warning("match statistics of tournament " + std::to_string(tournamentId) + " failed: " + why);
        Finish(tournamentId, std::nullopt);
      });
}

void TournamentMatchStats::Finish(std::int64_t tournamentId, const std::optional<Records>& records) {
  // A failure leaves the earlier records and their time as they were.
  if (records) {
    last_[tournamentId] = *records;
    answeredAt_[tournamentId] = Now();
  }
  const auto it = waiting_.find(tournamentId);
  if (it == waiting_.end()) return;
  // The queue is taken out of the map before anyone is called, so a callback may call Load again
  // without changing the list being walked.
  std::vector<Done> waiters = std::move(it->second);
  waiting_.erase(it);
  for (const Done& d : waiters)
    if (d) d(records);
}

const TournamentMatchStats::Records* TournamentMatchStats::Last(std::int64_t tournamentId) const {
  const auto it = last_.find(tournamentId);
  return it == last_.end() ? nullptr : &it->second;
}

std::vector<MatchStats> TournamentMatchStats::OfMatch(const Records& records, std::int64_t matchId) {
  // Records carry the id as text and the whole text must be equal: match 1 does not find "11".
  const std::string id = std::to_string(matchId);
  for (const MatchRecord& r : records)
    if (r.tournMatchId == id) return r.leaderboard;
  return {};
}
