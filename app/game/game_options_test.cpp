// The game's command line: good lines run, bad ones are refused with a reason, and
// a screenshot that cannot be written fails before the run and says why.

#include "app/game/game_options.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <sstream>

#include "app/game/run_game.h"
#include "platform/engine/test_support.h"
#include "platform/render/png_image.h"

namespace {

// With no arguments the parse must give an empty `error` and untouched defaults; `none` is kept so
// that the last check can show the harness stays off unless its flag is given.
TEST(GameOptions, GoodLines) {
  const ParsedOptions none = ParseGameOptions({});
  EXPECT_EQ(none.error, "");
  EXPECT_FALSE(none.options.headless);
  EXPECT_TRUE(none.options.screenshot.empty());

  const ParsedOptions shot = ParseGameOptions({"--screenshot", "out.png", "--after", "2.5", "--size", "640x360"});
  // An ASSERT, since `after` is dereferenced below and holds nothing to compare when the line was
  // refused.
  ASSERT_EQ(shot.error, "");
  EXPECT_EQ(shot.options.screenshot, "out.png");
  EXPECT_DOUBLE_EQ(*shot.options.after, 2.5);
  EXPECT_EQ(shot.options.width, 640);
  EXPECT_EQ(shot.options.height, 360);
  EXPECT_TRUE(ParseGameOptions({"--headless"}).options.headless);
  EXPECT_TRUE(ParseGameOptions({"--help"}).options.help);
  EXPECT_TRUE(ParseGameOptions({"--match-harness"}).options.matchHarness);
  EXPECT_FALSE(none.options.matchHarness) << "a player's start never opens the harness";
}

// The quoted reasons make the refusal repeat the word it could not use. "1e9" is a well-formed
// number, so it has to be refused for its size, while "3s" starts as a number and has to be
// refused for what follows it.
TEST(GameOptions, BadLinesAreRefusedWithTheReason) {
  const struct {
    std::vector<std::string> args;
    const char* reason;
  } cases[] = {
      {{"--after"}, "--after needs a value"},
      {{"--after", "soon"}, "\"soon\""},
      {{"--after", "-1"}, "\"-1\""},
      {{"--after", "nan"}, "\"nan\""},
      {{"--after", "1e9"}, "\"1e9\""},
      {{"--after", "3s"}, "\"3s\""},
      {{"--screenshot"}, "--screenshot needs a value"},
      {{"--screenshot", ""}, "needs a file name"},
      {{"--size", "big"}, "\"big\""},
      {{"--size", "0x100"}, "\"0x100\""},
      {{"--size", "640x"}, "\"640x\""},
      {{"--fullscreen"}, "unknown argument \"--fullscreen\""},
  };
  for (const auto& c : cases) {
    const ParsedOptions parsed = ParseGameOptions(c.args);
    // `reason` is only a part of the message, so the rest may be reworded. A line that is wrongly
    // accepted fails here too, because its empty error contains no reason.
    EXPECT_NE(parsed.error.find(c.reason), std::string::npos) << c.args[0] << " gave: " << parsed.error;
  }
}

TEST(GameOptions, ScreenshotTargets) {
  engine::TempFolder folder("game_options");
  std::filesystem::create_directories(folder.path);
  // The file does not exist yet; a folder to hold it is enough for an empty answer.
  EXPECT_EQ(ScreenshotTargetProblem((folder.path / "shot.png").string()), "");
  EXPECT_NE(ScreenshotTargetProblem((folder.path / "missing" / "shot.png").string()).find("does not exist"),
            std::string::npos);
  EXPECT_NE(ScreenshotTargetProblem(folder.path.string()).find("is a folder"), std::string::npos);
}

TEST(RunGame, AnUnwritableScreenshotFailsBeforeTheRunAndSaysWhy) {
  GameOptions options;
  options.screenshot = "/nonexistent-folder/shot.png";
  options.after = 1;
  std::ostringstream out, err;
  EXPECT_EQ(RunGame(options, "content", out, err), 1);
  // The exit code alone does not tell what failed, so the message must name both the screenshot
  // and its folder.
  EXPECT_NE(err.str().find("cannot write the screenshot"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("/nonexistent-folder"), std::string::npos);
}

TEST(RunGame, AScreenshotRunWritesWhatTheScreenShows) {
  engine::TempFolder folder("run_game");
  std::filesystem::create_directories(folder.path);
  GameOptions options;
  options.screenshot = (folder.path / "start.png").string();
  options.after = 0.5;
  options.width = 640;
  options.height = 360;
  std::ostringstream out, err;
  // The content folder comes from the environment, so DF_CONTENT_DIR must be set for this test. A
  // failed run stops here, before its picture is loaded.
  ASSERT_EQ(RunGame(options, std::getenv("DF_CONTENT_DIR"), out, err), 0) << err.str();
  EXPECT_NE(out.str().find("wrote"), std::string::npos);
  const auto shot = render::PngImage::Load(options.screenshot);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->Width(), 640);
  // The picture has 640 x 360 = 230400 pixels, so over 2000 near-white ones is just under 1%:
  // enough to tell drawn text from an empty dark frame without fixing the layout.
  EXPECT_GT(shot->Count({0, 0, 640, 360}, [](render::Color c) { return c.r > 200 && c.g > 200 && c.b > 200; }), 2000)
      << "the title and the log-in form are drawn";
}

TEST(RunGame, AScreenshotRunKeepsTheDataAndKeyFoldersItWasGiven) {
  engine::TempFolder folder("run_game_dirs");
  std::filesystem::create_directories(folder.path / "data");
  std::filesystem::create_directories(folder.path / "keys");
  // A run without a server may store nothing; an unreadable settings file shows where it reads.
  std::ofstream(folder.path / "data" / "settings.json") << "not settings";
  ::setenv("DF_DATA_DIR", (folder.path / "data").c_str(), 1);
  ::setenv("DF_KEY_DIR", (folder.path / "keys").c_str(), 1);
  GameOptions options;
  options.screenshot = (folder.path / "shot.png").string();
  options.after = 0.2;
  options.width = 320;
  options.height = 180;
  std::ostringstream out, err;
  // The code is checked only after both variables are unset: a failing ASSERT returns at once and
  // would leave them set for later tests in this process.
  const int code = RunGame(options, std::getenv("DF_CONTENT_DIR"), out, err);
  // Copied before `unsetenv`, which may invalidate the pointer from `getenv`. A variable the run
  // had cleared gives "", which fails the comparison below.
  const std::string dataDir = std::getenv("DF_DATA_DIR") ? std::getenv("DF_DATA_DIR") : "";
  ::unsetenv("DF_DATA_DIR");
  ::unsetenv("DF_KEY_DIR");
  ASSERT_EQ(code, 0) << err.str();
  EXPECT_EQ(dataDir, (folder.path / "data").string()) << "the caller's folder is still the one set";
  bool setAside = false;
  // Only the start of the name is compared, so whatever follows "corrupt" is free.
  for (const auto& entry : std::filesystem::directory_iterator(folder.path / "data"))
    setAside = setAside || entry.path().filename().string().starts_with("settings.json.corrupt");
  EXPECT_TRUE(setAside) << "the run read its settings there (and set the unreadable file aside)";
}

TEST(RunGame, HelpPrintsTheUsage) {
  GameOptions options;
  options.help = true;
  std::ostringstream out, err;
  EXPECT_EQ(RunGame(options, "content", out, err), 0);
  EXPECT_NE(out.str().find("--screenshot FILE"), std::string::npos);
}

TEST(DataFolders, AFolderLeftByAKilledRunGoesAtTheNextStartAndNothingElse) {
  engine::TempFolder temp{"leftovers"};
  // A child that exits at once supplies a process id that is known to be dead. `_exit` keeps it
  // from running the test program's exit handlers, and `waitpid` reaps it, as an unreaped child
  // still counts as an existing process.
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  ::waitpid(gone, nullptr, 0);
  const std::string dead = std::to_string(gone), alive = std::to_string(::getpid());
  namespace fs = std::filesystem;
  // The name carries the owner's process id, then a number: with id 4242 it is
  // "discfootball-4242-17".
  const fs::path left = temp.path / ("discfootball-" + dead + "-17");
  // Each of these differs from `left` in one respect, so a removal that skips one of the checks
  // loses a folder here.
  const fs::path kept[] = {temp.path / ("discfootball-" + alive + "-18"),  // a run that is still going
                           temp.path / "discfootball-123456789",            // not of that form
                           temp.path / ("other-" + dead + "-19")};
  // The folder is not empty, so removing it has to take its contents along.
  fs::create_directories(left / "keys");
  for (const fs::path& p : kept) fs::create_directories(p);
  const fs::path file = temp.path / ("discfootball-" + dead + "-20");  // not a folder
  std::ofstream(file) << "x";
  RemoveLeftoverDataFolders(temp.path);
  EXPECT_FALSE(fs::exists(left));
  for (const fs::path& p : kept) EXPECT_TRUE(fs::is_directory(p)) << p;
  EXPECT_TRUE(fs::exists(file));
}

}  // namespace
