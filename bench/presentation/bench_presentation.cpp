// The match presentation's cost per drawn frame at 1080p during a busy moment - the
// second after a full-power shot, with the trail, impacts, dust, the referee and the
// weather all live - beside the frame without it: the stadium as the match draws it,
// its still part laid from the kept backdrop and the pieces drawn over it.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "client/match_presentation/match_feed.h"
#include "client/match_presentation/match_presentation.h"
#include "client/match_presentation/referee_weather.h"
#include "client/match_view/stadium_view.h"
#include "client/services/ui_manager.h"
#include "platform/engine/test_support.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/draw_list.h"
#include "platform/log/log.h"
#include "platform/render/recording_audio.h"
#include "platform/render/sdl_canvas.h"
#include "platform/render/ui_renderer.h"
#include "platform/render/world_renderer.h"
#include "simulation/autoplay/autopilot.h"
#include "simulation/autoplay/bot_match.h"

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// Mean milliseconds per drawn frame. The stadium is the baseline; the other three add up to the
// presentation's cost.
struct Costs {
  double stadium = 0, update = 0, effects = 0, widgets = 0;
};

// One run: a fresh scene and match up to slot 0's first full-power shot, then
// `frames` drawn frames of it.
Costs Run(int frames) {
  engine::FakeLoop loop;
  render::RecordingAudio audio;
  // The current audio is a global pointer to this local, so it is reset before Run returns.
  render::Audio::SetCurrent(&audio);
  engine::GameObject* canvas = loop.runtime.CreateObject("Canvas");
  canvas->AddComponent<engine::ui::Canvas>();
  canvas->AddComponent<UI_Manager>();
  auto* feed = loop.runtime.CreateObject("Feed")->AddComponent<MatchFeed>();
  MatchPresentation* presentation = BuildMatchPresentation(loop.runtime, nullptr, canvas);
  presentation->weather = 0;
  // Without a delay the weather does not wait before it shows, so it is live during the timed
  // frames.
  if (auto* w = loop.runtime.FindFirstObjectOfType<WeatherHandler>()) w->maxDelaySeconds = 0;

  autoplay::MatchOptions options;
  // One fixed seed feeds both the match and the pilot, so the runs do not differ by seed.
  options.Seed = 3;
  const replay::InputLog header = autoplay::BotMatchHeader(autoplay::BotMatchConfig(options));
  std::string error;
  auto runner = replay::MatchRunner::Create(header, error);
  if (!runner) {
    std::fprintf(stderr, "no match: %s\n", error.c_str());
    std::exit(1);
  }
  // The handler holds a bare pointer to the feed. The runner is declared after the loop that owns
  // the scene, so it is destroyed first and cannot call into a dead feed.
  runner->Session().Events().Subscribe(-1, [feed](const sim::EventBase& e) { feed->Raise(e, EventParentOf); });
  autoplay::Autopilot pilot(0, options.Seed);

  render::VideoOptions video;
  video.width = 1920;
  video.height = 1080;
  video.headless = true;
  const char* content = std::getenv("DF_CONTENT_DIR");
  video.contentDir = content ? content : "content";
  auto screen = render::SdlCanvas::Create(video, &error);
  if (!screen) {
    std::fprintf(stderr, "no canvas: %s\n", error.c_str());
    std::exit(1);
  }
  render::UiRenderer ui(*screen, video.contentDir);
  const render::Rect viewport{0, 0, 1920, 1080};

  const match_view::StadiumLook& look = match_view::StadiumLookAt(0);
  std::vector<render::WorldSprite> still, pieces;
  bool shot = false;
  // Plays one match step with the pilot's input and passes the resulting frame to the feed. A
  // command from slot 0 with any power is raised to 25, in the timed frames too, and the first one
  // sets `shot`.
  auto step = [&] {
    replay::LoggedStep s = pilot(*runner);
    if (!s[0].Command.empty() && s[0].Power > 0) {
      s[0].Power = 25;  // full power
      shot = true;
    }
    runner->Step(s, error);
    feed->UpdateView(runner->Current(), runner->Current());
  };
  // Warms up until the first shot or the step limit. The scene advances 1/60 s with each match
  // step, so its views stay in time with the match, and timing starts on the frame after the shot.
  for (int i = 0; i < autoplay::kMaxSteps && !shot; ++i) {
    step();
    loop.Frame(1.0 / 60);
  }
  Costs c;
  for (int i = 0; i < frames; ++i) {
    // Stepping the match comes before the first time stamp, so the simulation is in none of the
    // four figures.
    step();
    Frame& f = runner->Current();
    const auto t0 = Clock::now();
    const render::OrthoCamera camera = match_view::StadiumCamera(f, viewport);
    // The callback draws into the canvas it is handed, not the screen, and fills `still` itself,
    // because it need not run on every frame.
    screen->DrawBackdrop(1, [&](render::Canvas& to) {
      to.FillRect(viewport, look.outside);
      still.clear();
      match_view::AddStaticSprites(f, look, still);
      render::DrawWorld(to, camera, viewport, still);
    });
    // Clearing keeps the vector's capacity, so later frames seldom allocate.
    pieces.clear();
    match_view::AddPieceSprites(f, look, pieces);
    render::DrawWorld(*screen, camera, viewport, pieces);
    const auto t1 = Clock::now();
    // Advances the scene by one frame: this is the update share, views and effects without their
    // drawing.
    loop.Frame(1.0 / 60);
    const auto t2 = Clock::now();
    // Effects go over the pieces and widgets over both, so this order is also the layering.
    presentation->DrawEffects(*screen, camera, viewport);
    const auto t3 = Clock::now();
    // The widget share includes building the draw list as well as drawing it.
    ui.Draw(engine::ui::BuildDrawList());
    const auto t4 = Clock::now();
    // Neighbouring intervals share a time stamp, so no work between t0 and t4 goes uncounted.
    c.stadium += Ms(t0, t1), c.update += Ms(t1, t2), c.effects += Ms(t2, t3), c.widgets += Ms(t3, t4);
  }
  render::Audio::SetCurrent(nullptr);
  // The event is static and outlives this run's scene; clearing it keeps the next run from
  // reaching objects that are gone.
  AnimationManager::AnimaEvent::Clear();
  const double n = frames;
  return {c.stadium / n, c.update / n, c.effects / n, c.widgets / n};
}

}  // namespace

