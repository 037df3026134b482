// An open offer's line in the chat: its play button stays a minute of game time on the
// shared timers (a paused game stops the minute, a scene load does not end it), and the
// line shown again as a plain one ends it at once.
#include "client/friends/chat_view_match.h"

#include <gtest/gtest.h>

#include "client/chat/chat_record.h"
#include "platform/engine/test_support.h"

namespace {

class OfferLine : public ::testing::Test {
 protected:
  void SetUp() override {
    VKR_Timer::Reset();
    // Kept across scene loads, as the chat window is.
    engine::GameObject* object = loop.runtime.CreateObject("Offer");
    loop.runtime.DontDestroyOnLoad(object);
    engine::GameObject* play = loop.runtime.CreateObject("Play", object);
    line = object->AddComponent<ChatViewMatch>();
    line->_playButton = play->AddComponent<engine::ui::Button>();
    ChallengeContent offer;
    offer.game = "g-1";
    offer.amount = "50";
    message = ChatData::CreateJSON(ChatType::PublicChallenge, offer);
    loop.Frame(0);
  }
  void TearDown() override { VKR_Timer::Reset(); }
  bool PlayShown() const { return line->_playButton->Owner().ActiveSelf(); }
  void RunUntil(double gameTime) {
    while (engine::Time::GameTime() < gameTime) loop.Frame(0.25);
  }

  engine::FakeLoop loop;
  ChatViewMatch* line = nullptr;
  std::string message;
};

TEST_F(OfferLine, ThePlayButtonStaysAMinuteOfGameTime) {
  line->Show("ann", message, 26, engine::ui::TextAlign::TopLeft);
  ASSERT_TRUE(line->IsOffer());
  const double shown = engine::Time::GameTime();
  EXPECT_TRUE(PlayShown());
  loop.Frame(0.5);
  // A scene load leaves it open; a paused game stops the minute.
  loop.runtime.RegisterScene("Other", 1, {});
  loop.runtime.LoadScene(1);
  loop.Frame(0);
  loop.runtime.SetTimeScale(0);
  for (int i = 0; i < 400; ++i) loop.Frame(0.5);
  EXPECT_TRUE(PlayShown());
  loop.runtime.SetTimeScale(1);
  RunUntil(shown + 59.75);
  EXPECT_TRUE(PlayShown());
  EXPECT_TRUE(line->PlayOpen());
  for (int i = 0; i < 2; ++i) loop.Frame(0.25);
  EXPECT_FALSE(PlayShown()) << "gone after sixty seconds";
  EXPECT_FALSE(line->PlayOpen());
}

TEST_F(OfferLine, ALineShownAgainStartsItsOwnMinuteOrNoneAtAll) {
  line->Show("ann", message, 26, engine::ui::TextAlign::TopLeft);
  RunUntil(engine::Time::GameTime() + 40);
  line->Show("bob", message, 26, engine::ui::TextAlign::TopLeft);
  const double again = engine::Time::GameTime();
  RunUntil(again + 30);
  EXPECT_TRUE(PlayShown()) << "the earlier minute does not close the later offer";
  line->Show("bob", "just a line", 26, engine::ui::TextAlign::TopLeft);
  EXPECT_FALSE(line->IsOffer());
  EXPECT_FALSE(line->PlayOpen());
  EXPECT_FALSE(PlayShown());
}

}  // namespace
