// The presentation as a person sees it: screenshots of a bot match mid-match (dust
// and the ball's trail), at a goal celebration, at a foul and in rain.

#include <cstdlib>
#include <filesystem>

#include "client/match_presentation/match_vfx.h"
#include "client/match_presentation/presentation_fixture.h"
#include "client/match_view/stadium_view.h"
#include "platform/engine/fx/particle_system.h"
#include "platform/engine/ui/draw_list.h"
#include "platform/render/png_image.h"
#include "platform/render/sdl_canvas.h"
#include "platform/render/ui_renderer.h"

namespace {

class PresentationScreens : public PresentationMatch {
 protected:
  void SetUp() override {
    PresentationMatch::SetUp();
    render::VideoOptions video;
    video.width = 1280;
    video.height = 720;
    video.headless = true;
    const char* content = std::getenv("DF_CONTENT_DIR");
    video.contentDir = content ? content : "content";
    std::string error;
    screen = render::SdlCanvas::Create(video, &error);
    ASSERT_TRUE(screen) << error;
    ui = std::make_unique<render::UiRenderer>(*screen, video.contentDir);
  }
  void TearDown() override {
    ui.reset();
    screen.reset();
    std::filesystem::remove_all(folder.path);
    PresentationMatch::TearDown();
  }

  // The stadium, the effects over it and the UI over both, as the game draws a frame.
  render::PngImage Shot(const std::string& name) {
    Frame& f = runner->Current();
    const render::Rect viewport{0, 0, 1280, 720};
    match_view::DrawStadium(*screen, f);
    presentation->DrawEffects(*screen, match_view::StadiumCamera(f, viewport), viewport);
    ui->Draw(engine::ui::BuildDrawList());
    std::filesystem::create_directories(folder.path);
    const auto path = folder.path / name;
    EXPECT_EQ(screen->SavePng(path.string()), "");
    if (const char* keep = std::getenv("DF_SHOT_DIR"); keep && *keep)
      std::filesystem::copy_file(path, std::filesystem::path(keep) / name, std::filesystem::copy_options::overwrite_existing);
    std::string error;
    auto image = render::PngImage::Load(path.string(), &error);
    EXPECT_TRUE(image) << error;
    return image ? *image : render::PngImage();
  }

  std::unique_ptr<render::SdlCanvas> screen;
  std::unique_ptr<render::UiRenderer> ui;
  engine::TempFolder folder{"presentation_screens"};
};

bool Gold(render::Color c) { return c.r > 200 && c.g > 150 && c.b < 90; }
bool FoulRed(render::Color c) { return c.r > 150 && c.g < 60 && c.b < 70; }
bool RainBlue(render::Color c) { return c.b > 150 && c.g > 130 && c.r > 100 && c.r < c.b; }

TEST_F(PresentationScreens, MidMatchGoalFoulAndRain) {
  autoplay::MatchOptions options;
  options.Seed = 7;
  options.Goals = 3;
  foulRound = 2;
  Start(options, 0);
  const render::Rect all{0, 0, 1280, 720};

  // Mid-match: a shot while the ball runs with its trail and dust rises where discs met.
  ASSERT_TRUE(StepUntil([&] {
    auto* ball = loop.runtime.FindFirstObjectOfType<BallVFX>();
    bool dust = false;
    for (auto* p : loop.runtime.FindObjectsOfType<engine::fx::ParticleSystem>())
      dust |= p->Owner().Name().find("Dust") != std::string::npos && p->Particles().size() > 5;
    return dust && ball && ball->ballTrail && ball->ballTrail->emitting && ball->ballTrail->Points().size() > 8;
  }));
  for (int i = 0; i < 8; ++i) Step();  // the dust spreads
  const render::PngImage mid = Shot("mid_match.png");
  EXPECT_GT(mid.Count(all, [](render::Color c) { return c.r > 230 && c.g > 220 && c.b > 150 && c.b < 235; }), 20)
      << "the trail's warm white";
  EXPECT_GT(mid.Count(all, [](render::Color c) { return c.r > 120 && c.r > c.g + 5 && c.g > c.b + 15 && c.b > 60; }), 20)
      << "beige dust";

  // The first goal: the celebration or the sad ball, with its caption.
  ASSERT_TRUE(StepUntil([&] { return UI_Manager::Instance()->OpenWidgets.count(Widget_ID::GoalAnimation) > 0; }));
  for (int i = 0; i < 30; ++i) Step();
  const render::PngImage goal = Shot("goal.png");
  const auto white = [](render::Color c) { return c.r > 235 && c.g > 235 && c.b > 235; };
  EXPECT_GT(goal.Count(all, Gold) + goal.Count({400, 440, 480, 120}, white), 800) << "the trophy or the caption";

  // The foul banner and the referee with his card.
  ASSERT_TRUE(StepUntil([&] { return UI_Manager::Instance()->OpenWidgets.count(Widget_ID::Foul) > 0; }));
  for (int i = 0; i < 30; ++i) Step();
  const render::PngImage foul = Shot("foul.png");
  EXPECT_GT(foul.Count(all, FoulRed), 2000) << "the banner";

  // Rain: shown after its delay, falling over the pitch.
  ASSERT_TRUE(StepUntil([&] { return loop.runtime.FindObject("Rain") != nullptr; }));
  for (int i = 0; i < 60; ++i) Step();
  const render::PngImage rain = Shot("rain.png");
  EXPECT_GT(rain.Count(all, RainBlue), 300) << "raindrops";
}

}  // namespace
