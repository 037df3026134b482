/*
 * Keeps one joined match in step with the backend and asks the handler to start its session.
 * Reports and leaves wait in a queue and go out one at a time, while Tick reloads the match on its
 * own clock. Both kinds of answer pass through Keep, which stores the match and raises fresh_ for
 * a later Tick to act on. generation_ ties an answer to the join it was asked for, so a late one
 * changes nothing of the next match.
 */
#include "client/tournament/match_hub.h"

#include <algorithm>

void TournamentMatchHub::JoinMatch(const tournaments::Tournament& t, const tournaments::Match& m, TournamentMatchCallbackHandler* handler) {
  LeaveMatch();
  if (!handler) return;
  ++generation_;
  handler_ = handler;
  match_ = m;
  reached_ = fresh_ = false;
  sinceReload_ = 0;
  // Called last, as the handler may report through the controller at once and Report does nothing
  // until match_ is set.
  handler_->OnJoin(t, m, this);
}

void TournamentMatchHub::LeaveMatch() {
  ++generation_;
  TournamentMatchCallbackHandler* handler = handler_;
  // The backend hears it at once (after what is under way): the opponent sees him away now,
  // not once he is unheard.
  if (handler && match_) Tell({match_->id, false, generation_});
  handler_ = nullptr;
  match_.reset();
  // A reload still under way returns early once its generation is old, so reloading_ must be
  // cleared here or the next match would never reload.
  reached_ = reloading_ = false;
  if (handler) handler->OnLeave();
}

void TournamentMatchHub::Keep(const std::optional<tournaments::Match>& m, std::int64_t asked, int generation) {
  if (generation != generation_ || !match_ || match_->id != asked) return;
  reached_ = m.has_value();
  if (m) match_ = *m;
  fresh_ = true;
}

void TournamentMatchHub::Report() {
  if (match_) Tell({match_->id, true, generation_});
}

void TournamentMatchHub::Tell(Presence p) {
  // A report already waiting says the same.
  if (p.here && !presence_.empty() && presence_.back().here && presence_.back().match == p.match &&
      presence_.back().generation == p.generation)
    return;
  presence_.push_back(p);
  TellNext();
}

void TournamentMatchHub::TellNext() {
  if (telling_ || presence_.empty()) return;
  const Presence p = presence_.front();
  presence_.pop_front();
  telling_ = true;
  if (!p.here) {
    client_.LeaveMatch(p.match, [this] {
      telling_ = false;
      TellNext();
    });
    return;
  }
  client_.ReportAtMatch(p.match, [this, p](std::optional<tournaments::Match> m) {
    // The queue moves on even when Keep drops the answer as belonging to an earlier join.
    telling_ = false;
    Keep(m, p.match, p.generation);
    TellNext();
  });
}

void TournamentMatchHub::ReportUserJoined(std::int64_t) { Report(); }
void TournamentMatchHub::ReportStatusChange() { Report(); }

const tournaments::MatchUser* TournamentMatchHub::User(std::int64_t userId) const {
  if (!match_) return nullptr;
  for (const tournaments::MatchUser& u : match_->users)
    if (u.id == userId) return &u;
  return nullptr;
}

bool TournamentMatchHub::IsUserConnected(std::int64_t userId) const {
  const tournaments::MatchUser* u = User(userId);
  return u && u->connected;
}

bool TournamentMatchHub::IsUserReady(std::int64_t userId) const {
  return IsUserConnected(userId) && match_ && !match_->Finished();
}

std::vector<tournaments::MatchUser> TournamentMatchHub::ReadyUsers() const {
  std::vector<tournaments::MatchUser> ready;
  if (!match_ || !handler_) return ready;
  for (int side = 0; side < 2; ++side) {
    bool any = false;
    for (const tournaments::MatchUser& u : match_->users)
      if (u.team == side && handler_->IsUserConnected(u.id) && handler_->IsUserReady(u.id)) {
        ready.push_back(u);
        any = true;
      }
    if (!any) return {};
  }
  return ready;
}

void TournamentMatchHub::Tick(double seconds) {
  if (!handler_ || !match_) return;
  sinceReload_ += seconds;
  if (sinceReload_ >= kReloadSeconds && !reloading_) {
    sinceReload_ = 0;
    reloading_ = true;
    const std::int64_t id = match_->id;
    const int generation = generation_;
    client_.LoadMatch(id, [this, id, generation](std::optional<tournaments::Match> m) {
      // Leaves reloading_ alone: by now it may stand for a later join's reload.
      if (generation != generation_) return;
      reloading_ = false;
      Keep(m, id, generation);
    });
  }
  // fresh_ survives while the network is down or a session runs, so the start is tried on a later
  // tick. Once past this line the word is spent, even if a side turns out to be empty.
  if (!fresh_ || !handler_->IsNetworkConnected() || handler_->IsSessionInProgress()) return;
  fresh_ = false;
  const std::vector<tournaments::MatchUser> ready = ReadyUsers();
  if (!ready.empty()) handler_->StartGameSession(ready);
}
