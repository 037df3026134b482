// The tournament hub as the game draws it at every screen shape the scripts play: with
// the Voice button shown (as it is after the player's match), a tournament's name - one
// that once ran under Voice upright, and one as long as the service allows - breaks none
// of the layout rules: the title keeps to its own place in the bar, clear of Back, Voice
// and Chat.

#include "tests/screens/screen_fixture.h"

#include "client/services/ui_manager.h"
#include "client/tournament/tournament_core.h"
#include "client/tournament/tournament_screens.h"
#include "platform/engine/ui/draw_list.h"
#include "tests/fake_tournaments/fake_tournament_client.h"

namespace {

struct Shape {
  int width, height;
};
void PrintTo(const Shape& s, std::ostream* os) { *os << s.width << "x" << s.height; }

class TournamentHubScreen : public GameScreen, public ::testing::WithParamInterface<Shape> {
 protected:
  render::VideoOptions Video() const override { return HeadlessVideo(GetParam().width, GetParam().height); }
  void TearDown() override {
    TournamentCore::SetClientFactory(nullptr);
    GameScreen::TearDown();
  }
};

TEST_P(TournamentHubScreen, ItsNameKeepsClearOfTheBarsButtonsWithVoiceShown) {
  tournaments::FakeTournamentClient* backend = nullptr;
  TournamentCore::SetClientFactory([&backend] {
    auto fake = std::make_unique<tournaments::FakeTournamentClient>();
    for (const auto& [id, name] : {std::pair{7, "Loopback League"},
                                   std::pair{8, "The Grand Annual Nairobi Chill Zone Disc Football Championship of Coastal Clubs"}}) {
      tournaments::Tournament t;
      t.id = id;
      t.name = name;
      t.description = "Tournament " + std::to_string(id);
      t.status = tournaments::TournamentStatus::InvitationOpen;
      t.startsAt = fake->now + 3600;
      t.maxTeams = 16;
      fake->tournaments.push_back(t);
    }
    backend = fake.get();
    return fake;
  });
  OnTheMainMenuOffline();
  ASSERT_TRUE(loop.runtime.LoadScene("Tournament"));
  Seconds(0.5);
  for (const std::int64_t id : {7, 8}) {
    SCOPED_TRACE("tournament " + std::to_string(id));
    OpenTournamentHub(id);
    for (int i = 0; i < 10; ++i) {
      if (backend) backend->Poll();
      Seconds(0.1);
    }
    ASSERT_TRUE(driver.IsShown("Tournament " + std::to_string(id))) << engine::ui::DumpShownText();
    // After a match the hub offers its voice room beside the chat.
    engine::GameObject* voice = driver.FindAny("HubVoice");
    ASSERT_NE(voice, nullptr);
    voice->SetActive(true);
    Frame();
    ASSERT_TRUE(driver.IsShown("HubVoice"));
    // Offline, the zones' menu under the hub says the game server did not answer: put away.
    for (int i = 0; i < 3 && driver.IsShown("InformationPopup"); ++i) {
      driver.Press("Ok");
      Seconds(0.5);
    }
    ASSERT_FALSE(driver.IsShown("InformationPopup")) << engine::ui::DumpShownText();
    for (const std::string& problem : engine::ui::LayoutProblems()) ADD_FAILURE() << problem;
    if (UI_Manager* ui = UI_Manager::Instance()) ui->GoToPage(Page_ID::TournamentList);
    Seconds(0.2);
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, TournamentHubScreen,
                         ::testing::Values(Shape{1280, 720}, Shape{2400, 1080}, Shape{720, 1280}, Shape{1080, 2400}),
                         [](const ::testing::TestParamInfo<Shape>& i) {
                           return std::to_string(i.param.width) + "x" + std::to_string(i.param.height);
                         });

}  // namespace
