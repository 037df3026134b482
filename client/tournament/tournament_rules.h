#pragma once
// The tournament screens' rules and texts, apart from the screens: what the
// registration panel offers, how a match's title and state read, where a bracket
// round stands, how a phase splits at its knock-out line, and what a match start
// hands the online match (its room, its settings, its data list). Every name or
// text from the backend that goes into rich text is escaped first.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/api/api_records.h"
#include "platform/tournaments/tournament_records.h"
#include "simulation/state/runtime_config.h"

namespace tournament_rules {

// "<" and ">" can open a rich-text tag: shown as the look-alike angle quotes.
std::string EscapeRichText(std::string_view text);

// The registration panel's sign-up button: hidden, or shown and clickable or not.
struct SignUpButton {
  bool shown = false;
  bool clickable = false;
};
SignUpButton SignUpButtonFor(const tournaments::Tournament& t);

// "Entry Fee: 50 KES|100 UGX" (amounts in whole units; "Free" without a fee).
std::string EntryFeeText(const tournaments::Tournament& t);
// The registration's own state: "not yet open", "open", or "closed" once invitations end, however
// the tournament itself goes on.
std::string RegistrationStatusText(const tournaments::Tournament& t);
// The player's status on the registration panel ("Signed up", "Party not full", ...).
std::string PlayerStatusText(const tournaments::Tournament& t);
// When a tournament starts, in UTC and the player's language ("<b>01. Jan</b> 15:54").
std::string StartTimeText(std::int64_t unix);
// "({0}/{1}) Your party is not filled. ..." when a confirmed player's party is short, else "".
std::string PartyWarning(const tournaments::Tournament& t);

// "Phase {0} | Round {1} | BO{2} series".
std::string MatchTitle(const tournaments::Match& m);
// "BO{N} | Not started" / "BO{N} | Game {c+1}" / "BO{N} | Finished".
std::string MatchDetailTitle(const tournaments::Match& m);
// A match's detail offers Join only on the player's own match (his tournament's active
// one) while it is not over: another's match is only looked at.
bool JoinShown(const tournaments::Tournament* t, const tournaments::Match& m);

// The stage label of bracket round r of R ("Final |", "Semifinals |", "Quaterfinals |", "Round r |").
std::string BracketRoundLabel(int round, int rounds);
// The slots of bracket round r of R: 2^(R-r), capped so that a bad round count cannot blow up.
int BracketSlots(int round, int rounds);
// A winners-bracket test of a double-elimination round: match m (from 1) of round r of R.
bool InWinnersBracket(int matchNumber, int round, int rounds);
// The vertical gap before the j-th column's matches ((2^j - 1) h) and between them.
int BracketSpacing(int column, int rowHeight);

// How many teams of a group go on: the next phase's teams divided by the groups (0: none).
int KnockoutLine(int nextPhaseTeams, int groupCount);
std::string KnockoutLineText(int teamsOn, bool parties);

// A tournament match start: the room, the match settings and the data list.
struct MatchStart {
  bool valid = false;
  std::string error;   // what is wrong with the tournament's settings when not valid
  std::string room;    // "{sharedKey}_{gameCount}"
  GameplayConfig config;
  std::string stadium;
  std::vector<RequestData> data;
  std::int64_t deadlineUnix = 0;  // where the deadline guard ends the match
};
inline constexpr std::int64_t kDeadlineMarginSeconds = 120;
// .NET ticks (100 ns since 0001-01-01) of a unix time.
std::int64_t TicksOf(std::int64_t unixSeconds);
// With the backend's session of the game, its id and room; without, the match's own. The
// game server's game id of the tournament (the ticket's) goes into the match's settings.
MatchStart BuildMatchStart(const tournaments::Tournament& t, const tournaments::Match& m, const std::string& userCurrency,
                           const tournaments::GameSession* session = nullptr, const std::string& gameId = "");

// The season statistics screen's lines and a season prize's title.
struct SeasonLines {
  std::string played, won, games;
};
SeasonLines SeasonStatLines(const tournaments::SeasonProfile& p);
std::string SeasonItemTitle(int itemType);
// A season prize's amount as shown: whole units of a currency ("15", "15.50"), else the count.
std::string SeasonItemAmount(const tournaments::SeasonPrize& item);

// How many pages of `per` hold `total` (the paged loads ask 0..pages-1).
int PageCount(int total, int per);

}  // namespace tournament_rules
