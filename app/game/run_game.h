#pragma once
// One run of the game from its command line: in a window when a display is present
// (else offscreen), at the display's refresh rate on the real clock; a screenshot
// run goes headless on a fixed frame step, as a new player in a fresh data folder.

#include <atomic>
#include <filesystem>
#include <iosfwd>
#include <string>

#include "app/game/game_options.h"

// Set from a signal handler to end the run after the current frame.
extern std::atomic<bool> gStopRequested;

// The exit code: 0 done, 1 the run failed (no screen, unwritable file), 2 a bad command line.
int RunGame(const GameOptions& options, const std::string& contentDir, std::ostream& out, std::ostream& err);

// The content folder: $DF_CONTENT_DIR, else "content" here, else the one of the
// source tree the executable was built in (found from the executable's place).
std::string FindContentDir(const std::string& executablePath);

// A screenshot run's data folder is "discfootball-<pid>-<n>" in the temporary
// folder. One of ours whose process is gone was left by a run that was killed:
// the next run removes it (called as it makes its own).
void RemoveLeftoverDataFolders(const std::filesystem::path& tempDir);
