// What the client checks before asking the backend: a party code's form and an
// invitation's "name#id", and how the backend's records read when fields are
// missing or of the wrong type (defaults, never a throw).
#include "platform/tournaments/tournament_client.h"

#include <gtest/gtest.h>

namespace tournaments {
namespace {

// The tables below need no backend: both helpers judge the text alone. Each failing row is printed
// with its text, since the loops stop at no failure.
TEST(TournamentClient, PartyCodesAndNickHashesAreCheckedBeforeAnyRequest) {
  struct Code {
    const char* text;
    bool ok;
  };
  // One row passes and the others each break a rule: lower case, five characters, seven
  // characters, a space, a hyphen, nothing at all. "AB C12" and "ABC-12" are six characters long,
  // so they fail for the character and not for the length.
  for (const Code c : {Code{"ABC123", true}, Code{"abc123", false}, Code{"ABC12", false}, Code{"ABC1234", false}, Code{"AB C12", false},
                       Code{"ABC-12", false}, Code{"", false}})
    EXPECT_EQ(IsPartyCode(c.text), c.ok) << c.text;
  struct Nick {
    const char* text;
    std::optional<std::pair<std::string, std::int64_t>> parts;
  };
  // "a#b#7" gives "a#b" and 7, so the split is at the last '#' and a nick may itself hold one.
  // Both halves must be there, and the id must be a number above zero: "ann#0" and "ann#-3" give
  // nothing.
  for (const Nick& n : {Nick{"ann#12", std::make_pair(std::string("ann"), std::int64_t{12})},
                        Nick{"a#b#7", std::make_pair(std::string("a#b"), std::int64_t{7})}, Nick{"ann", std::nullopt},
                        Nick{"#12", std::nullopt}, Nick{"ann#", std::nullopt}, Nick{"ann#x1", std::nullopt},
                        Nick{"ann#-3", std::nullopt}, Nick{"ann#0", std::nullopt}})
    EXPECT_EQ(SplitNickHash(n.text), n.parts) << n.text;
}

TEST(TournamentClient, RecordsReadWhatIsThereAndDefaultTheRest) {
  const nlohmann::json j = nlohmann::json::parse(R"({"id": 4, "name": "Cup", "status": "running", "partySize": 2,
    "invite": {"status": 1}, "party": {"id": 3, "isLeader": true, "code": "ABC123", "users": [{"id": 9, "nick": "ann", "leader": true}]},
    "phases": [{"id": 1, "type": 3, "rounds": [{"id": 1}, {"id": 2}]}],
    "activeMatch": {"id": 8, "sharedKey": "k", "curGame": 2, "users": [{"id": 9, "nick": "ann", "team": 0, "checkedIn": true}]},
    "entryFee": [{"amount": 500, "currency": "KES"}], "customProperties": {"mode": "GoalToWin"}})");
  const Tournament t = ReadTournament(j);
  EXPECT_EQ(t.id, 4);
  // The status is sent as the text "running" where a number is read, so the reader falls back to
  // -1, which is Unknown. The fields after it are still read.
  EXPECT_EQ(t.status, TournamentStatus::Unknown) << "a status of the wrong type";
  EXPECT_TRUE(t.Confirmed());
  ASSERT_TRUE(t.party);
  EXPECT_EQ(t.party->users.at(0).nick, "ann");
  ASSERT_EQ(t.phases.size(), 1u);
  EXPECT_EQ(t.phases[0].type, PhaseType::RoundRobin);
  EXPECT_EQ(t.phases[0].rounds.size(), 2u);
  ASSERT_TRUE(t.activeMatch);
  EXPECT_EQ(t.activeMatch->curGame, 2);
  EXPECT_TRUE(t.activeMatch->users.at(0).checkedIn);
  EXPECT_EQ(t.entryFee.at(0).amount, 500);
  // A top-level value that is not an object gives a default record, here for an array and for a
  // bare string.
  EXPECT_EQ(ReadTournament(nlohmann::json::array()).id, 0);
  EXPECT_EQ(ReadMatch(nlohmann::json("x")).id, 0);
}

// The player's phase figures as sent, and a broken answer's figures made harmless: no
// negative place, count or round, a range never upside down.
TEST(TournamentClient, APhasesFiguresAreReadAndABrokenAnswersMadeHarmless) {
  struct Case {
    const char* json;
    int top, bottom, points, losses, rounds, finalPlace;
  };
  // The second row has no bottom place, so it takes the top one, 2. In the last row the bottom 3
  // lies above the top 7 and is raised to 7, and the text in points reads as 0.
  const Case cases[] = {
      {R"({"invite": {"status": 1, "finalPlace": 3}, "phases": [{"positionTop": 5, "positionBottom": 8, "points": 6, "losses": 1, "roundsPlayed": 2}]})", 5, 8, 6, 1, 2, 3},
      {R"({"invite": {"status": 1}, "phases": [{"positionTop": 2}]})", 2, 2, 0, 0, 0, 0},
      {R"({"invite": {"status": 1, "finalPlace": -4}, "phases": [{"positionTop": -1, "positionBottom": -9, "losses": -2, "roundsPlayed": -3}]})", 0, 0, 0, 0, 0, 0},
      {R"({"invite": {"status": 1}, "phases": [{"positionTop": 7, "positionBottom": 3, "points": "x"}]})", 7, 7, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const Tournament t = ReadTournament(nlohmann::json::parse(c.json));
    // An ASSERT, as phases[0] below would read past the end of an empty list.
    ASSERT_EQ(t.phases.size(), 1u);
    const Phase& p = t.phases[0];
    EXPECT_EQ(p.positionTop, c.top);
    EXPECT_EQ(p.positionBottom, c.bottom);
    EXPECT_EQ(p.points, c.points);
    EXPECT_EQ(p.losses, c.losses);
    EXPECT_EQ(p.roundsPlayed, c.rounds);
    EXPECT_EQ(t.finalPlace, c.finalPlace);
  }
}

}  // namespace
}  // namespace tournaments
