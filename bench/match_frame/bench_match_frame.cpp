// The in-match frame: CPU time per drawn frame of the match scene (a bot match
// running, the stadium and the in-match page drawn by the software renderer
// offscreen) at 1280x720, 1920x1080 and upright at 1080x1920 (the stadium turned),
// beside the simulation's own share of it (one step, the 60 Hz frame's due) and
// against the aim of 4 ms per frame. A match
// against the bot draws one of four weathers, picked at random and shown after a random
// wait: the frame is measured with the sky clear, then under each weather in turn.

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/match_play/match_scene.h"
#include "client/match_play/quantum_simulation.h"
#include "client/match_presentation/referee_weather.h"
#include "client/menu_pages/menu_pages.h"
#include "client/services/game_states.h"
#include "platform/engine/clock.h"
#include "platform/engine/runtime.h"
#include "platform/engine/stored_settings.h"
#include "platform/engine/ui/event_system.h"
#include "platform/log/log.h"
#include "platform/render/game_view.h"
#include "platform/render/world_layer.h"

namespace {

// The thread's own CPU time: what the frame costs, whatever else shares the machine.
struct Clock {
  using duration = std::chrono::nanoseconds;
  using time_point = std::chrono::time_point<Clock, duration>;
  static time_point now() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return time_point(duration(static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec));
  }
};
constexpr double kStep = 1.0 / 60;
constexpr int kWarmFrames = 420;  // past the formation and the start countdown
// BENCH_FRAMES sets fewer frames, BENCH_SIZE (as 1920x1080) one screen only, BENCH_WEATHER
// (as rain) one weather only (a profiler's run).
int kFrames = 600;
constexpr double kAimMs = 4;
// What a slow phone should afford: the 1080p frame under a clear sky, and the upright
// frame under its worst weather.
constexpr double kClearGoalMs = 1.0;
constexpr double kUprightWeatherGoalMs = 2.0;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

constexpr const char* kWeathers[] = {"rain", "snow", "fog", "wind"};
constexpr int kClearSky = 5;  // the weather value that clears every layer
constexpr int kWeatherWarmFrames = 300;  // five seconds of a weather before it is timed
constexpr int kWeatherFrames = 120;

struct Result {
  double frameMs = 0;
  double uiOnlyMs = 0;
  double simulationMs = 0;
  double weatherMs[4] = {0, 0, 0, 0};
  // The share of the screen each drew again (a frame is drawn again only where it changed).
  double redrawn = 0;
  double weatherRedrawn[4] = {0, 0, 0, 0};
  bool ok = false;
};

// The weather shown now, without the random wait.
void ShowWeather(engine::Runtime& runtime, int weather) {
  for (WeatherHandler* handler : runtime.FindObjectsOfType<WeatherHandler>()) handler->maxDelaySeconds = 0;
  AnimationManager::AnimaEvent::Trigger(AnimationManager::Type::Weather, kClearSky);
  if (weather != kClearSky) AnimationManager::AnimaEvent::Trigger(AnimationManager::Type::Weather, weather);
}

Result Measure(int width, int height, const std::string& contentDir) {
  Result out;
  auto clock = std::make_shared<engine::FakeClock>();
  engine::Runtime runtime(clock);
  render::VideoOptions video;
  video.width = width;
  video.height = height;
  video.headless = true;
  video.contentDir = contentDir;
  std::string error;
  auto view = render::GameView::Create(runtime, video, &error);
  if (!view) {
    std::fprintf(stderr, "bench_match_frame: no offscreen screen: %s\n", error.c_str());
    return out;
  }
  engine::ui::EventSystem::Get().Reset();
  GameStates::Reset();
  RegisterMenuPages();
  RegisterMatchScene(runtime);
  QuantumSimulation::NextSeed = 11;
  runtime.LoadScene("InGame");
  auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      clock->Advance(kStep);
      runtime.RunFrame();
    }
  };
  run(kWarmFrames);
  ShowWeather(runtime, kClearSky);
  run(2);
  QuantumSimulation* game = QuantumSimulation::Default();
  if (!game || !game->IsRunning()) {
    std::fprintf(stderr, "bench_match_frame: the match did not start\n");
    return out;
  }
  // The simulation alone: one step per 60 Hz frame, timed on its own.
  const Clock::time_point simStart = Clock::now();
  int stepped = 0;
  for (; stepped < 120 && game->IsRunning(); ++stepped) game->StepOnce();
  out.simulationMs = stepped > 0 ? Ms(Clock::now() - simStart) / stepped : 0;

  // The median frame: a shared machine's stolen time lands on a few frames only.
  double redrawn = 0;  // the last timed frames' mean share of the screen drawn again
  auto medianFrameMs = [&](int frames) {
    std::vector<double> times;
    times.reserve(static_cast<size_t>(frames));
    double pixels = 0;
    for (int i = 0; i < frames; ++i) {
      clock->Advance(kStep);
      const long before = view->DrawnFrames();
      const Clock::time_point start = Clock::now();
      runtime.RunFrame();
      times.push_back(Ms(Clock::now() - start));
      if (view->DrawnFrames() != before) pixels += static_cast<double>(view->RedrawnPixels());
    }
    redrawn = pixels / frames / (static_cast<double>(width) * height);
    std::nth_element(times.begin(), times.begin() + frames / 2, times.end());
    return times[static_cast<size_t>(frames / 2)];
  };
  out.frameMs = medianFrameMs(kFrames);
  out.redrawn = redrawn;
  // The same frames without the stadium under the UI: what the world layer costs.
  render::WorldLayer* world = render::WorldLayer::Current();
  render::WorldLayer::SetCurrent(nullptr);
  out.uiOnlyMs = medianFrameMs(kFrames / 4);
  render::WorldLayer::SetCurrent(world);
  const char* onlyWeather = std::getenv("BENCH_WEATHER");
  for (int w = 0; w < 4; ++w) {
    if (onlyWeather && *onlyWeather && std::string(onlyWeather) != kWeathers[w]) continue;
    ShowWeather(runtime, w);
    run(kWeatherWarmFrames);
    out.weatherMs[w] = medianFrameMs(kWeatherFrames);
    out.weatherRedrawn[w] = redrawn;
  }
  if (!game->IsRunning()) {
    std::fprintf(stderr, "bench_match_frame: the match ended while it was timed\n");
    return out;
  }
  out.ok = true;
  return out;
}

}  // namespace

