// The match records: constructors, their JSON as the room and the phone store it,
// the players of a request, the stored recent match and the room secret.

#include "client/match/match_records.h"

#include <gtest/gtest.h>

#include "client/assets/asset_holder_manager.h"
#include "client/match/game_manager.h"
#include "client/match/match_answers.h"
#include "client/match/tournament_backend.h"
#include "client/services/client_context.h"
#include "client/services/game_states.h"
#include "client/services/player_settings.h"
#include "platform/engine/stored_settings.h"
#include "platform/engine/test_support.h"

namespace {

// Covers the difference between no data list and an empty one, then both GetData forms.
TEST(GameDataRecord, ConstructorsAndDataEntries) {
  GameData empty;
  EXPECT_EQ(empty.stadium, "0");
  EXPECT_FALSE(empty.data.has_value());
  // The data argument is left out, yet the list exists and is empty, so entries can be pushed
  // straight away.
  GameData full("g1", "50 KES", MatchType::pwf, {}, true, "3", 2, {});
  ASSERT_TRUE(full.data.has_value());
  EXPECT_TRUE(full.data->empty());
  full.data->push_back({"deadline", "1700000000"});
  full.data->push_back({"endTime", "soon"});
  EXPECT_EQ(full.GetData("endTime"), "soon");
  long long deadline = 0;
  EXPECT_TRUE(full.GetData("deadline", deadline));
  EXPECT_EQ(deadline, 1700000000);
  // This call finds the key but cannot parse "soon", so `deadline` is 0 afterwards. The next call
  // finds no key and does not write to it.
  EXPECT_FALSE(full.GetData("endTime", deadline)) << "not a number";
  EXPECT_FALSE(full.GetData("missing", deadline));
}

// Compares the complete text, so a renamed key, a changed order or a new field in GameData::Visit
// fails here. Stored matches and room data depend on that form.
TEST(GameDataRecord, JsonKeepsTheFieldsInDeclarationOrder) {
  GameplayConfig config;
  config.gameID = "g1";
  config.Gameplay = 2;
  config.goalToWin = 3;
  // 20 << 16 is 1310720, the RawValue expected in the JSON below. The extra time is not set and is
  // written as raw 0.
  config.MatchTimerDuration = sim::Fixed::FromRaw(20 << 16);
  // The empty MatchInfo has no key in the expected text, because GameData::Visit leaves
  // matchRecord out; it does not survive a round trip.
  GameData data("g1", "FREE", MatchType::oneononeBet, config, false, "0", 1, {}, std::vector<RequestData>{{"k", "v"}});
  std::string json = WriteRecord(data).ToString();
  EXPECT_EQ(json,
            R"({"gameID":"g1","amount":"FREE","matchType":0,"gameConfig":{"gameID":"g1","Gameplay":2,"goalToWin":3,)"
            R"("MatchTimerDuration":{"RawValue":1310720},"MatchExtraTimeDuration":{"RawValue":0}},"stadium":"0",)"
            R"("maxChallenge":1,"data":[{"key":"k","value":"v"}]})");
  GameData back = ReadRecordText<GameData>(json);
  EXPECT_EQ(back.gameConfig.gameID, config.gameID);
  EXPECT_EQ(back.gameConfig.Gameplay, 2);
  EXPECT_EQ(back.gameConfig.goalToWin, 3);
  EXPECT_EQ(back.gameConfig.MatchTimerDuration, config.MatchTimerDuration);
  // A null id must read back as absent, not as an empty string.
  EXPECT_FALSE(ReadRecordText<GameData>(R"({"gameConfig":{"gameID":null}})").gameConfig.gameID.has_value());
  EXPECT_EQ(back.GetData("k"), "v");
}

// Sets the local player to "ann", the name that LocalPlayer() and OtherPlayer() compare with. The
// stored settings are installed anew before and after each test, since they are reached through a
// shared default.
class RecentMatch : public testing::Test {
 protected:
  void SetUp() override {
    engine::StoredSettings::InstallDefault(nullptr);
    PlayerSettings::SetLocalPlayerID("ann");
  }
  void TearDown() override { engine::StoredSettings::InstallDefault(nullptr); }
  engine::FakeLoop loop;
};

TEST_F(RecentMatch, LocalAndOtherPlayerOfTheRequest) {
  RecetMatch match("secret", ChallengeSource::Private);
  EXPECT_EQ(match.roomName, "secret");
  EXPECT_EQ(match.LocalPlayer(), nullptr) << "no request yet";
  MatchRequest request;
  // Bob comes first, so a lookup that took the first entry instead of comparing names would fail.
  // The numbers after the isLocal flag are actorID and pIndex.
  request.players = {{"bob", 5, false, 2, 0}, {"ann", 5, true, 1, 0}};
  match.SetMatchRequest(request);
  ASSERT_NE(match.LocalPlayer(), nullptr);
  EXPECT_EQ(match.LocalPlayer()->actorID, 1);
  EXPECT_EQ(match.OtherPlayer()->userName, "bob");
  EXPECT_EQ(match.GetPlayerDataByName("bob")->actorID, 2);
  EXPECT_EQ(match.GetPlayerDataByName("carl"), nullptr);
}

// Takes a match through storage and back: SetMatchID writes it, the copy in memory is wiped, and
// IsMatchActive has to restore it.
TEST_F(RecentMatch, AStoredMatchWithARoomIsActiveAgain) {
  GameManager* gm = GameManager::Instance();
  gm->recentMatch = RecetMatch("room-7", ChallengeSource::Public);
  MatchRequest request;
  request.players = {{"ann", 0, true, 1, 0}};
  gm->recentMatch.SetMatchRequest(request);
  gm->recentMatch.SetMatchID("m-1");  // stores it
  // Without this reset the checks below would pass on the values still in memory and prove nothing
  // about loading.
  gm->recentMatch = RecetMatch();
  EXPECT_TRUE(gm->IsMatchActive());
  EXPECT_EQ(gm->recentMatch.roomName, "room-7");
  EXPECT_EQ(gm->recentMatch.matchId, "m-1");
  EXPECT_EQ(gm->recentMatch.challengeSource, ChallengeSource::Public);
  ASSERT_TRUE(gm->recentMatch.matchRequest.has_value());
  EXPECT_EQ(gm->recentMatch.LocalPlayer()->actorID, 1);
  // Clearing must remove the stored match too, otherwise the next IsMatchActive would load it
  // again.
  gm->ClearLastMatch();
  EXPECT_FALSE(gm->IsMatchActive());
}

TEST_F(RecentMatch, AStoredMatchWithoutRoomOrUnreadableIsReplacedByTheCurrentOne) {
  GameManager* gm = GameManager::Instance();
  gm->recentMatch = RecetMatch("current", ChallengeSource::None);
  // Three ways to fail: valid JSON with an empty room name, text that is not JSON, and valid JSON
  // with an object where the room name should be text. In each case the answer is false and the
  // match in memory is written over the bad entry.
  for (const char* stored : {R"({"roomName":""})", "{not json", R"({"roomName":{"x":1}})"}) {
    engine::StoredSettings::Default().SetString("match", stored);
    EXPECT_FALSE(gm->IsMatchActive()) << stored;
    EXPECT_NE(engine::StoredSettings::Default().GetString("match").find("\"roomName\":\"current\""),
              std::string::npos)
        << stored;
  }
}

// 32 bytes make ten groups of three, giving 40 characters, and two bytes left over, giving three
// characters and one '='. That is 44 in all, with padding at index 43 but not at 42. Two equal
// secrets would mean the bytes are not random.
TEST(RoomSecret, IsBase64OfThirtyTwoStrongBytes) {
  std::string a = GameManager::GenerateSecret(), b = GameManager::GenerateSecret();
  EXPECT_EQ(a.size(), 44u);
  EXPECT_EQ(a.back(), '=');
  EXPECT_NE(a[42], '=');
  EXPECT_NE(a, b);
}

}  // namespace

