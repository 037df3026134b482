/*
 * Turns match records into the texts and flags that rows show. A team row is made in two steps:
 * TeamOf gathers the members with their presence and statistics, then MemberOf turns each entry
 * into a nick, a colour and markers. PresenceOf supplies the two queries TeamOf takes when the
 * match's own data is the source. The functions keep no state between calls.
 */
#include "client/tournament/match_row_rules.h"

#include <cstdio>

#include "client/services/localized_text.h"
#include "client/services/text_format.h"
#include "client/tournament/tournament_rules.h"

namespace tournament_rules {

using tournaments::MatchStatus;

std::optional<std::string> MatchStatusTitle(const tournaments::Match& m) {
  const std::string bo = "BO" + std::to_string(m.maxGames) + " | ";
  switch (m.status) {
    case MatchStatus::Unknown:
    case MatchStatus::Created:
    case MatchStatus::WaitingForOpponent: return bo + Localize("Tournament.Match.NotStarted");
    case MatchStatus::GameReady:
    case MatchStatus::GameInProgress:
    // curGame counts from 0, so 1 reads as game 2.
    case MatchStatus::GameFinished: return bo + FormatText(Localize("Tournament.Match.Game"), {std::to_string(m.curGame + 1)});
    case MatchStatus::MatchFinished:
    case MatchStatus::Closed: return bo + Localize("Tournament.Match.Finished");
  }
  // The switch has no default, so a value outside the listed states ends here and gives no title.
  return std::nullopt;
}

int TeamNumber(const tournaments::MatchUser& u) { return u.team + 1; }

std::vector<int> TeamNumbers(int teamsPerMatch) {
  std::vector<int> out;
  for (int t = 1; t <= teamsPerMatch; ++t) out.push_back(t);
  return out;
}

TeamView TeamOf(const tournaments::Match* m, int team, int partySize, const PresenceQuery& connected, const PresenceQuery& ready,
                const std::vector<MatchStats>& stats) {
  TeamView v;
  if (m)
    for (const tournaments::MatchUser& u : m->users) {
      if (TeamNumber(u) != team) continue;
      MemberEntry e;
      e.user = u;
      // Without a query the entry keeps its defaults: connected, not ready.
      if (connected) e.isConnected = connected(u.id);
      if (ready) e.isReady = ready(u.id);
      for (const MatchStats& s : stats)
        if (s.playerName == u.nick) {
          e.matchStats = s;
          break;
        }
      v.members.push_back(e);
    }
  // Reached with no match or with nobody on this team. At least one open place is made, so a
  // partySize of 0 still gives one.
  if (v.members.empty()) {
    v.members.assign(static_cast<std::size_t>(std::max(1, partySize)), MemberEntry{});
    v.points = "0";
    return v;
  }
  // The result once the match is over (by the first member); before that the games won so far.
  const tournaments::MatchUser& first = *v.members.front().user;
  // A member was found, so m is not null and the entry holds a user; both can be read without a
  // check.
  v.winner = m->Finished() && first.winner;
  v.points = !m->Finished() ? std::to_string(first.teamPoints) : v.winner ? "WIN" : "LOSE";
  return v;
}

HubPresence PresenceOf(const tournaments::Match& m) {
  // The users are copied into the query, so it can outlive the match, but it does not follow later
  // changes to it.
  const auto atHub = [users = m.users](std::int64_t id) {
    for (const tournaments::MatchUser& u : users)
      if (u.id == id) return u.connected;
    return false;
  };
  const bool open = !m.Finished();
  return {atHub, [atHub, open](std::int64_t id) { return open && atHub(id); }};
}

MemberView MemberOf(const MemberEntry& e) {
  MemberView v;
  if (!e.user) {
    v.nick = "TBD";
    return v;
  }
  const tournaments::MatchUser& u = *e.user;
  v.nick = EscapeRichText(u.nick);
  // Checked in: in the match's room, or at its hub once (then away, or there and ready).
  const bool checkedIn = u.checkedIn || u.cameToHub;
  // Someone who never checked in gets neither marker, and a ready member who is away gets only the
  // disconnect one.
  v.disconnectShown = checkedIn && !e.isConnected;
  v.readyShown = checkedIn && e.isConnected && e.isReady;
  v.colour = !checkedIn ? NickColour::NotCheckedIn : e.isConnected ? NickColour::Connected : NickColour::Disconnected;
  if (e.matchStats) {
    v.goals = std::to_string(e.matchStats->goalFor);
    char ppm[48];
    std::snprintf(ppm, sizeof ppm, "%.5f", e.matchStats->pointsPerMinute);
    v.pointsPerMinute = ppm;
  }
  return v;
}

std::string GameInfo(int index, const tournaments::GameSession& s, const std::function<std::string(std::int64_t)>& clock) {
  // A negative length counts as 0. For 125 seconds the remainder 5 is padded to 05, giving 2m:05s.
  const std::int64_t seconds = std::max<std::int64_t>(0, s.playTime);
  std::string rest = std::to_string(seconds % 60);
  if (rest.size() < 2) rest.insert(0, "0");
  return "<b>" + FormatText(Localize("Tournament.Match.Game"), {std::to_string(index + 1)}) + "</b> <size=24>(" + (clock ? clock(s.playDate) : std::string()) + " | " +
         std::to_string(seconds / 60) + "m:" + rest + "s)</size>";
}

std::string ReplayStatus(int replayStatus) {
  switch (replayStatus) {
    case 1: return Localize("Tournament.Replay.Processing");
    case 2: return "";
    case 3: return Localize("Tournament.Replay.Expired");
    default: return Localize("Tournament.ReplayNotAvailable");
  }
}

ReplayButtons ReplayButtonsOf(const tournaments::GameSession& s) {
  // Only status 2 offers a button, and replayLoaded picks which of the two, so they are never both
  // on.
  const bool ready = s.replayStatus == 2;
  return {ready && !s.replayLoaded, ready && s.replayLoaded};
}

}  // namespace tournament_rules
