/*
 * Checks the terms a challenge is accepted on, then the presence marks and the countdown of a sent
 * challenge. The refusal tests are tables of cases: each starts from an honest claim and its
 * table, changes something in one of them and compares the answer of Refusal, which must also have
 * a Kiswahili wording. The countdown test drives the shared timers through a fake frame loop, so
 * its steps depend on each other and on the game time already spent.
 */
#include "client/friends/challenge_rules.h"

#include <gtest/gtest.h>

#include <vector>

#include "client/chat/vkr_main_chat.h"
#include "client/friends/challenge_sender.h"
#include "client/friends/presence.h"
#include "client/lobby/goal_rules.h"
#include "client/services/localized_text.h"
#include "platform/engine/test_support.h"

namespace {

CardInfo Table() {
  CardInfo t;
  t._id = "pwf-nairobi";
  t.betType = "pwf";
  t.entryFee = 20;
  t.numberOfGoalsToWin = 3;
  t.maxChallenge = 4;
  t.status = "active";
  return t;
}

// The rules come from TableRules itself, so the unchanged claim fits its table by construction and
// a refusal in a case can only stem from that case's change.
ChallengeContent Honest() {
  ChallengeContent c;
  c.game = "pwf-nairobi";
  c.amount = "20";
  c.gameConfig = challenge_rules::TableRules(Table());
  return c;
}

// A change to an honest challenge or to its table, and what the accepting side then says.
struct RefusalCase {
  const char* what;
  // Receives both the claim and the table, so a case can falsify either side. A plain function
  // pointer is enough because the lambdas in the tables capture nothing.
  void (*change)(ChallengeContent&, CardInfo&);
  std::optional<std::string> refusal;
};

// Takes the two builders instead of finished values: every case gets a fresh claim and table, and
// no change carries over into the next one.
void ExpectRefusals(const std::vector<RefusalCase>& cases, ChallengeContent (*honest)(), CardInfo (*table)()) {
  for (const RefusalCase& c : cases) {
    ChallengeContent claimed = honest();
    CardInfo on = table();
    c.change(claimed, on);
    EXPECT_EQ(challenge_rules::Refusal(claimed, on), c.refusal) << c.what;
    // The refusal goes to the challenger in these words; both phones read it in their own language.
    if (c.refusal) {
      // The language belongs to the shared text package, so it is set back to "en" after the
      // check. A failed ASSERT leaves this helper at once, and the cases after it are not run.
      ASSERT_TRUE(localized_text::Package().SetLanguage("sw"));
      // Text that comes back unchanged means that no translation was found for it.
      EXPECT_NE(VKR_MainChat::ShownRefusal(*c.refusal), *c.refusal) << c.what << ": no Kiswahili for the refusal";
      localized_text::Package().SetLanguage("en");
    }
  }
}

TEST(ChallengeRules, AChallengeIsPlayedOnlyOnTheTermsOfItsTable) {
  const std::vector<RefusalCase> cases = {
      {"the table's own terms", [](ChallengeContent&, CardInfo&) {}, std::nullopt},
      {"another table's id", [](ChallengeContent& c, CardInfo&) { c.game = "pwf-open"; }, "No such table"},
      {"a lower fee", [](ChallengeContent& c, CardInfo&) { c.amount = "0"; }, "The offer does not match its table"},
      {"a higher fee", [](ChallengeContent& c, CardInfo&) { c.amount = "2000"; }, "The offer does not match its table"},
      {"fewer goals", [](ChallengeContent& c, CardInfo&) { c.gameConfig.goalToWin = 1; }, "The offer does not match its table"},
      {"another gameplay", [](ChallengeContent& c, CardInfo&) { c.gameConfig.Gameplay = 3; }, "The offer does not match its table"},
      {"a clock", [](ChallengeContent& c, CardInfo&) { c.gameConfig.MatchTimerDuration = Fixed::FromInt(60); },
       "The offer does not match its table"},
      {"a one-on-one table", [](ChallengeContent&, CardInfo& t) { t.betType = "1vs1"; }, "Not a play-with-friends table"},
      {"a closed table", [](ChallengeContent&, CardInfo& t) { t.status = "closed"; }, "Table is closed"},
      {"an empty answer", [](ChallengeContent&, CardInfo& t) { t._id.clear(); }, "No such table"},
  };
  ExpectRefusals(cases, Honest, Table);
}

CardInfo League() {
  CardInfo t;
  t._id = "pwfleague-nairobi";
  t.betType = "pwfLeague";
  t.entryFee = 0;
  t.gamePlay = "GoalToWin";
  t.numberOfGoalsToWin = 3;
  t.maxChallenge = 2;
  t.status = "active";
  return t;
}

ChallengeContent HonestLeague() {
  ChallengeContent c;
  c.game = "pwfleague-nairobi";
  c.currency = "KES";
  // The form TableAmount gives for a league: "0" followed by the claim's own currency.
  c.amount = "0KES";
  c.matchType = MatchType::pwfLeague;
  c.gameConfig = challenge_rules::TableRules(League());
  return c;
}

TEST(ChallengeRules, AMembersLeagueChallengeIsPlayedOnlyOnTheLeaguesTerms) {
  // Where the table is changed, the claim was already built from the unchanged League(). In the
  // gameplay case it therefore still carries the rules of "GoalToWin" while the table now asks for
  // "RegularTime". The friends' rules have the right three goals, but a clock of 0 and 0 against
  // the league's 20 and 10 seconds.
  const std::vector<RefusalCase> cases = {
      {"the league's own terms", [](ChallengeContent&, CardInfo&) {}, std::nullopt},
      {"a stake on a league game", [](ChallengeContent& c, CardInfo&) { c.amount = "50"; }, "The offer does not match its table"},
      {"a friends' table's goals without the clock",
       [](ChallengeContent& c, CardInfo& t) { c.gameConfig = GoalRules(t._id, 3, 0, 0); }, "The offer does not match its table"},
      {"another gameplay than the league's", [](ChallengeContent&, CardInfo& t) { t.gamePlay = "RegularTime"; },
       "The offer does not match its table"},
      {"another league", [](ChallengeContent& c, CardInfo&) { c.game = "pwfleague-mombasa"; }, "No such table"},
      {"a season that ended", [](ChallengeContent&, CardInfo& t) { t.status = "ended"; }, "Table is closed"},
  };
  ExpectRefusals(cases, HonestLeague, League);
  // The league's game is played as a league game, on the league's clock.
  ChallengeContent claimed = HonestLeague();
  // A wrong match type is not a reason for refusal; OnTable replaces it with the one that follows
  // from the table's bet type.
  claimed.matchType = MatchType::pwf;
  const ChallengeContent played = challenge_rules::OnTable(claimed, League());
  EXPECT_EQ(played.matchType, MatchType::pwfLeague);
  EXPECT_EQ(played.amount, "0KES");
  EXPECT_EQ(played.maxChallenge, 2);
  EXPECT_EQ(played.gameConfig.MatchTimerDuration, Fixed::FromInt(challenge_rules::kLeagueTimerSeconds));
}

TEST(ChallengeRules, ThePlayedContentTakesTheTablesFeeRulesAndLimit) {
  ChallengeContent claimed = Honest();
  // Neither the limit nor the match type is looked at by Refusal, so this test makes sure that the
  // claimed 99 and tournament give way to the table's 4 and pwf.
  claimed.maxChallenge = 99;
  claimed.matchType = MatchType::tournament;
  const ChallengeContent played = challenge_rules::OnTable(claimed, Table());
  EXPECT_EQ(played.amount, "20");
  EXPECT_EQ(played.maxChallenge, 4);
  EXPECT_EQ(played.matchType, MatchType::pwf);
  EXPECT_EQ(played.gameConfig.goalToWin, 3);
  // The id is optional; value_or turns a missing one into an ordinary mismatch with the expected
  // text.
  EXPECT_EQ(played.gameConfig.gameID.value_or(""), "pwf-nairobi");
}

TEST(ChallengeRules, OnlyAnAnswerWithoutTicketOrFreeEntryBuys) {
  struct Case {
    int remaining, freeBets;
    challenge_rules::Step step;
  };
  // Either count alone is enough to start. The row with -3 pins down that a negative remainder
  // counts as no ticket, the same as 0.
  for (const Case& c : {Case{1, 0, challenge_rules::Step::Start}, Case{0, 1, challenge_rules::Step::Start},
                        Case{0, 0, challenge_rules::Step::Buy}, Case{-3, 0, challenge_rules::Step::Buy}}) {
    MatchInfo answer;
    answer.remaining = c.remaining;
    answer.freeBets = c.freeBets;
    EXPECT_EQ(challenge_rules::AfterAvailability(answer), c.step) << c.remaining << " " << c.freeBets;
  }
}

TEST(Presence, TheMarkAndTheChallengeButtonFollowPresenceAndTheChat) {
  struct Case {
    bool online, inRoom, chat;
    engine::ui::Color mark;
    bool challenge;
  };
  const engine::ui::Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, yellow{1, 0.92156863f, 0.015686275f, 1};
  // The rows vary one condition at a time around the second, the only one that allows a challenge:
  // offline, chat not connected, and already in a room each switch the button off. The chat has no
  // influence on the mark, which is green in both rows that differ only in it.
  for (const Case& c : {Case{false, false, true, red, false}, Case{true, false, true, green, true},
                        Case{true, false, false, green, false}, Case{true, true, true, yellow, false}}) {
    EXPECT_EQ(presence::Mark(c.online, c.inRoom), c.mark) << c.online << c.inRoom;
    EXPECT_EQ(presence::CanChallenge(c.online, c.inRoom, c.chat), c.challenge) << c.online << c.inRoom << c.chat;
  }
  // The count takes the place of "#1" wherever the translated line has it, at the start or at the
  // end.
  EXPECT_EQ(presence::OnlineLine("#1 online", 0), "0 online");
  EXPECT_EQ(presence::OnlineLine("Online: #1", 12), "Online: 12");
}

TEST(ChallengeSender, ThePendingChallengeCountsDownWholeSecondsForAMinuteOfGameTime) {
  // Timers and the pending challenge are static state shared with other tests, so both are cleared
  // before the first step and again at the end.
  VKR_Timer::Reset();
  engine::FakeLoop loop;
  ChallengeSender::Clear();
  EXPECT_FALSE(ChallengeSender::Pending());
  ChallengeSender::Sent();
  EXPECT_EQ(ChallengeSender::PendingText(), "60 sec");
  loop.Frame(0.5);
  // 59.5 seconds are left, and the fraction is cut off instead of rounded.
  EXPECT_EQ(ChallengeSender::PendingText(), "59 sec");
  // A scene load leaves it pending; a paused game stops it.
  loop.runtime.RegisterScene("Other", 1, {});
  loop.runtime.LoadScene(1);
  loop.Frame(0);
  loop.runtime.SetTimeScale(0);
  // Forty frames of half a second would use up twenty seconds if the pause did not hold the timer.
  for (int i = 0; i < 40; ++i) loop.Frame(0.5);
  EXPECT_EQ(ChallengeSender::PendingText(), "59 sec");
  loop.runtime.SetTimeScale(1);
  while (engine::Time::GameTime() < 59.75) loop.Frame(0.25);
  // At 59.75 seconds of game time a quarter of a second is left; the two frames that follow go
  // past the sixtieth second.
  EXPECT_TRUE(ChallengeSender::Pending());
  for (int i = 0; i < 2; ++i) loop.Frame(0.25);
  EXPECT_FALSE(ChallengeSender::Pending()) << "over after sixty seconds";
  EXPECT_EQ(ChallengeSender::PendingText(), "0 sec");
  ChallengeSender::Sent();
  ChallengeSender::Clear();
  EXPECT_FALSE(ChallengeSender::Pending()) << "an answer ends it at once";
  VKR_Timer::Reset();
}

}  // namespace