namespace {

TEST(MatchAnswers, ServerRecordsReadTheirFieldsAndRefuseWrongKinds) {
  // The entry leaves out most keys and adds one that the record does not know; neither may stop
  // the read. The count of 41 is independent of the single entry.
  auto history = ReadRecordText<GameHistory>(
      R"({"data":[{"matchStatus":"completed","winnerName":"ann","playerOneGoal":"3","isLeaderboardCalculated":true,)"
      R"("playerOneAmount":12.5,"unknown":1}],"count":41})");
  ASSERT_EQ(history.data.size(), 1u);
  EXPECT_EQ(history.count, 41);
  EXPECT_EQ(history.data[0].winnerName, "ann");
  EXPECT_TRUE(history.data[0].isLeaderboardCalculated);
  EXPECT_DOUBLE_EQ(history.data[0].playerOneAmount, 12.5);
  auto result = ReadRecordText<MatchResultResponse>(R"({"points":9,"prize":[1,"x"],"matchId":"m1"})");
  EXPECT_EQ(result.points, 9);
  EXPECT_EQ(result.prize.size(), 2u);
  // An object cannot become an integer, so the read must throw instead of leaving p1Goal at 0.
  EXPECT_THROW(ReadRecordText<MatchStateResponse>(R"({"p1Goal":{"n":1}})"), RecordError);
  auto record = ReadRecordText<MatchRecord>(R"({"leaderboard":[{"playerName":"bob","goalFor":2}]})");
  EXPECT_EQ(record.leaderboard.at(0).goalFor, 2);
}

}  // namespace

