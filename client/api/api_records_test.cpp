#include "client/api/api_records.h"

#include <gtest/gtest.h>

#include "client/api/api_handler.h"
#include "client/api/player_data.h"

namespace {

JSONNode Json(std::string_view text) { return JSONNode::Parse(text).value(); }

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
  EXPECT_EQ(row.draw, 0.0);
}

TEST(Records, RecentMatchReadsItsMixedKindsAndGoalsAsText) {
  const auto match = ReadRecord<APIResponse::RecentMatch>(Json(
      R"({"matchStatus":"finished","playerOneGoal":2,"playerTwoGoal":"1","playerOneMatchDuration":30.25,)"
      R"("playerTwoMatchDuration":41,"playerOneAmount":5,"playerTwoAmount":2.5,"isRematch":true})"));
  EXPECT_EQ(match.playerOneGoal, "2");
  EXPECT_EQ(match.playerTwoGoal, "1");
  EXPECT_FLOAT_EQ(match.playerOneMatchDuration, 30.25f);
  EXPECT_EQ(match.playerTwoMatchDuration, 41);
  EXPECT_EQ(match.playerOneAmount, 5);
  EXPECT_FLOAT_EQ(match.playerTwoAmount, 2.5f);
  EXPECT_TRUE(match.isRematch);
}

TEST(Records, AValueOfTheWrongKindNamesTheField) {
  struct Case {
    const char* json;
    const char* fragment;
  };
  const Case cases[] = {
      {R"({"balance":{"x":1}})", "field 'balance': expected a number, got object"},
      {R"({"brandWallet":{"balance":1}})", "field 'brandWallet': expected a list"},
      {R"({"brandWallet":[{"balance":"lots"}]})", "field 'brandWallet[0].balance': expected a number"},
      {R"({"currency":[1]})", "field 'currency': expected text, got array"},
      {R"([1,2])", "expected an object, got array"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      ReadRecord<Callback::Wallet>(Json(c.json));
      ADD_FAILURE() << "read without complaint";
    } catch (const RecordError& e) {
      EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
    }
  }
}

TEST(Records, WholeNumbersOutOfRangeAreRefused) {
  EXPECT_THROW(ReadRecord<CardInfo>(Json(R"({"entryFee":3000000000})")), RecordError);
  EXPECT_THROW(ReadRecord<CardInfo>(Json(R"({"entryFee":2.5})")), RecordError);
  EXPECT_EQ(ReadRecord<CardInfo>(Json(R"({"entryFee":"25"})")).entryFee, 25);
}

TEST(Records, ParseGivesTheSameTextForANumberAndItsString) {
  const JSONNode json = Json(R"({"data":[{"wins":3},{"wins":"3"},{"name":"ann"}]})");
  EXPECT_EQ(Lumora_Data::Parse(json, "wins", 0), "3");
  EXPECT_EQ(Lumora_Data::Parse(json, "wins", 1), "3");
  EXPECT_EQ(Lumora_Data::Parse(json, "wins", 9), "");
  EXPECT_EQ(Lumora_Data::Parse(json, "name", 2), "ann");
}

TEST(Records, PlayerDataFlagsFollowTheirTexts) {
  auto player = ReadRecord<PlayerData>(
      Json(R"({"roleName":"Tester","verificationId":{"status":"pending","id_number":12}})"));
  EXPECT_TRUE(player.IsTester());
  EXPECT_TRUE(player.verificationId.IsPending());
  EXPECT_FALSE(player.verificationId.IsVeriffied());
  player.roleName = "";
  EXPECT_FALSE(player.IsTester());
}

TEST(Records, FullNameLeavesOutAnEmptyMiddleName) {
  LoginInfo info("ann");
  info.firstName = "Ann";
  info.lastName = "Lee";
  EXPECT_EQ(info.GetFullName(), "Ann Lee");
  info.middleName = "May";
  EXPECT_EQ(info.GetFullName(), "Ann May Lee");
}

}  // namespace
