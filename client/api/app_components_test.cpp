// The application handler, the news ticker and the country list.
#include <gtest/gtest.h>

#include "client/api/app_handler.h"
#include "client/api/leaderboard_country.h"
#include "client/api/news_feed.h"
#include "platform/engine/test_support.h"
#include "tests/api_support/fake_api_environment.h"

namespace {

// Keeps the whole sequence of texts, repeats included, because GetText gives just the last one.
struct Label : engine::TextTarget {
  std::string text;
  std::vector<std::string> shown;
  void SetText(std::string_view t) override {
    text = std::string(t);
    shown.push_back(text);
  }
  const std::string& GetText() const override { return text; }
};

class AppComponents : public ::testing::Test {
 protected:
  template <typename T, typename Fill>
  T* Add(Fill fill) {
    // The fields are filled inside the scope because AppHandler::Awake reads environment: set
    // later, the main-menu handler would not be registered.
    engine::Runtime::BuildScope scope(loop.runtime);
    T* component = loop.runtime.CreateObject("holder")->AddComponent<T>();
    fill(*component);
    return component;
  }
  engine::FakeLoop loop;
  FakeApiEnvironment env;
};

TEST_F(AppComponents, UpdateChecksRunEveryFewSecondsUntilAMatchIsPlayed) {
  int checks = 0;
  std::vector<Callback::ItemType> refreshed;
  Add<AppHandler>([&](AppHandler& h) {
    h.environment = &env;
    h.checkForNewRelease = [&] { ++checks; };
    h.updateItem = [&](Callback::ItemType t) { refreshed.push_back(t); };
  });
  loop.Frame();
  EXPECT_EQ(checks, 1) << "the first check is at once";
  // 31 frames of 0.1 s make 3.1 s: past one interval of 3 s but short of a second, so one check is
  // added.
  loop.Frames(31, 0.1);
  EXPECT_EQ(checks, 2);
  env.EnterState(api_state::MAIN_MENU);
  EXPECT_EQ(refreshed, (std::vector<Callback::ItemType>{Callback::ItemType::Wallet}));

  // The match has to last past the next due check, since the state is looked at just then. That
  // check returns false and clears checking_, so the ten seconds back on the menu add nothing.
  env.SetGameState(api_state::INGAME);
  loop.Frames(31, 0.1);
  env.SetGameState(api_state::MAIN_MENU);
  loop.Frames(100, 0.1);
  EXPECT_EQ(checks, 2) << "the checks never resume after the match state";
}

TEST_F(AppComponents, QuittingIsKnownToEveryone) {
  Add<AppHandler>([&](AppHandler& h) { h.environment = &env; });
  EXPECT_FALSE(AppHandler::IsQuitting);
  loop.runtime.Quit();
  loop.Frame();
  EXPECT_TRUE(AppHandler::IsQuitting);
}

TEST_F(AppComponents, NewsLinesCycleWithFades) {
  Label label;
  std::vector<float> opacity;
  std::string news = "First|Second||Fourth";
  Add<NewsFeed>([&](NewsFeed& n) {
    n._newsText = &label;
    n.setOpacity = [&](float a) { opacity.push_back(a); };
    n.localize = [&](const std::string& key) { return key == NewsFeed::kNewsKey ? news : key; };
  });
  // Each line takes 0.5 s in, 7 s shown, 1 s out and 1 s apart: 9.5 s.
  loop.Frames(4 * 95 + 10, 0.1);
  // Four lines of 9.5 s take 380 frames, and the ten extra frames bring "First" back. The empty
  // piece between the two bars has its own turn.
  EXPECT_EQ(label.shown, (std::vector<std::string>{"First", "Second", "", "Fourth", "First"}));
  EXPECT_FLOAT_EQ(*std::max_element(opacity.begin(), opacity.end()), 1.0f);
  EXPECT_FLOAT_EQ(*std::min_element(opacity.begin(), opacity.end()), 0.0f);
}

TEST_F(AppComponents, ALanguageChangeStartsAgainAtTheFirstLine) {
  Label label;
  std::string news = "One|Two";
  NewsFeed* feed = Add<NewsFeed>([&](NewsFeed& n) {
    n._newsText = &label;
    n.localize = [&](const std::string&) { return news; };
  });
  // Ten seconds is just past the 9.5 s of the first line, so the second one is up.
  loop.Frames(100, 0.1);
  ASSERT_EQ(label.text, "Two");
  news = "Uno|Dos";
  // The lambda reads news by reference, so Restart picks up the new text, and the label changes
  // without waiting for a frame.
  feed->Restart();
  EXPECT_EQ(label.text, "Uno");
}

TEST_F(AppComponents, ASingleLineShowsAgainAndAgain) {
  EXPECT_EQ(NewsFeed::SplitLines("Only"), (std::vector<std::string>{"Only"}));
  // Empty pieces are kept, the one after a closing bar too.
  EXPECT_EQ(NewsFeed::SplitLines("a||b|"), (std::vector<std::string>{"a", "", "b", ""}));
}

TEST(LeaderboardCountries, OneEntryPerExactName) {
  LeaderboardCountry::Clear();
  for (const char* name : {"Kenya", "Ghana", "Kenya", "kenya"}) LeaderboardCountry::AddCountry(name);
  // Names are compared with their case and keep the order in which they were first added. The list
  // is shared, hence the Clear at both ends.
  EXPECT_EQ(LeaderboardCountry::GetCountries(), (std::vector<std::string>{"Kenya", "Ghana", "kenya"}));
  LeaderboardCountry::Clear();
}

}  // namespace