namespace {

// Starts each test from a fresh client context and leaves one behind, because the flows below work
// on the shared GameManager and on static state.
class GameManagerFlow : public testing::Test {
 protected:
  void SetUp() override {
    engine::StoredSettings::InstallDefault(nullptr);
    ClientContext::Fresh();
  }
  void TearDown() override { ClientContext::Fresh(); }
  engine::FakeLoop loop;
};

TEST_F(GameManagerFlow, LoadingASceneAnnouncesItFirstUnlessItWaitsForActivation) {
  loop.runtime.RegisterScene("MainMenu", 1, {});
  // With false the scene waits for activation, so the game state has to stay at EXIT. The later
  // load with true, which names the scene by its index 1, is the one that moves it to LOADSCENE.
  auto op = GameManager::LoadScene("MainMenu", false);
  ASSERT_NE(op, nullptr);
  EXPECT_EQ(GameStates::currentState, GAME_STATE::EXIT);
  EXPECT_FALSE(op->allowSceneActivation);
  GameManager::LoadScene(1, true);
  EXPECT_EQ(GameStates::currentState, GAME_STATE::LOADSCENE);
  EXPECT_EQ(GameManager::LoadScene("Nowhere", true), nullptr);
}

TEST_F(GameManagerFlow, ATournamentThemeIsSavedOnceAndRestoredOnlyForTournamentMatches) {
  GameManager* gm = GameManager::Instance();
  LumoraVessaAssetHolderManager::CurrentAssetLabel = "zone-a";
  gm->SaveTournamentTheme(false);
  LumoraVessaAssetHolderManager::CurrentAssetLabel = "tournament-x";
  // The second save must not replace "zone-a": while a label is saved, further saves are ignored.
  // Otherwise the tournament's own label would be restored later.
  gm->SaveTournamentTheme(false);
  EXPECT_EQ(gm->saveZone, "zone-a");
  gm->recentMatch.gameData.matchType = MatchType::tournament;
  // True stands for the back button: the current label stays, but the saved one is still dropped,
  // which lets the next save take effect.
  gm->AssignPreviousTheme(true);
  EXPECT_EQ(LumoraVessaAssetHolderManager::CurrentAssetLabel, "tournament-x") << "the back button keeps it";
  EXPECT_EQ(gm->saveZone, "");
  // The saved label is now "tournament-x" itself, so restoring it changes nothing visible. The
  // zone-b steps below show a restore that does change the label.
  gm->SaveTournamentTheme(false);
  gm->AssignPreviousTheme(false);
  EXPECT_EQ(LumoraVessaAssetHolderManager::CurrentAssetLabel, "tournament-x");
  LumoraVessaAssetHolderManager::CurrentAssetLabel = "zone-b";
  gm->SaveTournamentTheme(false);
  LumoraVessaAssetHolderManager::CurrentAssetLabel = "tournament-y";
  gm->AssignPreviousTheme(false);
  EXPECT_EQ(LumoraVessaAssetHolderManager::CurrentAssetLabel, "zone-b");
}

// Hands out a log-out operation that stays pending until the test completes it, which holds
// GameManager::Logout in the middle for as long as needed. The counter shows how often the log-out
// was requested.
class SlowTournamentBackend : public TournamentBackend {
 public:
  std::shared_ptr<engine::AsyncOperation> logOut = std::make_shared<engine::AsyncOperation>();
  int logOuts = 0;
  bool IsLoggedIn() const override { return true; }
  std::shared_ptr<engine::AsyncOperation> LoadTournamentList() override { return nullptr; }
  std::shared_ptr<engine::AsyncOperation> LogOut() override {
    ++logOuts;
    return logOut;
  }
};

TEST_F(GameManagerFlow, ASecondLogOutWhileOneRunsDoesNothing) {
  int loads = 0;
  loop.runtime.RegisterScene("Splash", 0, [&](engine::Runtime&, engine::Scene&) { ++loads; });
  SlowTournamentBackend backend;
  TournamentBackend::Install(&backend);
  GameManager* gm = GameManager::Instance();
  PlayerSettings::SetLocalPlayerID("ann");
  gm->Logout();
  loop.Frames(2);
  // The first log-out is still waiting on the backend, so this call must neither ask it again nor
  // load the splash scene a second time.
  gm->Logout();
  EXPECT_EQ(backend.logOuts, 1);
  EXPECT_EQ(PlayerSettings::LocalPlayerID(), "ann") << "waits for the tournament log-out";
  // Completing the operation lets the log-out go on; the frames that follow give it time to clear
  // the player id and load the scene.
  backend.logOut->Complete();
  loop.Frames(5);
  // The backend is a local object, so it is uninstalled before it goes out of scope.
  TournamentBackend::Install(nullptr);
  EXPECT_EQ(loads, 1);
  EXPECT_FALSE(gm->_logout);
  EXPECT_EQ(PlayerSettings::LocalPlayerID(), "");
}

}  // namespace
