#pragma once
// The game's command line:
//   discfootball [--headless] [--size WxH] [--screenshot FILE] [--after SECONDS] [--script FILE] [--record FILE]
// --screenshot runs without a window, as a new player, for --after seconds of game
// time (3 by default), writes what the window would show as a PNG and exits.
// --after alone ends the run after that much game time. --script plays a script of
// steps (app/game/game_script.h) on a fixed frame step, in the window when there is
// a display, and exits 1 at the first step that fails.
// --record FILE writes the input log of each match played to FILE.

#include <optional>
#include <string>
#include <vector>

struct GameOptions {
  bool headless = false;
  int width = 1280;
  int height = 720;
  std::string screenshot;           // empty: no screenshot
  std::string script;               // empty: no script
  std::string record;               // the input log of each match is written here; empty: none
  std::optional<double> after;      // seconds of game time before the run ends
  bool help = false;
  bool matchHarness = false;        // a developer's start: the match test harness, no menus
};

struct ParsedOptions {
  GameOptions options;
  std::string error;  // empty when the line was good
};

ParsedOptions ParseGameOptions(const std::vector<std::string>& args);
const char* GameUsage();

// Why a screenshot cannot be written to `path` (its folder is missing or not
// writable, or the path is a folder), empty when it can.
std::string ScreenshotTargetProblem(const std::string& path);
