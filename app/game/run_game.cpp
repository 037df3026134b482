/*
 * Turns the parsed options into one run and its exit code. Paths and the script are checked before
 * the runtime, screen and audio are made, so a bad one ends the run early. After a shared setup
 * the run takes one of three ways: a script's steps, a fixed count of frames on a fake clock, or a
 * loop on the real clock. The app lives in an inner block, so it is destroyed while the audio,
 * view and runtime still stand. A temporary data folder is made before them all and outlives them.
 */
#include "app/game/run_game.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "app/game/client_app.h"
#include "app/game/game_script.h"
#include "client/match_play/match_scene.h"
#include "client/match_play/quantum_simulation.h"
#include "client/match_play/turn_places.h"
#include "client/match_presentation/referee_weather.h"
#include "client/services/game_states.h"
#include "platform/engine/clock.h"
#include "platform/engine/fx/sprite_renderer.h"
#include "platform/engine/runtime.h"
#include "platform/log/log.h"
#include "platform/render/audio.h"
#include "platform/render/game_view.h"

std::atomic<bool> gStopRequested{false};

namespace {

constexpr double kScreenshotStep = 1.0 / 60;
constexpr double kDefaultScreenshotAfter = 3;

// A new player's data folder for a screenshot run, removed afterwards. A data
// or key folder the caller chose (DF_DATA_DIR, DF_KEY_DIR) is used as it is.
class FreshDataFolder {
 public:
  // Each variable is judged by itself: with only DF_DATA_DIR set, only DF_KEY_DIR is pointed at
  // the new folder. An empty value counts as unset. When both are set no folder is made, and path_
  // stays empty.
  FreshDataFolder() {
    const bool data = Unset("DF_DATA_DIR"), keys = Unset("DF_KEY_DIR");
    if (!data && !keys) return;
    RemoveLeftoverDataFolders(std::filesystem::temp_directory_path());
    std::random_device random;
    // RemoveLeftoverDataFolders parses this name, so the two must change together. The pid tells a
    // later run whether the owner still lives; the random number keeps folders apart when a pid
    // comes round again.
    path_ = std::filesystem::temp_directory_path() /
            ("discfootball-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
    std::filesystem::create_directories(path_ / "keys");
    std::error_code ec;
    // The umask may leave the new folder readable by others, and keys go below it.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    if (data) Point("DF_DATA_DIR", path_);
    if (keys) Point("DF_KEY_DIR", path_ / "keys");
  }
  // Unsets just the variables this object pointed at its folder, so a folder the caller chose
  // stays in the environment.
  ~FreshDataFolder() {
    for (const char* name : pointed_) ::unsetenv(name);
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  FreshDataFolder(const FreshDataFolder&) = delete;
  FreshDataFolder& operator=(const FreshDataFolder&) = delete;

 private:
  static bool Unset(const char* name) {
    const char* value = std::getenv(name);
    return !value || !*value;
  }
  void Point(const char* name, const std::filesystem::path& to) {
    ::setenv(name, to.c_str(), 1);
    pointed_.push_back(name);
  }

  std::filesystem::path path_;
  // Holds bare pointers, so the names given to Point must outlive this object, as string literals
  // do.
  std::vector<const char*> pointed_;
};

}  // namespace

void RemoveLeftoverDataFolders(const std::filesystem::path& tempDir) {
  std::error_code ec;
  // Folders are gathered first and removed after the loop, so the directory does not change while
  // it is being read.
  std::vector<std::filesystem::path> left;
  for (const auto& entry : std::filesystem::directory_iterator(tempDir, ec)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with("discfootball-")) continue;
    const std::string rest = name.substr(13);
    const std::size_t dash = rest.find('-');
    // The first character that is not a digit must be the dash after the pid.
    // "discfootball-4242-99" leaves "4242-99", where both are at 4, so the pid is 4242;
    // "discfootball-a-1" has its first non-digit at 0 and its dash at 1, and is passed over.
    if (dash == 0 || dash == std::string::npos || rest.find_first_not_of("0123456789") != dash) continue;
    const long pid = std::strtol(rest.substr(0, dash).c_str(), nullptr, 10);
    // lstat does not follow links, so a symbolic link with a fitting name is not taken for a
    // folder.
    struct stat st {};
    // Only our own folders, of a run that is no longer there.
    if (pid <= 0 || ::lstat(entry.path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) continue;
    // Signal 0 sends nothing and asks only whether the process exists. Just ESRCH means it is
    // gone; EPERM means it runs under another user, so the folder is kept.
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    left.push_back(entry.path());
  }
  for (const auto& path : left) std::filesystem::remove_all(path, ec);
}

std::string FindContentDir(const std::string& executablePath) {
  namespace fs = std::filesystem;
  // Taken as given, without a look for "ui" inside; an empty value counts as unset.
  if (const char* dir = std::getenv("DF_CONTENT_DIR"); dir && *dir) return dir;
  std::error_code ec;
  if (fs::is_directory("content/ui", ec)) return fs::absolute("content", ec).string();
  // build/<preset>/bin/discfootball -> the source tree's content/
  fs::path exe = fs::weakly_canonical(executablePath, ec);
  // Climbs from the executable's folder: /src/build/x/bin/discfootball tries /src/build/x/bin,
  // /src/build/x and /src/build before /src. The root itself is not tried.
  for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
    if (fs::is_directory(dir / "content" / "ui", ec)) return (dir / "content").string();
  return "content";
}

int RunGame(const GameOptions& options, const std::string& contentDir, std::ostream& out, std::ostream& err) {
  if (options.help) {
    out << GameUsage();
    return 0;
  }
  const bool screenshot = !options.screenshot.empty();
  if (screenshot) {
    // Checked up front, so that a run does not play to its end only to find its file cannot be
    // written.
    if (std::string problem = ScreenshotTargetProblem(options.screenshot); !problem.empty()) {
      err << "discfootball: cannot write the screenshot: " << problem << "\n";
      return 1;
    }
  }
  const bool scripted = !options.script.empty();
  ParsedScript script;
  if (scripted) {
    std::ifstream in(options.script, std::ios::binary);
    if (!in) {
      err << "discfootball: cannot read the script " << options.script << "\n";
      return 2;
    }
    script = ParseScript(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    if (!script.error.empty()) {
      // The parser's error starts with its line number, so this prints as FILE:LINE: why.
      err << options.script << ":" << script.error << "\n";
      return 2;
    }
  }
  if (!options.record.empty()) {
    if (std::string problem = ScreenshotTargetProblem(options.record); !problem.empty()) {
      err << "discfootball: cannot write the input log: " << problem << "\n";
      return 1;
    }
  }
  // Assigned even when empty, which clears the path of an earlier run in the same process.
  QuantumSimulation::RecordPath = options.record;
  ::setenv("DF_CONTENT_DIR", contentDir.c_str(), 1);
  // A screenshot or a script starts as a new player, unless a script is given a data folder.
  std::unique_ptr<FreshDataFolder> data;
  if (screenshot || (scripted && !std::getenv("DF_DATA_DIR"))) data = std::make_unique<FreshDataFolder>();

  // A screenshot or a script is of game time, not of how fast this machine draws: fixed steps.
  const bool stepped = screenshot || scripted;
  // Kept under its own type because the stepped ways advance it by hand, while the runtime sees
  // just a Clock.
  auto fakeClock = std::make_shared<engine::FakeClock>();
  std::shared_ptr<engine::Clock> clock = stepped ? std::shared_ptr<engine::Clock>(fakeClock)
                                                 : std::make_shared<engine::SteadyClock>();
  engine::Runtime runtime(clock);

  render::VideoOptions video;
  video.width = options.width;
  video.height = options.height;
  video.headless = options.headless || screenshot;
  video.contentDir = contentDir;
  // The content's SVG art drawn by the build: DF_ART_DIR, else "art" beside the bin folder.
  if (const char* art = std::getenv("DF_ART_DIR"); art && *art) {
    video.artDir = art;
  } else {
    std::error_code ec;
    // An executable at /src/build/x/bin/discfootball gives /src/build/x/art. If the link cannot be
    // read, artDir keeps its default.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) video.artDir = (exe.parent_path().parent_path() / "art").string();
  }
  std::string error;
  auto view = render::GameView::Create(runtime, video, &error);
  if (!view) {
    err << "discfootball: no screen to draw on: " << error << "\n";
    return 1;
  }
  dflog::Info(view->Screen().Headless()
                  ? "discfootball: drawing offscreen (no display)"
                  : "discfootball: drawing in a window at " + std::to_string(view->RefreshRate()) + " Hz" +
                        (view->Screen().DrawsInMemory() ? " (in memory: no graphics device)" : ""));
  // Offscreen runs are for tools and tests: they play silently.
  auto audio = view->Screen().Headless() ? render::CreateSilentAudio() : render::CreateAudio(contentDir);
  render::Audio::SetCurrent(audio.get());
  int code = 0;
  {
    ClientApp app(runtime);
    if (options.matchHarness) runtime.LoadScene(kMatchTestSceneIndex);
    view->handlers.back = [] { ClientApp::Back(); };
    view->handlers.pause = [&runtime](bool paused) { runtime.SetApplicationPaused(paused); };
    // A negative value sets no time limit on the real-clock loop.
    const double after = options.after.value_or(screenshot ? kDefaultScreenshotAfter : -1);
    if (scripted) {
      ScriptHooks hooks;
      hooks.screenshot = [&](const std::string& path) { return view->Screenshot(path); };
      hooks.input = [&](const render::InputEvent& e) { render::RouteInput(e, view->Ui(), view->handlers); };
      hooks.state = [] { return std::string(GameStateName(GameStates::currentState)); };
      // Shared by the observer and the hook: the observer is held outside this block, so it must
      // not refer to a local.
      auto entered = std::make_shared<std::vector<std::string>>();
      GameStates::SetEnteredObserver([entered](GAME_STATE s) { entered->emplace_back(GameStateName(s)); });
      // Hands over the list and leaves an empty one, so a state is reported once.
      hooks.enteredStates = [entered] { return std::exchange(*entered, {}); };
      hooks.drawing = [&](bool on) { view->SetDrawing(on); };
      hooks.colourAt = [&](engine::ui::Vec2 at) -> std::optional<engine::ui::Color> {
        // A rectangle without size stands for the point, to turn reference pixels into the
        // screen's own.
        const render::Rect p = view->Ui().ToCanvas({at.x, at.y, 0, 0});
        const auto c = view->Screen().PixelAt(static_cast<int>(p.x), static_cast<int>(p.y));
        if (!c) return std::nullopt;
        return engine::ui::Color{c->r / 255.0f, c->g / 255.0f, c->b / 255.0f, c->a / 255.0f};
      };
      hooks.chooseWeather = [](const std::string& name) { return ChooseWeather(name); };
      hooks.chooseSeed = [](std::int32_t seed) { QuantumSimulation::NextSeed = seed; };
      // Knows the names even while hooks.place has no position to give, so a script can tell a
      // place to wait for from an object's name.
      hooks.isPlace = [](const std::string& name) { return name == "shooter" || name == "aim"; };
      hooks.place = [](const std::string& name) -> std::optional<engine::ui::Vec2> {
        QuantumSimulation* game = QuantumSimulation::Default();
        if (!game || (name != "shooter" && name != "aim")) return std::nullopt;
        const auto places = match_play::PlacesForTheTurn(*game);
        if (!places) return std::nullopt;
        return name == "shooter" ? places->shooter : places->aim;
      };
      hooks.drawnInWorld = [contentDir](const std::string& name) {
        for (const engine::fx::SpriteRenderer* r : engine::fx::SpriteRenderer::Shown()) {
          if (r->Owner().Name() != name || r->sprite.empty()) continue;
          const std::filesystem::path sprite(r->sprite);
          const std::filesystem::path file = sprite.is_absolute() ? sprite : std::filesystem::path(contentDir) / sprite;
          // The image file must exist as well: an object of the right name whose sprite is missing
          // does not count as drawn.
          std::error_code error;
          if (std::filesystem::is_regular_file(file, error)) return true;
        }
        return false;
      };
      hooks.realTime = [] {
        const QuantumSimulation* game = QuantumSimulation::Default();
        return game && game->IsOnline() && game->IsRunning() && game->OnlineSlot() >= 0;
      };
      if (auto failure = RunScript(script.steps, runtime, *fakeClock, hooks)) {
        err << options.script << ":" << failure->line << ": " << failure->why << "\n";
        code = 1;
      } else {
        // Written at once: a caller may time the run to it.
        out << "discfootball: " << options.script << ": " << script.steps.size() << " steps passed" << std::endl;
      }
      // The observer would otherwise go on recording after the script has ended.
      GameStates::SetEnteredObserver({});
    } else if (stepped) {
      // The default 3 s gives 180 frames. At least one frame runs, even for 0 s, so there is
      // something to capture.
      const long frames = std::max(1L, std::lround(after / kScreenshotStep));
      for (long i = 0; i < frames && !runtime.IsQuitting() && !gStopRequested; ++i) {
        // The clock moves before the frame, so the frame sees the new time.
        fakeClock->Advance(kScreenshotStep);
        runtime.RunFrame();
      }
    } else {
      runtime.SetTargetFrameRate(view->RefreshRate());
      runtime.Run([&] { return !gStopRequested && (after < 0 || runtime.Time().time < after); });
    }
    // Still inside the app's block, so the screen is captured while the game is alive. After a
    // failed script it shows where the script stopped, and the exit code stays 1.
    if (screenshot) {
      if (std::string why = view->Screenshot(options.screenshot); !why.empty()) {
        err << "discfootball: cannot write the screenshot: " << why << "\n";
        code = 1;
      } else {
        out << "discfootball: wrote " << options.screenshot << " after " << after << " s of game time\n";
      }
    }
  }
  // The app is gone by now, and the pointer must be cleared before audio is destroyed on return.
  render::Audio::SetCurrent(nullptr);
  return code;
}
