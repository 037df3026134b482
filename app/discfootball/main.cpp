// The game: runs the client from its splash screen.

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "app/game/game_options.h"
#include "app/game/run_game.h"

namespace {

// Only sets a flag, as little else is allowed inside a signal handler.
void RequestStop(int) { gStopRequested = true; }

}  // namespace

int main(int argc, char** argv) {
  // argv[0] is left out of the options; it serves below to find the content folder.
  std::vector<std::string> args(argv + 1, argv + argc);
  ParsedOptions parsed = ParseGameOptions(args);
  if (!parsed.error.empty()) {
    std::cerr << "discfootball: " << parsed.error << "\n" << GameUsage();
    return 2;
  }
  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
  return RunGame(parsed.options, FindContentDir(argv[0]), std::cout, std::cerr);
}
