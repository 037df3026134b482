#pragma once
// A script of steps a person takes in the running game, for `discfootball --script`.
// One step a line, words split at spaces, "double quotes" around a word with spaces
// (\" and \\ inside), '#' starts a comment line. The steps:
//   tap NAME-OR-LABEL             press a shown control by object name or label
//   type FIELD TEXT               press the field, type the text (end with key return to submit)
//   drag FROM TO [SECONDS] [second-finger]
//                                 drag a finger from one place to another over SECONDS
//                                 (0.3 by default), a place being X Y (reference pixels)
//                                 or a shown object's name (its middle); second-finger
//                                 also touches a second finger down while the first rests
//   key KEY                       back, escape, tab, shift-tab, return, backspace
//   wait SECONDS                  let game time pass
//   wait-text TEXT [SECONDS]      until TEXT is shown (10 s by default), else fail
//   wait-gone TEXT [SECONDS]      until TEXT is no longer shown
//   wait-state STATE [SECONDS]    until the game state is STATE (a name: MAIN_MENU)
//   expect TEXT                   TEXT is shown now (an object name or a part of a text)
//   expect-not TEXT               TEXT is not shown now
//   expect-state STATE            the game state is STATE now
//   expect-layout                 the shown texts fit their boxes and the screen, the controls
//                                 are on the screen, large enough to press and apart
//   expect-uncovered NAME [OTHER...]
//                                 the shown object NAME (a toast) lies over no shown text
//                                 or control but its own, nor over the shown objects
//                                 OTHER (parts of a screen under a popup's backdrop)
//   expect-apart NAME OTHER...    what the shown object NAME draws (as its masks cut it)
//                                 meets nothing the shown objects OTHER draw
//   expect-in NAME top|bottom     the shown object NAME lies in that half of the screen
//   weather NAME                  (developers) the match's weather from now on: rain, snow,
//                                 fog, wind or none, shown at once in place of the room's
//   seed N                        (developers) the seed of local matches from now on: the bot
//                                 and the draws play the same way every run
//   screenshot FILE               write the screen as a PNG
//   wait-colours NAME COLOURS [SECONDS]
//                                 until the shown object's middle row, cut into as many
//                                 equal parts as COLOURS ("#rrggbb #rrggbb ..."), shows
//                                 each colour (near it) at its part's middle
//   repeat-until TEXT [ROUNDS]    the steps up to "end" again and again until TEXT is
//   ...                           shown (checked before each step), at most ROUNDS times
//   end                           (1000 by default), else fail; repeats do not nest
// In a match, "shooter" and "aim" are places too: on the player's turn the disc nearest
// behind the ball and the pull behind it that shoots it at the ball (`drag shooter aim`
// waits for the turn).
// Game time runs on a fixed step of 1/60 s, so a script plays the same on any machine;
// a wait-* step also lasts up to its seconds of real time, for outside services' answers,
// and fails once four times its seconds of real time have passed (its frames run slow).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/ui/ui_types.h"

namespace engine {
class FakeClock;
class Runtime;
}  // namespace engine

namespace render {
struct InputEvent;
}

struct ScriptStep {
  int line = 0;
  std::string command;
  std::vector<std::string> args;
};

struct ParsedScript {
  std::vector<ScriptStep> steps;
  std::string error;  // "LINE: why" when the script is not well formed
};

ParsedScript ParseScript(const std::string& text);

// What a script needs of the game beyond its UI.
struct ScriptHooks {
  std::function<std::string(const std::string& path)> screenshot;  // empty text on success
  std::function<void(const render::InputEvent&)> input;            // keys, as the window gives them
  std::function<std::string()> state;                               // the game state's name
  // Places the game names (reference pixels), when it has them now; isPlace tells its names.
  std::function<std::optional<engine::ui::Vec2>(const std::string& name)> place;
  std::function<bool(const std::string& name)> isPlace;
  // Drawing off while a finger waits for the turn: the other side's play runs at full speed.
  std::function<void(bool on)> drawing;
  // The colour drawn at a point (reference pixels) of the last frame.
  std::function<std::optional<engine::ui::Color>(engine::ui::Vec2 at)> colourAt;
  // True when a sprite of the world (the stadium's own) is drawn by an object of that name.
  std::function<bool(const std::string& name)> drawnInWorld;
  // True while the game plays against another phone (an online match): then its frames
  // keep to real time instead of running ahead of it.
  std::function<bool()> realTime;
  // The states the game entered since the last ask, in order (also those it left within
  // the frame it entered them): a failed wait-state names them.
  std::function<std::vector<std::string>()> enteredStates;
  // Chooses the weather by its name (see ChooseWeather); false for a name it does not know.
  std::function<bool(const std::string& name)> chooseWeather;
  // Seeds the local matches from now on.
  std::function<void(std::int32_t seed)> chooseSeed;
  // Seconds on the wall clock; a steady clock when not given (tests give their own).
  std::function<double()> wallSeconds;
};

struct ScriptFailure {
  int line = 0;
  std::string why;
};

// Plays the steps on the runtime's fake clock; the first failing step stops it.
std::optional<ScriptFailure> RunScript(const std::vector<ScriptStep>& steps, engine::Runtime& runtime,
                                       engine::FakeClock& clock, const ScriptHooks& hooks);

inline constexpr double kScriptFrameStep = 1.0 / 60;
