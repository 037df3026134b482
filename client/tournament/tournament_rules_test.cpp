// The tournament screens' tables: the sign-up button's four cases, the entry fee and
// status texts, the match titles, the bracket's labels, slots and winners-bracket test,
// the knock-out split, and the match start's room, settings and data list.
#include "client/tournament/tournament_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <regex>
#include <utility>
#include <vector>

#include "client/tournament/active_match_rules.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/engine/ui/ui_types.h"

namespace tournament_rules {
namespace {

using tournaments::InviteStatus;
using tournaments::TournamentStatus;

tournaments::Tournament WithStatus(TournamentStatus s, std::optional<InviteStatus> invite, bool invitationOnly = false) {
  tournaments::Tournament t;
  t.status = s;
  t.invite = invite;
  t.invitationOnly = invitationOnly;
  return t;
}

TEST(TournamentRules, TheSignUpButtonFollowsTheTournamentAndTheInvite) {
  struct Case {
    TournamentStatus status;
    std::optional<InviteStatus> invite;
    bool invitationOnly, shown, clickable;
  };
  // The two InvitationOpen rows without an invite differ only in invitationOnly: the flag turns a
  // live button into a dead one that is still shown. The button goes away for a confirmed player
  // and once the tournament runs.
  const Case cases[] = {
      {TournamentStatus::NotStarted, std::nullopt, false, true, false},
      {TournamentStatus::InvitationOpen, InviteStatus::Confirmed, false, false, false},
      {TournamentStatus::InvitationOpen, std::nullopt, true, true, false},
      {TournamentStatus::InvitationOpen, InviteStatus::Invited, true, true, true},
      {TournamentStatus::InvitationOpen, InviteStatus::SignUpFailed, true, true, true},
      {TournamentStatus::InvitationOpen, std::nullopt, false, true, true},
      {TournamentStatus::InvitationOpen, InviteStatus::ProcessingSignUp, false, true, false},
      {TournamentStatus::InvitationOpen, InviteStatus::Declined, false, true, true},
      {TournamentStatus::Running, std::nullopt, false, false, false},
      {TournamentStatus::Finished, InviteStatus::Confirmed, false, false, false},
  };
  for (const Case& c : cases) {
    const SignUpButton b = SignUpButtonFor(WithStatus(c.status, c.invite, c.invitationOnly));
    EXPECT_EQ(b.shown, c.shown) << static_cast<int>(c.status) << "/" << (c.invite ? static_cast<int>(*c.invite) : -9);
    EXPECT_EQ(b.clickable, c.clickable) << static_cast<int>(c.status) << "/" << (c.invite ? static_cast<int>(*c.invite) : -9);
  }
}

TEST(TournamentRules, TextsOfTheRegistrationPanel) {
  tournaments::Tournament t = WithStatus(TournamentStatus::InvitationOpen, std::nullopt);
  // Amounts are kept in hundredths: 5000 reads as 50 and 1250 below as 12.50, so the two decimals
  // appear only when the amount is not whole. Two fees are joined by a bar in their order.
  t.entryFee = {{5000, "KES"}, {10000, "UGX"}};
  EXPECT_EQ(EntryFeeText(t), "Entry Fee: 50 Null|100 Null");
  t.customProperties["currencyIcon"] = "KES";
  t.entryFee = {{1250, "KES"}};
  EXPECT_EQ(EntryFeeText(t), "Entry Fee: 12.50 <sprite name=\"kes\">");
  t.customProperties["currencyIcon"] = "<b>";
  EXPECT_EQ(EntryFeeText(t).find("<b>"), std::string::npos) << "a property cannot open a tag";
  struct Status {
    std::optional<InviteStatus> invite;
    bool invitationOnly;
    std::string text;
  };
  for (const Status& s : {Status{std::nullopt, true, "Not invited"}, Status{std::nullopt, false, "Not signed up"},
                          Status{InviteStatus::Confirmed, false, "<color=#7CFC9A>Signed up</color>"},
                          Status{InviteStatus::KickedOutByAdmin, false, "<color=#FF9090>Removed by admin</color>"},
                          Status{InviteStatus::ProcessingSignOut, false, "Processing..."}, Status{InviteStatus::Unknown, false, "-"}})
    EXPECT_EQ(PlayerStatusText(WithStatus(TournamentStatus::InvitationOpen, s.invite, s.invitationOnly)), s.text);
  // A running tournament's sign-up is over: its registration reads closed, not the tournament's state.
  for (const auto& [status, text] : std::vector<std::pair<TournamentStatus, std::string>>{
           {TournamentStatus::NotStarted, "not yet open"}, {TournamentStatus::InvitationOpen, "open"},
           {TournamentStatus::Running, "closed"}, {TournamentStatus::Finished, "closed"},
           {TournamentStatus::Cancelled, "closed"}})
    EXPECT_EQ(RegistrationStatusText(WithStatus(status, InviteStatus::Confirmed)), text);
  tournaments::Tournament party = WithStatus(TournamentStatus::InvitationOpen, InviteStatus::Confirmed);
  party.partySize = 4;
  // Two listed users against a party size of 4 give "(2/4)". With the size cut to 2 the same party
  // is full and the warning must be empty, not a "(2/2)" line.
  party.party = tournaments::Party{1, true, "", {{1, "ann", true}, {2, "bob", false}}};
  EXPECT_EQ(PartyWarning(party), "(2/4) Your party is not filled. Form a full party before tournament starts.");
  party.partySize = 2;
  EXPECT_EQ(PartyWarning(party), "");
  // The bytes are the UTF-8 forms of the single angle quotes. The literal is cut after the first
  // escape because a hex escape takes in all hex digits that follow, and the c of "color" is one.
  EXPECT_EQ(EscapeRichText("<color=red>x</color>"), "\xE2\x80\xB9" "color=red\xE2\x80\xBA" "x\xE2\x80\xB9/color\xE2\x80\xBA");
}

// The colour of the hub's ground, as its layout draws it.
engine::ui::Color HubGround() {
  std::ifstream in(engine::ui::ContentDir() / "ui" / "Tournament.json");
  const std::string layout((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto hub = layout.find("\"name\": \"TournamentHub\"");
  std::smatch m;
  const std::string rest = hub == std::string::npos ? "" : layout.substr(hub);
  // Name and colour must stand on one line of the layout, since the pattern does not cross a line
  // break. Without a match an empty colour comes back, and the contrast test checks the alpha
  // first for that case.
  if (!std::regex_search(rest, m, std::regex(R"re("name": "TBackdrop"[^\n]*"color": "(#[0-9A-Fa-f]{6})")re"))) return {};
  return *engine::ui::ParseColor(m[1].str());
}

// The contrast of two colours as screen-reading guides measure it (1 to 21).
double Contrast(const engine::ui::Color& a, const engine::ui::Color& b) {
  // Channels run from 0 to 1 and are made linear before weighing, since stored colour values do
  // not grow in step with light. Close to black the curve is a straight division by 12.92.
  const auto channel = [](float c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  const auto lum = [&](const engine::ui::Color& c) { return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b); };
  const double x = lum(a), y = lum(b);
  // Taking the larger luminance first makes the order of the arguments irrelevant. White against
  // black gives 1.05 / 0.05 = 21, and two equal colours give 1.
  return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

TEST(TournamentRules, TheRegistrationStatusReadsOnTheHubsGround) {
  const engine::ui::Color ground = HubGround();
  ASSERT_GT(ground.a, 0) << "the hub's ground is not in its layout";
  // Only statuses whose text carries a colour tag can stand here: an untagged one such as
  // "Processing..." would fail the pattern check below before any contrast is measured.
  for (const InviteStatus s : {InviteStatus::Confirmed, InviteStatus::Declined, InviteStatus::PartyNotFull, InviteStatus::SignUpFailed,
                               InviteStatus::KickedOutByAdmin}) {
    const std::string text = PlayerStatusText(WithStatus(TournamentStatus::InvitationOpen, s));
    std::smatch m;
    ASSERT_TRUE(std::regex_search(text, m, std::regex("<color=(#[0-9A-Fa-f]{6})>"))) << text;
    // 4.5 is the contrast that the WCAG AA level asks for normal-size text. A new status colour or
    // another hub ground in the layout must keep to it.
    EXPECT_GE(Contrast(*engine::ui::ParseColor(m[1].str()), ground), 4.5) << text << " is hard to read on the hub";
  }
}

TEST(TournamentRules, TheStartTimeNamesItsMonthInThePlayersLanguage) {
  struct Case {
    std::int64_t unix;
    std::string text;
  };
  // The second and third cases sit just before midnight on the 28th and 29th of February, so a
  // wrong month length shows here. The third is 59 seconds past the minute and still reads 23:59:
  // seconds are dropped, not rounded.
  for (const Case& c : {Case{0, "<b>01. Jan</b> 00:00"}, Case{1709164740, "<b>28. Feb</b> 23:59"}, Case{1709251199, "<b>29. Feb</b> 23:59"},
                        Case{1798761540, "<b>31. Dec</b> 23:59"}, Case{1801807200, "<b>05. Feb</b> 06:00"}, Case{1791201600, "<b>05. Oct</b> 12:00"}})
    EXPECT_EQ(StartTimeText(c.unix), c.text) << c.unix;
}

TEST(TournamentRules, JoinIsOfferedOnlyOnThePlayersOwnMatchUntilItIsOver) {
  tournaments::Match mine, other;
  mine.id = 7;
  other.id = 8;
  tournaments::Match over = mine;
  over.status = tournaments::MatchStatus::MatchFinished;
  tournaments::Tournament playing, watching;
  playing.activeMatch = mine;
  struct Case {
    const char* what;
    const tournaments::Tournament* t;
    const tournaments::Match* m;
    bool shown;
  };
  // The third case asks about the finished copy while the tournament's own active match, with the
  // same id, is still running. It is the given match's status that decides, not the held one's.
  for (const Case& c : {Case{"his own running match", &playing, &mine, true}, Case{"another pair's match", &playing, &other, false},
                        Case{"his match once over", &playing, &over, false}, Case{"a tournament he does not play", &watching, &mine, false},
                        Case{"a tournament not loaded", nullptr, &mine, false}})
    EXPECT_EQ(JoinShown(c.t, *c.m), c.shown) << c.what;
}

TEST(TournamentRules, ThePlayButtonWorksOnlyWhileThePlayersMatchCanBePlayed) {
  constexpr std::int64_t me = 7, now = 1'900'000'000;
  enum class Match { None, NoRoom, RunOut, Alone, OpponentHere };
  struct Case {
    TournamentStatus status;
    bool confirmed;
    Match match;
    const char* text;
    bool shown, clickable;
  };
  const Case cases[] = {
      {TournamentStatus::Finished, true, Match::None, "The tournament is over", false, false},
      {TournamentStatus::Cancelled, true, Match::None, "The tournament was cancelled", false, false},
      {TournamentStatus::InvitationOpen, false, Match::None, "Tournament has not started yet.", false, false},
      {TournamentStatus::InvitationOpen, true, Match::None, "You are all set, just wait or come back when tournament begins.", true, false},
      {TournamentStatus::Running, false, Match::None, "", false, false},
      {TournamentStatus::Running, true, Match::None, "Tournament is in progress.", true, false},
      {TournamentStatus::Running, true, Match::NoRoom, "Join your match, not being present in match lobby can lead to autolose.", true, true},
      // Inside the deadline guard's two minutes the match is being closed: joining shows that.
      {TournamentStatus::Running, true, Match::RunOut, "Join your match, not being present in match lobby can lead to autolose.", true, true},
      {TournamentStatus::Running, true, Match::Alone, "Join your match, not being present in match lobby can lead to autolose.", true, true},
      {TournamentStatus::Running, true, Match::OpponentHere, "Join your match, not being present in match lobby can lead to autolose.", true, true},
  };
  // The entries pair with the cases by index, so a row added to one array needs its partner at the
  // same place in the other. The hub status is finer than the button: the four rows with a match
  // share one text but give three different statuses.
  const HubStatus statuses[] = {HubStatus::Finished, HubStatus::Finished, HubStatus::RegistrationOpened, HubStatus::RegistrationOpened,
                                HubStatus::WaitingForTournamentToFinish, HubStatus::Started, HubStatus::ResolvingPartiallyFilledMatch,
                                HubStatus::ClosingOverdueMatch, HubStatus::MatchInProgress, HubStatus::MatchInProgress};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.text);
    tournaments::Tournament t = WithStatus(c.status, c.confirmed ? std::optional(InviteStatus::Confirmed) : std::nullopt);
    t.startsAt = now + 3600;
    t.currentPhaseId = t.phaseCount = 1;
    tournaments::Phase phase;
    phase.id = 1;
    phase.participates = c.confirmed;
    // One of three rounds played keeps the phase open for the confirmed player, which gives
    // Started in the running row without a match. The unconfirmed one does not participate and
    // waits for the tournament to finish instead.
    phase.rounds = {{1, 1}, {2, 1}, {3, 1}};
    phase.roundsPlayed = 1;
    t.phases = {phase};
    if (c.match != Match::None) {
      tournaments::Match m;
      m.room = c.match == Match::NoRoom ? "" : "key_0";
      // The guard's margin is 120 seconds: a finish at now + 119 is already inside it and counts
      // as overdue, one at now + 121 is just outside.
      m.nextGameFinish = c.match == Match::RunOut ? now + 119 : now + 121;
      tournaments::MatchUser self, other;
      self.id = me;
      self.checkedIn = true;  // his own check-in is not the opponent's
      other.id = 8;
      other.team = 1;
      other.checkedIn = c.match == Match::OpponentHere;
      m.users = {self, other};
      t.activeMatch = m;
    }
    EXPECT_EQ(HubStatusOf(t, now), statuses[i]);
    const PlayButton p = ActiveMatchFor(t, now);
    EXPECT_EQ(p.status, c.text);
    EXPECT_EQ(p.shown, c.shown);
    EXPECT_EQ(p.clickable, c.clickable);
  }
}

TEST(TournamentRules, MatchTitlesAndTheBracket) {
  tournaments::Match m;
  m.phase = 2;
  m.round = 3;
  m.maxGames = 3;
  EXPECT_EQ(MatchTitle(m), "Phase 2 | Round 3 | BO3 series");
  m.status = tournaments::MatchStatus::WaitingForOpponent;
  EXPECT_EQ(MatchDetailTitle(m), "BO3 | Not started");
  // curGame counts from 0, so 1 reads as game 2. With curGame untouched and an opponent awaited,
  // the match above reads as not started.
  m.curGame = 1;
  EXPECT_EQ(MatchDetailTitle(m), "BO3 | Game 2");
  m.status = tournaments::MatchStatus::MatchFinished;
  EXPECT_EQ(MatchDetailTitle(m), "BO3 | Finished");
  struct Round {
    int round, rounds, slots;
    std::string label;
  };
  // Slots halve towards the final: round 1 of 6 has 2^5 = 32. Round 1 of 99 would need 2^98, far
  // past an int, and is held at 2^20.
  for (const Round& r : {Round{6, 6, 1, "Final |"}, Round{5, 6, 2, "Semifinals |"}, Round{4, 6, 4, "Quaterfinals |"},
                         Round{1, 6, 32, "Round 1 |"}, Round{1, 99, 1 << 20, "Round 1 |"}}) {
    EXPECT_EQ(BracketSlots(r.round, r.rounds), r.slots) << r.round << "/" << r.rounds;
    EXPECT_EQ(BracketRoundLabel(r.round, r.rounds), r.label);
  }
  // m <= (2^((R-r+1) div 2) + 1) div 2
  EXPECT_TRUE(InWinnersBracket(1, 4, 4));
  // With r = R = 4 the exponent is 1 div 2 = 0, so the bound is (1 + 1) div 2 = 1 and match 2 is
  // out. For round 1 it is 4 div 2 = 2, giving (4 + 1) div 2 = 2: match 2 is in and match 3 out.
  EXPECT_FALSE(InWinnersBracket(2, 4, 4));
  EXPECT_TRUE(InWinnersBracket(2, 1, 4));
  EXPECT_FALSE(InWinnersBracket(3, 1, 4));
  EXPECT_EQ(BracketSpacing(0, 100), 0);
  EXPECT_EQ(BracketSpacing(3, 100), 700);
  EXPECT_EQ(KnockoutLine(8, 2), 4);
  EXPECT_EQ(KnockoutLine(8, 0), 0);
  EXPECT_EQ(KnockoutLineText(4, false), "Top 4 players move to next phase");
  EXPECT_EQ(PageCount(250, 100), 3);
  EXPECT_EQ(PageCount(100, 100), 1);
  EXPECT_EQ(PageCount(0, 100), 0);
}

tournaments::Tournament Cup() {
  tournaments::Tournament t;
  t.id = 7;
  t.currentPhaseId = 1;
  t.customProperties = {{"mode", "goaltowin"}, {"matchTime", "180"}, {"goal", "3"}, {"stadium", "Night"}, {"currencyIcon", "KES"}};
  t.customRequirements = {{"chillZone", "Default"}};
  t.prizes = {{1, 1, {{100000, "KES"}, {5000, "KES"}}}, {2, 2, {{40000, "KES"}}}};
  return t;
}

tournaments::Match Semifinal() {
  tournaments::Match m;
  m.id = 12;
  m.group = 1;
  m.round = 2;
  m.sharedKey = "abc123";
  m.curGame = 2;
  m.startsAt = 1'900'000'000;
  m.deadline = m.nextGameFinish = 1'900'000'900;
  return m;
}

TEST(TournamentRules, AMatchStartHandsTheOnlineMatchItsRoomSettingsAndDataList) {
  const MatchStart s = BuildMatchStart(Cup(), Semifinal(), "KES");
  ASSERT_TRUE(s.valid) << s.error;
  // The room joins the shared key and the zero-based game number, so the third game plays in
  // "abc123_2".
  EXPECT_EQ(s.room, "abc123_2");
  EXPECT_EQ(s.config.Gameplay, static_cast<uint8_t>(Gameplay::GoalToWin));
  // The duration is a fixed-point number with 16 fractional bits, so 180 seconds are stored as 180
  // * 65536 = 11796480.
  EXPECT_EQ(s.config.MatchTimerDuration.Raw, 180 * 65536);
  EXPECT_EQ(s.config.goalToWin, 3);
  EXPECT_EQ(s.stadium, "Night");
  EXPECT_EQ(s.deadlineUnix, 1'900'000'900 - 120);
  std::vector<std::string> keys;
  for (const RequestData& d : s.data) keys.push_back(d.key);
  // Order counts and keys may repeat: prize1 appears once for each of its two prizes. The custom
  // properties close the list in key order.
  const std::vector<std::string> expected{"tournamentId", "phaseId", "gameSessionId", "matchId", "groupId", "round", "duration",
                                          "endTime", "currencies", "chillZone", "deadline", "prize1", "prize1", "prize2",
                                          "currencyIcon", "goal", "matchTime", "mode", "stadium"};
  EXPECT_EQ(keys, expected);
  // The duration is taken to the full finish, 1900000900 - 1900000000 = 900, while the deadline
  // entry below uses the finish less the margin of 120.
  EXPECT_EQ(s.data[6].value, "900");
  // Ticks are 100 ns steps, ten million to a second; 62135596800 is the number of seconds from the
  // start of year 1 to the unix epoch.
  EXPECT_EQ(s.data[10].value, std::to_string((1'900'000'780LL + 62'135'596'800LL) * 10'000'000LL));
  EXPECT_EQ(s.data[11].value, "1000");
  EXPECT_EQ(s.data[12].value, "50");
  // The backend's session of the game names the room and the session id.
  tournaments::GameSession session;
  session.id = 4207;
  session.room = "abc123_2";
  const MatchStart withSession = BuildMatchStart(Cup(), Semifinal(), "KES", &session);
  EXPECT_EQ(withSession.room, "abc123_2");
  EXPECT_EQ(withSession.data[2].value, "4207");
  // No game id was passed, so the optional has to stay empty rather than hold an empty string.
  EXPECT_FALSE(withSession.config.gameID.has_value());
  EXPECT_EQ(BuildMatchStart(Cup(), Semifinal(), "KES", &session, "tournament-5").config.gameID, "tournament-5")
      << "the ticket's game is the match's game";
  session.room = "other_0";
  EXPECT_EQ(BuildMatchStart(Cup(), Semifinal(), "KES", &session).room, "other_0") << "the backend's room, not a guess";
  // Settings that are not whole numbers in range, or no mode, start nothing.
  struct Bad {
    std::string key, value;
  };
  for (const Bad& b : {Bad{"matchTime", "1.5"}, Bad{"matchTime", "-3"}, Bad{"goal", "256"}, Bad{"goal", "x"}, Bad{"mode", "Golf"}}) {
    // A fresh cup for each case, so only one setting is wrong at a time. Golf is a mode that is
    // set but unknown, unlike the cup below, whose mode is missing and whose error says so.
    tournaments::Tournament t = Cup();
    t.customProperties[b.key] = b.value;
    EXPECT_FALSE(BuildMatchStart(t, Semifinal(), "KES").valid) << b.key << "=" << b.value;
  }
  tournaments::Tournament noMode = Cup();
  noMode.customProperties.erase("mode");
  EXPECT_EQ(BuildMatchStart(noMode, Semifinal(), "KES").error, "game mode property is not setup, use default one");
}

}  // namespace
}  // namespace tournament_rules
