/*
 * Drives the prize pool updater through a fake HTTP client and a fake frame loop, checking the
 * requests it sends and the text it leaves on its label. The fixture puts a source built on the
 * test's API object into the updater's static state. A test that expects data queues a reply,
 * calls Show and then steps frames until the answer has reached the label. The target id, amount
 * and update count are read through static calls, so the shared part is reset before every test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "client/api/api_test_fixture.h"
#include "client/api/player_data.h"
#include "client/match/game_manager.h"
#include "client/service_pages/api_prize_pool_source.h"
#include "client/services/text_format.h"
#include "client/services/vkr_prize_pool_updater.h"
#include "platform/engine/test_support.h"

namespace {

class PrizePoolTest : public ApiFixture {
 protected:
  void SetUp() override {
    ApiFixture::SetUp();
    PlayerData player;
    // The trailing space is the only separator between currency and amount, so it stays visible
    // when the amount's text is empty.
    player.userCurrency = "KES ";
    MainUser::SetPlayerData(player);
    VKR_PrizePoolUpdater::ResetShared();
    VKR_PrizePoolUpdater::SetSource(std::make_shared<ApiPrizePoolSource>(api.get()));
  }
  void TearDown() override {
    // The source was built from the raw pointer of the fixture's API object, so it is dropped
    // before the base fixture tears down.
    VKR_PrizePoolUpdater::SetSource(nullptr);
    MainUser::ResetPlayerData();
    ApiFixture::TearDown();
  }

  VKR_PrizePoolUpdater* AddUpdater(float refreshRate, bool inGame = false) {
    // The component wakes only when this scope ends, after the fields below have been set.
    engine::Runtime::BuildScope scope(loop.runtime);
    auto* updater = loop.runtime.CreateObject("PrizePool")->AddComponent<VKR_PrizePoolUpdater>();
    updater->m_DisplayText = &label;
    updater->m_RefreshRate = refreshRate;
    updater->m_IsInGame = inGame;
    return updater;
  }
  void AnswerPool(int amount) {
    http.Queue(http::FakeReply::Ok(R"({"status":true,"data":{"prizepoolAmount":)" + std::to_string(amount) + "}}"));
  }
  // One frame of the client: the loop, then the HTTP client's completions.
  void Frame(double dt = 0.1) {
    // The loop goes first so that a request sent in this frame can be completed by the poll that
    // follows.
    loop.Frame(dt);
    http.Poll();
  }

  engine::FakeLoop loop;
  engine::FakeText label;
};

TEST(GroupedAmount, ThousandsSeparatedAndNothingForZero) {
  // Zero gives an empty text, and a minus sign takes no part in the grouping.
  const std::vector<std::pair<long long, std::string>> cases = {
      {1234567, "1,234,567"}, {0, ""}, {7, "7"}, {999, "999"}, {1000, "1,000"}, {-1500, "-1,500"}, {-10, "-10"}};
  for (const auto& [amount, text] : cases) EXPECT_EQ(FormatGroupedAmount(amount), text) << amount;
}

TEST_F(PrizePoolTest, ShowFetchesOnceAndWritesCurrencyAndAmount) {
  VKR_PrizePoolUpdater* updater = AddUpdater(0);
  AnswerPool(1234567);
  updater->Show("league 7/A");
  EXPECT_EQ(label.text, "obtaining data...");
  Frame();
  Frame();
  ASSERT_EQ(http.Sent().size(), 1u);
  EXPECT_EQ(http.Last().url, "https://dev.test/api/getprizepoolAmount?leagueId=league%207%2FA");
  EXPECT_EQ(label.text, "KES 1,234,567");
  EXPECT_EQ(VKR_PrizePoolUpdater::Amount(), 1234567);
  EXPECT_EQ(VKR_PrizePoolUpdater::UpdateCount(), 1);
  // With a refresh rate of 0, even ten more seconds bring no second request.
  Frame(10);
  EXPECT_EQ(http.Sent().size(), 1u);
}

TEST_F(PrizePoolTest, AnEmptyPoolShowsTheCurrencyAlone) {
  VKR_PrizePoolUpdater* updater = AddUpdater(0);
  AnswerPool(0);
  updater->Show("L1");
  Frame();
  Frame();
  EXPECT_EQ(label.text, "KES ");
}

TEST_F(PrizePoolTest, ARefreshRateFetchesAgainUntilHidden) {
  http.SetDefault(http::FakeReply::Ok(R"({"status":true,"data":{"prizepoolAmount":5000}})"));
  VKR_PrizePoolUpdater* updater = AddUpdater(2);
  updater->Show("L1");
  Frame(0.1);
  EXPECT_EQ(http.Sent().size(), 1u);
  // Each of these frames spans the full two-second rate, so the count goes from 1 to 3.
  Frame(2.0);
  Frame(2.0);
  EXPECT_EQ(http.Sent().size(), 3u);
  updater->Hide();
  Frame(2.0);
  Frame(2.0);
  EXPECT_EQ(http.Sent().size(), 3u);
}

TEST_F(PrizePoolTest, AMatchScreenOfANonLeagueMatchSendsNothing) {
  GameManager::Instance()->recentMatch.gameData.matchType = MatchType::oneononeBet;
  VKR_PrizePoolUpdater* updater = AddUpdater(0, true);
  updater->Show("L1");
  Frame();
  Frame();
  EXPECT_EQ(label.text, "No data");
  EXPECT_TRUE(http.Sent().empty());

  // The same component recovers once the match is a league one: a new Show replaces "No data" and
  // fetches.
  GameManager::Instance()->recentMatch.gameData.matchType = MatchType::leagueGamePlay;
  AnswerPool(250);
  updater->Show("L1");
  EXPECT_EQ(label.text, "obtaining data...");
  Frame();
  Frame();
  EXPECT_EQ(label.text, "KES 250");
}

TEST_F(PrizePoolTest, ShowOnAnInactiveObjectSetsTheTextsButFetchesNothing) {
  VKR_PrizePoolUpdater* updater = AddUpdater(0);
  updater->Owner().SetActive(false);
  updater->Show("L9");
  EXPECT_EQ(label.text, "obtaining data...");
  EXPECT_EQ(VKR_PrizePoolUpdater::GameTargetID(), "L9");
  Frame();
  EXPECT_TRUE(http.Sent().empty());
}

TEST_F(PrizePoolTest, AnEmptyGameIdWaitsForALaterShowAndAFailureKeepsTheText) {
  VKR_PrizePoolUpdater* waiting = AddUpdater(0);
  waiting->Show("");
  Frame();
  EXPECT_TRUE(http.Sent().empty());
  http.Queue(http::FakeReply::Status(500, "down"));
  VKR_PrizePoolUpdater* other = AddUpdater(0);
  other->m_DisplayText = nullptr;
  other->Show("L2");  // no label: nothing happens at all
  // The target is still the empty id of the first Show, so the call without a label did not store
  // "L2".
  EXPECT_TRUE(VKR_PrizePoolUpdater::GameTargetID().empty());
  other->m_DisplayText = &label;
  other->Show("L2");
  Frame();
  Frame();
  EXPECT_GE(http.Sent().size(), 1u);
  EXPECT_EQ(label.text, "obtaining data...");
  // -10 is the amount reported while no fetch has succeeded since the reset.
  EXPECT_EQ(VKR_PrizePoolUpdater::Amount(), -10);
}

}  // namespace
