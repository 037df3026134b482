// The service's state in one JSON file of its data folder, written whole to a
// temporary file and renamed over the old one, so that a stop never leaves half a file.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/log/log.h"
#include "servers/tournaments/tournament_book.h"

namespace tournamentsrv {

// Carries the book's state to disk and back, and turns a JSON description of a new tournament into
// a checked Definition. The macros tie the struct fields to JSON keys of the same name; a key
// missing on reading leaves the field at its default, and a field not listed, such as a match's
// atHub or sessionGame, does not survive a restart. Save writes the tournaments with the id
// counters, and Load reads them back, then rebuilds the match index and the open rooms, which are
// derived and not stored. ReadDefinition touches no book state and reports bad input by throwing
// std::invalid_argument.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(PhaseRule, type, maxTeams, maxLosses, rounds, bestOf, groupCount, roundSeconds)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(PrizeTier, fromPlace, toPlace, amount)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Definition, key, name, description, image, invitationOpensAt, startsAt, maxTeams,
                                                partySize, invitationOnly, entryFee, currency, prizes, properties, requirements, phases)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Member, playerId, nick)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Team, id, members, code, seed)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Entry, playerId, nick, status, teamId, signUps, feeHeld)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(PartyInvite, id, from, to, teamId, fromNick, dismissed)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(GameRecord, room, winnerSide, goals, players, reason, playedAt, playSeconds, replayKept)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Match, id, phase, round, group, number, teams, wins, gameCount, bestOf, status,
                                                winnerSide, sharedKey, bracket, endReason, startsAt, deadline, games)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Phase, id, rule, teams, groupOf, round, finished, ranking)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Tournament, id, def, status, entries, teams, invites, phases, currentPhase, matches,
                                                placing, prizesPaid, nextTeamId)

void Book::Save() {
  // Without a state file the book lives in memory only, and Save and Load both do nothing.
  if (options_.stateFile.empty()) return;
  const Json j{{"tournaments", tournaments_}, {"nextTournamentId", nextTournamentId_}, {"nextMatchId", nextMatchId_},
               {"nextInviteId", nextInviteId_}};
  const std::string temp = options_.stateFile + ".new";
  {
    // The block around the stream closes the file before the rename below moves it into place.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << j.dump();
    // Output is buffered, so a write error may show only at the flush; returning here leaves the
    // previous state file as it was.
    if (!out.flush()) {
      dflog::Error("tournaments: the state could not be written to " + temp);
      return;
    }
  }
  if (std::rename(temp.c_str(), options_.stateFile.c_str()) != 0) dflog::Error("tournaments: the state could not replace " + options_.stateFile);
}

void Book::Load() {
  if (options_.stateFile.empty()) return;
  std::ifstream in(options_.stateFile, std::ios::binary);
  // A file that cannot be opened, as on a first start, leaves the book as constructed.
  if (!in) return;
  std::stringstream text;
  text << in.rdbuf();
  // The last argument turns parse exceptions off: broken text gives a discarded value, which is
  // not an object, so bad syntax and a wrong root type take the same branch below.
  const Json j = Json::parse(text.str(), nullptr, false);
  if (!j.is_object()) {
    // Kept beside, never overwritten: a person can look at what could not be read.
    std::rename(options_.stateFile.c_str(), (options_.stateFile + ".unreadable").c_str());
    dflog::Error("tournaments: " + options_.stateFile + " could not be read; set aside as .unreadable");
    return;
  }
  try {
    // The empty default serves only a missing key; a key that is present with the wrong shape
    // throws and lands in the handler.
    tournaments_ = j.value("tournaments", std::vector<Tournament>{});
  } catch (const Json::exception& e) {
    std::rename(options_.stateFile.c_str(), (options_.stateFile + ".unreadable").c_str());
    dflog::Error(std::string("tournaments: the state does not fit (") + e.what() + "); set aside as .unreadable");
    tournaments_.clear();
    return;
  }
  nextTournamentId_ = j.value("nextTournamentId", std::int64_t{1});
  nextMatchId_ = j.value("nextMatchId", std::int64_t{1});
  nextInviteId_ = j.value("nextInviteId", std::int64_t{1});
  // Finished matches stay in the index so that they can still be looked up by id, but only
  // unfinished ones get a room again.
  for (const Tournament& t : tournaments_)
    for (const Match& m : t.matches) {
      tournamentOfMatch_[m.id] = t.id;
      if (!m.Finished()) OpenRoom(m);
    }
}

