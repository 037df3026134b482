/*
 * Turns the command line into a GameOptions record, and tells why a screenshot path cannot be
 * written. The parser goes left to right and stops at the first problem, leaving its message in
 * error; options read before it stay set, so callers check error first. Numbers must fill their
 * whole text, and a repeated option keeps its last value.
 */
#include "app/game/game_options.h"

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <filesystem>

namespace {

// Both limits are also written out in the error messages below (86400 seconds, 8192 pixels), so
// they change together.
constexpr double kLongestRun = 24 * 3600;
constexpr int kLargestSide = 8192;

std::optional<double> ParseSeconds(const std::string& text) {
  double value = 0;
  const char* end = text.data() + text.size();
  // from_chars stops at the first character it cannot use, so the ptr check refuses "3s"; isfinite
  // is there for "nan", which does parse.
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || !std::isfinite(value) || value < 0 || value > kLongestRun) return std::nullopt;
  return value;
}

std::optional<int> ParseSide(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || value < 16 || value > kLargestSide) return std::nullopt;
  return value;
}

}  // namespace

const char* GameUsage() {
  return "usage: discfootball [--headless] [--size WxH] [--screenshot FILE] [--after SECONDS] [--script FILE]\n"
         "                    [--record FILE] [--match-harness]\n"
         "  --headless         draw offscreen even when a display is present\n"
         "  --size WxH         the window's size in pixels (default 1280x720)\n"
         "  --screenshot FILE  run headless as a new player, then write the screen as a PNG\n"
         "  --after SECONDS    game time before the screenshot or the end of the run (default 3)\n"
         "  --script FILE      play the steps of FILE (see the README); exit 1 at the first that fails\n"
         "  --record FILE      write the input log of each match played to FILE (replay it with discfootball-sim)\n"
         "  --match-harness    (developers) start in the match test harness: a match on this screen, no menus\n";
}

ParsedOptions ParseGameOptions(const std::vector<std::string>& args) {
  ParsedOptions out;
  GameOptions& o = out.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next argument whatever it looks like and moves i past it, so the loop does not
    // read it as an option.
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) {
        out.error = arg + " needs a value";
        return false;
      }
      into = args[++i];
      return true;
    };
    std::string v;
    if (arg == "--help" || arg == "-h") {
      // Parsing goes on after this, so a bad argument later in the line still gives an error.
      o.help = true;
    } else if (arg == "--match-harness") {
      o.matchHarness = true;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--screenshot") {
      if (!value(v)) return out;
      // The comma expression stores the message, then returns out.
      if (v.empty()) return out.error = "--screenshot needs a file name", out;
      o.screenshot = v;
    } else if (arg == "--script") {
      if (!value(v)) return out;
      if (v.empty()) return out.error = "--script needs a file name", out;
      o.script = v;
    } else if (arg == "--record") {
      if (!value(v)) return out;
      if (v.empty()) return out.error = "--record needs a file name", out;
      o.record = v;
    } else if (arg == "--after") {
      if (!value(v)) return out;
      o.after = ParseSeconds(v);
      if (!o.after) return out.error = "--after takes seconds from 0 to 86400, not \"" + v + "\"", out;
    } else if (arg == "--size") {
      if (!value(v)) return out;
      // Splits at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" leaves "720x2",
      // which ParseSide refuses.
      const size_t x = v.find('x');
      std::optional<int> w = x == std::string::npos ? std::nullopt : ParseSide(std::string_view(v).substr(0, x));
      std::optional<int> h = x == std::string::npos ? std::nullopt : ParseSide(std::string_view(v).substr(x + 1));
      if (!w || !h) return out.error = "--size takes WIDTHxHEIGHT from 16 to 8192, not \"" + v + "\"", out;
      o.width = *w;
      o.height = *h;
    } else {
      out.error = "unknown argument \"" + arg + "\"";
      return out;
    }
  }
  return out;
}

std::string ScreenshotTargetProblem(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path target(path);
  if (fs::is_directory(target, ec)) return path + " is a folder";
  fs::path folder = target.parent_path();
  // A bare name such as "shot.png" has no parent path, so the current folder is checked.
  if (folder.empty()) folder = ".";
  if (!fs::is_directory(folder, ec)) return "the folder " + folder.string() + " does not exist";
  if (::access(folder.c_str(), W_OK) != 0) return "the folder " + folder.string() + " is not writable";
  // An existing file can be read-only inside a writable folder, so it is checked on its own.
  if (fs::exists(target, ec) && ::access(target.c_str(), W_OK) != 0) return path + " is not writable";
  return {};
}
