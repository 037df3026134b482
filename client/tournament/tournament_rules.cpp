/*
 * Turns tournament and match records into what the screens show (texts, button states, bracket
 * places, page counts) and into the settings a match starts with. The functions keep nothing
 * between calls; they read the records they are given and take their wording from Localize and
 * FormatText. BuildMatchStart is the one that checks its input: it reads the tournament's custom
 * properties and reports a bad one through the result's error text.
 */
#include "client/tournament/tournament_rules.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <ctime>

#include "client/services/localized_text.h"
#include "client/services/text_format.h"

namespace tournament_rules {

namespace {

using tournaments::InviteStatus;
using tournaments::MatchStatus;
using tournaments::TournamentStatus;

// The light green and red the tournament rows use: read on the hub's dark green.
constexpr const char* kSuccessColor = "7CFC9A";
constexpr const char* kFailColor = "FF9090";

// The text goes between the tags unescaped; the callers here pass localized texts, not what a
// player typed.
std::string Colored(const char* color, const std::string& text) { return "<color=#" + std::string(color) + ">" + text + "</color>"; }

// Whole units from minor units ("50", "12.50").
std::string Units(std::int64_t minor) {
  const std::int64_t whole = minor / 100, cents = std::abs(minor % 100);
  if (cents == 0) return std::to_string(whole);
  // Cents below ten need the extra zero: 1205 gives 12 and 5 and must read "12.05", not "12.5".
  return std::to_string(whole) + "." + (cents < 10 ? "0" : "") + std::to_string(cents);
}

std::string Lower(std::string s) {
  // The cast matters because tolower is undefined for negative values, which bytes above 127 have
  // where char is signed.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A property that is present but empty counts as missing, so callers need one test only.
std::optional<std::string> Property(const tournaments::Tournament& t, const std::string& key) {
  const auto it = t.customProperties.find(key);
  if (it == t.customProperties.end() || it->second.empty()) return std::nullopt;
  return it->second;
}

// A whole number from lo to hi, or nothing.
std::optional<std::int64_t> Whole(const std::string& text, std::int64_t lo, std::int64_t hi) {
  std::int64_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The end must be reached, so "90s" is refused although it starts with a number. With limits 0
  // and 3600, "90" gives 90 and "4000" gives nothing.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return std::nullopt;
  return v;
}

std::optional<Gameplay> ModeNamed(const std::string& name) {
  // Case does not matter: "GoalToWin" and "goaltowin" name the same mode.
  const std::string n = Lower(name);
  const std::pair<const char*, Gameplay> modes[] = {{"none", Gameplay::None}, {"goaltowin", Gameplay::GoalToWin}, {"regulartime", Gameplay::RegularTime},
                                                    {"penalty", Gameplay::Penalty}, {"knockout", Gameplay::Knockout}};
  for (const auto& [text, mode] : modes)
    if (n == text) return mode;
  return std::nullopt;
}

std::string DateText(std::int64_t unix) {
  const std::time_t t = static_cast<std::time_t>(unix);
  std::tm utc{};
  // The date is in UTC, so it does not depend on the phone's time zone. gmtime_r fills the
  // caller's own struct instead of a shared one.
  gmtime_r(&t, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
  return text;
}

}  // namespace

// Swaps angle brackets for look-alikes so that a name from outside cannot open a rich text tag.
// Going byte by byte does not damage UTF-8, since those two characters never occur inside a longer
// sequence.
std::string EscapeRichText(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '<') out += "\xE2\x80\xB9";       // ‹
    else if (c == '>') out += "\xE2\x80\xBA";  // ›
    else out += c;
  }
  return out;
}

SignUpButton SignUpButtonFor(const tournaments::Tournament& t) {
  if (t.status == TournamentStatus::NotStarted) return {true, false};
  if (t.status != TournamentStatus::InvitationOpen) return {false, false};
  if (t.Confirmed()) return {false, false};
  const bool retryable = t.invite && (*t.invite == InviteStatus::Invited || *t.invite == InviteStatus::SignUpFailed);
  // Invitation-only tournaments stop here: having no invite, or a declined one, gives {true,
  // false}, while in an open tournament both give {true, true}.
  if (t.invitationOnly) return {true, retryable};
  // A player who signed out (declined) may sign up again in an open tournament.
  return {true, !t.invite || retryable || *t.invite == InviteStatus::Declined};
}

std::string EntryFeeText(const tournaments::Tournament& t) {
  if (t.entryFee.empty()) return Localize("Tournament.EntryFeeFree");
  const auto icon = Property(t, "currencyIcon");
  const std::string iconText = icon ? "<sprite name=\"" + EscapeRichText(Lower(*icon)) + "\">" : "Null";
  std::string fees;
  // Several fees are joined with a bar, each with the icon behind it; amounts of 500 and 1250 show
  // as 5 and 12.50.
  for (std::size_t i = 0; i < t.entryFee.size(); ++i) fees += (i ? "|" : "") + Units(t.entryFee[i].amount) + " " + iconText;
  return FormatText(Localize("Tournament.EntryFee"), {fees});
}

std::string RegistrationStatusText(const tournaments::Tournament& t) {
  switch (t.status) {
    case TournamentStatus::NotStarted: return Localize("Tournament.Registration.NotYetOpen");
    case TournamentStatus::InvitationOpen: return Localize("Tournament.Registration.Open");
    // Any status other than the two above reads as closed, including one added later.
    default: return Localize("Tournament.Registration.Closed");
  }
}

std::string PlayerStatusText(const tournaments::Tournament& t) {
  // This must come first, because the switch below reads the invite.
  if (!t.invite) return Localize(t.invitationOnly ? "Tournament.Status.NotInvited" : "Tournament.Status.NotSignedUp");
  switch (*t.invite) {
    case InviteStatus::Invited: return Localize("Tournament.Status.NotSignedUp");
    case InviteStatus::Confirmed: return Colored(kSuccessColor, Localize("Tournament.Status.SignedUp"));
    case InviteStatus::Declined: return Colored(kFailColor, Localize("Tournament.Status.SignedOut"));
    case InviteStatus::PartyNotFull: return Colored(kFailColor, Localize("Tournament.Status.PartyNotFull"));
    case InviteStatus::SignUpFailed:
    case InviteStatus::SignOutFailed: return Colored(kFailColor, Localize("Tournament.Status.Failed"));
    case InviteStatus::KickedOutByAdmin: return Colored(kFailColor, Localize("Tournament.Status.RemovedByAdmin"));
    case InviteStatus::ProcessingSignUp:
    case InviteStatus::ProcessingSignOut: return Localize("Tournament.Status.Processing");
    default: return "-";
  }
}

// Shows the UTC time. tm_mon counts from 0, so a date in January asks for "Tournament.Month.1".
std::string StartTimeText(std::int64_t unix) {
  const std::time_t t = static_cast<std::time_t>(unix);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char day[8], time[8];
  std::strftime(day, sizeof day, "%d", &utc);
  std::strftime(time, sizeof time, "%H:%M", &utc);
  // strftime's month names are the C locale's English whatever the player's language.
  return "<b>" + std::string(day) + ". " + Localize("Tournament.Month." + std::to_string(utc.tm_mon + 1)) + "</b> " + time;
}

std::string PartyWarning(const tournaments::Tournament& t) {
  if (!t.Confirmed() || t.partySize <= 1) return "";
  // A party that is not there yet counts as 0 users, so a confirmed player in a tournament for
  // teams of 3 is told 0 of 3.
  const int users = t.party ? static_cast<int>(t.party->users.size()) : 0;
  if (users == t.partySize) return "";
  return FormatText(Localize("Tournament.PartyNotFilled"), {std::to_string(users), std::to_string(t.partySize)});
}

std::string MatchTitle(const tournaments::Match& m) {
  return FormatText(Localize("Tournament.MatchSeries"), {std::to_string(m.phase), std::to_string(m.round), std::to_string(m.maxGames)});
}

std::string MatchDetailTitle(const tournaments::Match& m) {
  const std::string bo = "BO" + std::to_string(m.maxGames) + " | ";
  if (m.Finished()) return bo + Localize("Tournament.Match.Finished");
  // curGame starts at 0, so 0 alone does not tell a match that has not begun from one in its first
  // game; the status decides. With maxGames 3 and the first game in progress, the title is "BO3 |
  // " and game 1.
  if (m.curGame == 0 && m.status != MatchStatus::GameInProgress && m.status != MatchStatus::GameReady) return bo + Localize("Tournament.Match.NotStarted");
  return bo + FormatText(Localize("Tournament.Match.Game"), {std::to_string(m.curGame + 1)});
}

bool JoinShown(const tournaments::Tournament* t, const tournaments::Match& m) {
  // The pointer is tested first, so a null tournament simply gives false.
  return t && t->activeMatch && t->activeMatch->id == m.id && !m.Finished();
}

int BracketSlots(int round, int rounds) {
  // Each round back from the last doubles the slots: of 4 rounds, round 4 has 1 and round 1 has 8.
  // The clamp keeps the shift valid when round is greater than rounds or the distance is very
  // large.
  const int depth = std::clamp(rounds - round, 0, 20);
  return 1 << depth;
}

std::string BracketRoundLabel(int round, int rounds) {
  // Counted from the end, so the names fit a bracket of any length: of 5 rounds, round 5 is the
  // final and round 3 the quarterfinals, while round 2 goes by its number.
  switch (rounds - round) {
    case 0: return Localize("Tournament.Stage.Final");
    case 1: return Localize("Tournament.Stage.Semifinals");
    case 2: return Localize("Tournament.Stage.Quaterfinals");
    default: return FormatText(Localize("Tournament.Stage.Round"), {std::to_string(round)});
  }
}

bool InWinnersBracket(int matchNumber, int round, int rounds) {
  // The limit halves every second round: of 4 rounds, round 1 has depth 2 and takes matches 1 and
  // 2, and round 3 has depth 1 and takes match 1. The added 1 matters at depth 0, where it keeps
  // the limit at 1 instead of 0.
  const int depth = std::clamp((rounds - round + 1) / 2, 0, 20);
  return matchNumber <= ((1 << depth) + 1) / 2;
}

// The gap grows as 0, 1, 3, 7 rows from column to column; with rows of 40 that is 0, 40, 120, 280.
int BracketSpacing(int column, int rowHeight) { return ((1 << std::clamp(column, 0, 20)) - 1) * rowHeight; }

int KnockoutLine(int nextPhaseTeams, int groupCount) {
  if (nextPhaseTeams <= 0 || groupCount <= 0) return 0;
  // Whole division: 8 teams from 4 groups give 2 per group, and 10 from 4 also give 2. The test
  // above keeps a group count of 0 from being divided by.
  return nextPhaseTeams / groupCount;
}

std::string KnockoutLineText(int teamsOn, bool parties) {
  return FormatText(Localize(parties ? "Tournament.KnockoutTeams" : "Tournament.KnockoutPlayers"), {std::to_string(teamsOn)});
}

// The offset is in seconds, so it is added before scaling. Unix time 0 gives
// 621'355'968'000'000'000, which fits in 64 bits.
std::int64_t TicksOf(std::int64_t unixSeconds) { return (unixSeconds + 62'135'596'800LL) * 10'000'000LL; }

MatchStart BuildMatchStart(const tournaments::Tournament& t, const tournaments::Match& m, const std::string& userCurrency,
                           const tournaments::GameSession* session, const std::string& gameId) {
  MatchStart s;
  if (!gameId.empty()) s.config.gameID = gameId;
  // A session's own room wins. Otherwise the name is built from the shared key and the game
  // number, so the same match and game lead to the same room: key "abc" and game 0 give "abc_0".
  s.room = session && !session->room.empty() ? session->room : m.sharedKey + "_" + std::to_string(m.curGame);
  s.deadlineUnix = m.nextGameFinish - kDeadlineMarginSeconds;
  const std::string icon = Property(t, "currencyIcon") ? Lower(*Property(t, "currencyIcon")) : "???";
  std::int64_t roundStart = m.startsAt, roundFinish = m.deadline;
  // Entries are appended, never replaced: a custom property named like one of the fixed keys
  // becomes a second entry behind it.
  const auto add = [&](std::string key, std::string value) { s.data.push_back({std::move(key), std::move(value)}); };
  add("tournamentId", std::to_string(t.id));
  add("phaseId", std::to_string(t.currentPhaseId));
  // Without a session the id is made from the match and game: match 12, game 1 gives 1201. Ids of
  // different matches stay apart while curGame is below 100.
  add("gameSessionId", std::to_string(session ? session->id : m.id * 100 + m.curGame));
  add("matchId", std::to_string(m.id));
  add("groupId", std::to_string(m.group));
  add("round", std::to_string(m.round));
  add("duration", std::to_string(roundFinish - roundStart));
  add("endTime", DateText(m.nextGameFinish));
  add("currencies", userCurrency);
  const auto chill = t.customRequirements.find("chillZone");
  add("chillZone", chill == t.customRequirements.end() ? "" : chill->second);
  add("deadline", std::to_string(TicksOf(s.deadlineUnix)));
  for (const tournaments::PrizeTier& tier : t.prizes)
    for (const tournaments::Money& item : tier.items) add("prize" + std::to_string(tier.fromPlace), Units(item.amount));
  (void)icon;
  bool hasMode = false;
  for (const auto& [key, value] : t.customProperties) {
    // The raw value goes into the data before it is checked, also for keys that set the config
    // below.
    add(key, value);
    if (key == "mode") {
      const auto mode = ModeNamed(value);
      if (!mode) {
        s.error = "the mode \"" + value + "\" is not a game mode";
        // A wrong mode notes the error and goes on with the other properties, while a wrong number
        // below ends the build at once.
        continue;
      }
      hasMode = true;
      s.config.Gameplay = static_cast<uint8_t>(*mode);
    } else if (key == "matchTime" || key == "matchExtraTime") {
      const auto seconds = Whole(value, 0, 3600);
      if (!seconds) {
        s.error = key + " \"" + value + "\" is not a whole number of seconds from 0 to 3600";
        return s;
      }
      (key == "matchTime" ? s.config.MatchTimerDuration : s.config.MatchExtraTimeDuration) = Fixed::FromInt(*seconds);
    } else if (key == "goal") {
      // The limit is what uint8_t holds; 256 would become 0 in the cast.
      const auto goals = Whole(value, 0, 255);
      if (!goals) {
        s.error = "goal \"" + value + "\" is not a whole number from 0 to 255";
        return s;
      }
      s.config.goalToWin = static_cast<uint8_t>(*goals);
    } else if (key == "stadium") {
      s.stadium = value;
    }
  }
  // Written only when no error is there yet, so the message about an unknown mode is not replaced
  // by this general one.
  if (!hasMode && s.error.empty()) s.error = "game mode property is not setup, use default one";
  // The shared key is required even when the session brought its own room. It is tested here
  // directly because its error text is set only on the next line.
  s.valid = hasMode && s.error.empty() && !m.sharedKey.empty();
  if (m.sharedKey.empty() && s.error.empty()) s.error = "the match's room is not known";
  return s;
}

int PageCount(int total, int per) {
  if (total <= 0 || per <= 0) return 0;
  // Rounds up so that a part-filled last page counts: 21 items at 10 a page give 30 / 10 = 3, and
  // 20 give 29 / 10 = 2.
  return (total + per - 1) / per;
}

SeasonLines SeasonStatLines(const tournaments::SeasonProfile& p) {
  SeasonLines l;
  l.played = FormatText(Localize("Tournament.Season.Played"), {std::to_string(p.tournamentsPlayed)});
  l.won = FormatText(Localize("Tournament.Season.Won"), {std::to_string(p.tournamentsWon)});
  // The first kind of game only, as the backend counts them per kind.
  l.games = FormatText(Localize("Tournament.Season.Games"), {std::to_string(p.sessionCounts.empty() ? 0 : p.sessionCounts.front().total)});
  return l;
}

std::string SeasonItemTitle(int itemType) {
  switch (itemType) {
    case 1: return Localize("Tournament.Season.Currency");
    case 2: return Localize("Tournament.Season.Item");
    case 10: return Localize("Tournament.Season.ExternalCurrency");
    case 11: return Localize("Tournament.Season.ExternalItem");
    default: return Localize("Tournament.Season.UnknownType");
  }
}

std::string SeasonItemAmount(const tournaments::SeasonPrize& item) {
  // Types 1 and 10, the two titled as currencies, are in minor units; the others are plain counts.
  // An amount of 250 shows as "2.50" for type 1 and as "250" for type 2.
  if (item.itemType != 1 && item.itemType != 10) return std::to_string(item.amount);
  return Units(item.amount) + (item.externalId.empty() ? "" : " " + EscapeRichText(item.externalId));
}

}  // namespace tournament_rules