namespace {

// The absolute time wins over the relative one, and a value that is not an integer is passed over
// as if absent. With now 1000 and only a relative 600, the result is 1600.
std::int64_t When(const Json& j, const char* absolute, const char* relative, std::int64_t now, std::int64_t fallback) {
  if (j.contains(absolute) && j[absolute].is_number_integer()) return j[absolute].get<std::int64_t>();
  if (j.contains(relative) && j[relative].is_number_integer()) return now + j[relative].get<std::int64_t>();
  return fallback;
}

void Check(bool ok, const std::string& what) {
  if (!ok) throw std::invalid_argument(what);
}

}  // namespace

// Types are read first and ranges checked after, and both kinds of failure leave as
// std::invalid_argument, so a caller has one exception to turn into a message.
Definition ReadDefinition(const Json& j, std::int64_t now) {
  Check(j.is_object(), "a tournament is a JSON object");
  Definition d;
  try {
    d.key = j.value("key", std::string());
    d.name = j.value("name", std::string());
    d.description = j.value("description", std::string());
    d.image = j.value("image", std::string());
    d.maxTeams = j.value("maxTeams", 64);
    d.partySize = j.value("partySize", 1);
    d.invitationOnly = j.value("invitationOnly", false);
    d.entryFee = j.value("entryFee", std::int64_t{0});
    d.currency = j.value("currency", std::string("KES"));
    d.properties = j.value("customProperties", std::map<std::string, std::string>{});
    d.requirements = j.value("customRequirements", std::map<std::string, std::string>{});
    d.prizes = j.value("prizes", std::vector<PrizeTier>{});
    d.phases = j.value("phases", std::vector<PhaseRule>{});
  } catch (const Json::exception& e) {
    throw std::invalid_argument(std::string("a field has the wrong type: ") + e.what());
  }
  // Both times have defaults, so the order check below can fail on one given value: invitations
  // opening in 7200 seconds with no start given put the start at now + 3600, before the opening.
  d.invitationOpensAt = When(j, "invitationOpensAt", "invitationOpensInSeconds", now, now);
  d.startsAt = When(j, "startsAt", "startsInSeconds", now, now + 3600);
  Check(!d.name.empty() && d.name.size() <= 80, "a tournament needs a name of at most 80 characters");
  Check(d.image.empty() || IsImageName(d.image), "image is the file name of a PNG picture (letters, digits, '-', '_', then .png)");
  Check(d.maxTeams >= 2 && d.maxTeams <= 1024, "maxTeams is from 2 to 1024");
  Check(d.partySize >= 1 && d.partySize <= 8, "partySize is from 1 to 8");
  Check(d.entryFee >= 0, "entryFee is not negative (minor units)");
  Check(d.startsAt >= d.invitationOpensAt, "the start comes after the invitations open");
  // Added before the loop, so every accepted definition has at least one phase and the default
  // rule passes the same checks.
  if (d.phases.empty()) d.phases.push_back(PhaseRule{});
  for (const PhaseRule& p : d.phases) {
    const int type = static_cast<int>(p.type);
    Check(type >= 1 && type <= 5, "a phase's type is 1 (arena) to 5 (dynamic brackets)");
    // An odd length leaves no even split of decided games: best of 3 ends 2-0 or 2-1.
    Check(p.bestOf >= 1 && p.bestOf <= 9 && p.bestOf % 2 == 1, "bestOf is an odd number from 1 to 9");
    Check(p.roundSeconds >= 60, "a round lasts at least 60 seconds");
    // Zero is allowed for maxTeams and rounds but not for groupCount and maxLosses; a maxTeams of
    // 0 sets no cap of its own.
    Check(p.groupCount >= 1 && p.maxLosses >= 1 && p.maxTeams >= 0 && p.rounds >= 0, "a phase's counts are positive");
  }
  for (PrizeTier& p : d.prizes) {
    Check(p.fromPlace >= 1 && p.amount >= 0, "a prize names places from 1 and an amount");
    // A missing or smaller end place becomes a single-place tier: from 3 to 1 is stored as 3 to 3.
    // The loop needs a non-const reference for this.
    p.toPlace = std::max(p.toPlace, p.fromPlace);
  }
  return d;
}

}  // namespace tournamentsrv
