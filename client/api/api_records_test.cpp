/*
 * Checks how JSON text turns into typed records through ReadRecord and back through WriteRecord.
 * Most cases feed literal JSON through the Json helper and compare the resulting fields. Where a
 * bad value is tolerated, a dflog::Capture opened before the read holds the warning, so both the
 * surviving record and the complaint can be checked. The last cases cover text lookup, status
 * flags and name building on the records.
 */
#include "client/api/api_records.h"

#include <gtest/gtest.h>

#include "client/api/api_handler.h"
#include "client/api/player_data.h"
#include "platform/log/log.h"

namespace {

JSONNode Json(std::string_view text) { return JSONNode::Parse(text).value(); }

// The text is compared as one string, so renaming a field, moving it or changing its default
// breaks this test. Fields left untouched, such as roomName, are still written with their empty or
// zero value.
TEST(Records, MatchEndDataIsWrittenWholeInDeclarationOrder) {
  MatchEndData data;
  data.matchId = "m1";
  data.playerOneGoal = 3;
  data.matchDuration = 61.5f;
  EXPECT_EQ(WriteRecord(data).ToString(),
            R"({"roomName":"","matchId":"m1","winnerName":"","playerOneUserName":"","playerTwoUserName":"",)"
            R"("senderId":"","playerOneGoal":3,"playerTwoGoal":0,"matchDuration":61.5,"playerOneMatchDuration":0.0,)"
            R"("playerTwoMatchDuration":0.0,"isGameValid":false,"leagueId":"","oneonone":"","reason":"",)"
            R"("ExtraGameplay":false,"playerOneKeelsonId":0,"playerTwoKeelsonId":0})");
}

TEST(Records, SixtyFourBitIdsSurviveAWriteAndRead) {
  MatchEndData data;
  // This is 2^53 + 1, the first whole number a double cannot hold. Were the id to pass through a
  // double on the way out or in, it would come back as 9007199254740992.
  data.playerOneKeelsonId = 9007199254740993LL;
  data.playerTwoKeelsonId = -2;
  const auto back = ReadRecord<MatchEndData>(WriteRecord(data));
  EXPECT_EQ(back.playerOneKeelsonId, 9007199254740993LL);
  EXPECT_EQ(back.playerTwoKeelsonId, -2);
}

TEST(Records, ReadingFillsPresentKeysKeepsDefaultsAndIgnoresUnknownOnes) {
  const auto row = ReadRecord<LeaderboardData>(
      Json(R"({"playerName":"ann","points":12.5,"win":"4","prize":[1.5,2],"unknown":{"x":1},"draw":null})"));
  EXPECT_EQ(row.playerName, "ann");
  EXPECT_DOUBLE_EQ(row.points, 12.5);
  EXPECT_EQ(row.win, 4) << "whole numbers sent as text are read";
  EXPECT_EQ(row.prize, (std::vector<float>{1.5f, 2.0f}));
  EXPECT_TRUE(row.matchData.empty());
  // A null ends as zero, the same as a key that is absent, and does not stop the read.
  EXPECT_EQ(row.draw, 0.0);
}

TEST(Records, RecentMatchReadsItsMixedKindsAndGoalsAsText) {
  const auto match = ReadRecord<APIResponse::RecentMatch>(Json(
      R"({"matchStatus":"finished","playerOneGoal":2,"playerTwoGoal":"1","playerOneMatchDuration":30.25,)"
      R"("playerTwoMatchDuration":41,"playerOneAmount":5,"playerTwoAmount":2.5,"isRematch":true})"));
  // The goals are text fields here: the number 2 and the string "1" both arrive as plain digits,
  // so callers need not know which form was sent.
  EXPECT_EQ(match.playerOneGoal, "2");
  EXPECT_EQ(match.playerTwoGoal, "1");
  EXPECT_FLOAT_EQ(match.playerOneMatchDuration, 30.25f);
  EXPECT_EQ(match.playerTwoMatchDuration, 41);
  EXPECT_EQ(match.playerOneAmount, 5);
  EXPECT_FLOAT_EQ(match.playerTwoAmount, 2.5f);
  EXPECT_TRUE(match.isRematch);
}

TEST(Records, AValueOfTheWrongKindFailsOnlyANeededFieldAndNamesIt) {
  struct Case {
    const char* json;
    const char* fragment;  // of the failure, or of the warning when the read goes on
    bool fails;
  };
  // The first three rows make ReadRecord throw: balance is needed, and the top level must be an
  // object. In the last two the fault lies inside brandWallet, so it becomes a warning and the
  // outer read goes on. The message carries the full path with the index, as in
  // brandWallet[0].balance.
  const Case cases[] = {
      {R"({"balance":{"x":1}})", "field 'balance': expected a number, got object", true},
      {R"({"balance":"lots"})", "field 'balance': expected a number", true},
      {R"([1,2])", "expected an object, got array", true},
      {R"({"balance":1,"brandWallet":{"balance":1}})", "field 'brandWallet': expected a list", false},
      {R"({"balance":1,"brandWallet":[{"balance":"lots"}]})", "field 'brandWallet[0].balance': expected a number",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    dflog::Capture log;
    try {
      const auto wallet = ReadRecord<Callback::Wallet>(Json(c.json));
      // Reached when nothing was thrown, so a row marked as failing is caught here. For the others
      // balance must still be 1: a bad list may not spoil the fields around it.
      EXPECT_FALSE(c.fails) << "read without complaint";
      EXPECT_TRUE(log.Contains(dflog::Level::Warning, c.fragment));
      EXPECT_EQ(wallet.balance, 1.0f);
    } catch (const RecordError& e) {
      EXPECT_TRUE(c.fails) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
    }
  }
}

TEST(Records, HarmlessDriftOfTheServerIsReadWithoutFailingTheAnswer) {
  // Each pair crosses kinds: true into a number gives 1, "0" into a flag gives false, "2" into a
  // number gives 2. The value of age is not checked; it just must not make the read throw.
  const auto player = ReadRecord<PlayerData>(Json(
      R"({"token":"t","isLoggedIn":true,"isUserBanned":"0","warnCount":"2","age":true,)"
      R"("verificationId":{"id_number":298765432101,"status":"verified"}})"));
  EXPECT_EQ(player.isLoggedIn, 1);
  EXPECT_FALSE(player.isUserBanned);
  EXPECT_EQ(player.warnCount, 2);
  EXPECT_EQ(player.verificationId.id_number, 298765432101LL);

  const auto envelope = ReadRecord<APIHandler::Response>(Json(R"({"status":1,"data":{"a":[1,2]}})"));
  EXPECT_TRUE(envelope.status);
  EXPECT_EQ(envelope.data, R"({"a":[1,2]})") << "an object read as text is its JSON";

  // The same field took the whole number 41 in an earlier case; here it must keep the half.
  const auto match = ReadRecord<APIResponse::RecentMatch>(Json(R"({"playerTwoMatchDuration":41.5})"));
  EXPECT_FLOAT_EQ(match.playerTwoMatchDuration, 41.5f);
}

TEST(Records, WholeNumbersOutOfRangeOrWithFractionsAreNotRoundedIntoAField) {
  // 3000000000 lies above 2147483647, the largest signed 32-bit value, and would wrap to
  // -1294967296; 2.5 would be cut to 2. Both must leave entryFee at 0 with a warning.
  for (const char* json : {R"({"entryFee":3000000000})", R"({"entryFee":2.5})"}) {
    SCOPED_TRACE(json);
    dflog::Capture log;
    EXPECT_EQ(ReadRecord<CardInfo>(Json(json)).entryFee, 0);
    EXPECT_TRUE(log.Contains(dflog::Level::Warning, "field 'entryFee': expected a whole number"));
  }
  EXPECT_EQ(ReadRecord<CardInfo>(Json(R"({"entryFee":"25"})")).entryFee, 25);
}

TEST(Records, ParseGivesTheSameTextForANumberAndItsString) {
  const JSONNode json = Json(R"({"data":[{"wins":3},{"wins":"3"},{"name":"ann"}]})");
  EXPECT_EQ(Lumora_Data::Parse(json, "wins", 0), "3");
  EXPECT_EQ(Lumora_Data::Parse(json, "wins", 1), "3");
  // The list under "data" has three rows, so index 9 is past its end: the answer is empty text,
  // not an error.
  EXPECT_EQ(Lumora_Data::Parse(json, "wins", 9), "");
  EXPECT_EQ(Lumora_Data::Parse(json, "name", 2), "ann");
}

TEST(Records, PlayerDataFlagsFollowTheirTexts) {
  auto player = ReadRecord<PlayerData>(
      Json(R"({"roleName":"Tester","verificationId":{"status":"pending","id_number":12}})"));
  EXPECT_TRUE(player.IsTester());
  EXPECT_TRUE(player.verificationId.IsPending());
  EXPECT_FALSE(player.verificationId.IsVeriffied());
  // The flag is worked out from the current roleName, so clearing the name turns it off at once.
  player.roleName = "";
  EXPECT_FALSE(player.IsTester());
}

TEST(Records, FullNameLeavesOutAnEmptyMiddleName) {
  LoginInfo info("ann");
  info.firstName = "Ann";
  info.lastName = "Lee";
  // Joining the three parts blindly would leave two spaces between "Ann" and "Lee".
  EXPECT_EQ(info.GetFullName(), "Ann Lee");
  info.middleName = "May";
  EXPECT_EQ(info.GetFullName(), "Ann May Lee");
}

}  // namespace