int main() {
  dflog::SetConsoleEnabled(false);
  if (const char* frames = std::getenv("BENCH_FRAMES"); frames && std::atoi(frames) >= 4) kFrames = std::atoi(frames);
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "bench_match_frame";
  std::filesystem::create_directories(dir);
  engine::StoredSettings::InstallDefault(std::make_unique<engine::StoredSettings>(dir / "settings.json"));
  const char* content = std::getenv("DF_CONTENT_DIR");
  const std::string contentDir = content ? content : "content";
  ::setenv("DF_CONTENT_DIR", contentDir.c_str(), 1);

  std::printf("in-match frame: a bot match in the match scene, drawn offscreen by the software renderer\n");
  std::printf("  frame: the whole frame (input, simulation, views, UI, drawing), the sky clear; median of %d frames' thread CPU time\n", kFrames);
  std::printf("  without the stadium: the same frames with only the UI drawn\n");
  std::printf("  simulation: one step of the match alone (a 60 Hz frame's due)\n");
  std::printf("  weather: the frame after %d frames of each weather (median of %d)\n", kWeatherWarmFrames, kWeatherFrames);
  std::printf("  drawn again: the mean share of the screen a frame draws again (only where it changed)\n");
  int code = 0;
  double clear1080 = -1, uprightWorst = -1;
  const char* only = std::getenv("BENCH_SIZE");
  for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{1080, 1920}}) {
    if (only && *only && std::to_string(w) + "x" + std::to_string(h) != only) continue;
    const Result r = Measure(w, h, contentDir);
    if (!r.ok) {
      code = 1;
      continue;
    }
    if (w == 1920) clear1080 = r.frameMs;
    if (h == 1920) uprightWorst = *std::max_element(std::begin(r.weatherMs), std::end(r.weatherMs));
    std::printf("  %4dx%-4d frame %7.3f ms   without the stadium %7.3f ms   simulation %6.3f ms (%4.1f%% of the frame)"
                "   %.2fx the %.0f ms aim\n",
                w, h, r.frameMs, r.uiOnlyMs, r.simulationMs, r.frameMs > 0 ? 100 * r.simulationMs / r.frameMs : 0,
                r.frameMs / kAimMs, kAimMs);
    std::printf("  %4dx%-4d weather", w, h);
    for (int i = 0; i < 4; ++i) std::printf("   %s %7.3f ms", kWeathers[i], r.weatherMs[i]);
    std::printf("\n  %4dx%-4d drawn again: clear %4.1f%%", w, h, 100 * r.redrawn);
    for (int i = 0; i < 4; ++i) std::printf("   %s %4.1f%%", kWeathers[i], 100 * r.weatherRedrawn[i]);
    std::printf("   of the screen a frame\n");
  }
  const auto goal = [](const char* what, double ms, double goalMs) {
    if (ms < 0) return;
    std::printf("  %-44s %7.3f ms   goal < %.1f ms   %s\n", what, ms, goalMs, ms < goalMs ? "met" : "not met");
  };
  goal("1920x1080 frame, the sky clear", clear1080, kClearGoalMs);
  goal("1080x1920 upright frame, its worst weather", uprightWorst, kUprightWeatherGoalMs);
  engine::StoredSettings::InstallDefault(nullptr);
  std::filesystem::remove_all(dir);
  return code;
}