int main() {
  dflog::SetConsoleEnabled(false);
  dflog::SetThreshold(dflog::Level::Error);
  // At 1/60 s a frame this covers the one second after the shot.
  constexpr int kFrames = 60;
  // Sentinels that the first run's sum will beat.
  Costs best{1e9, 1e9, 1e9, 1e9};
  for (int run = 0; run < 5; ++run) {
    const Costs c = Run(kFrames);
    // Chooses a whole run by its presentation sum, so the stadium figure comes from that same run
    // and need not be the lowest of the five.
    if (c.update + c.effects + c.widgets < best.update + best.effects + best.widgets) best = c;
  }
  const double presentation = best.update + best.effects + best.widgets;
  std::printf("match presentation at 1920x1080 (software renderer, offscreen), the second after a full-power shot,\n");
  std::printf("mean of %d frames, best of 5 runs, one core\n", kFrames);
  std::printf("  frame without it (the match's stadium: kept backdrop, pieces over it) %8.3f ms\n", best.stadium);
  std::printf("  presentation: views and effects    %8.3f ms\n", best.update);
  std::printf("                effects drawn        %8.3f ms\n", best.effects);
  std::printf("                widgets drawn        %8.3f ms\n", best.widgets);
  // For example, 2 ms of presentation beside a 4 ms stadium prints 0.50x, and 2 / 16.67 gives 12%
  // of a frame.
  std::printf("  presentation total                 %8.3f ms  (%.2fx the frame without it, %.0f%% of a 60 Hz frame)\n",
              presentation, presentation / best.stadium, presentation / (1000.0 / 60) * 100);
  return 0;
}
