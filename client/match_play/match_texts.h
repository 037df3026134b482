#pragma once
// The texts the match's widgets show for its numbers: the clocks, the turn
// timer, the match deadline and the panel's mode and phase lines.

#include <string>
#include <string_view>

#include "simulation/state/enums.h"
#include "simulation/state/sim_types.h"

namespace match_texts {

// Whole seconds as "HH:MM:SS" (65 -> "00:01:05").
std::string Clock(long long seconds);
// The remaining match time of the panel's clock: the whole seconds of a fixed-point
// value (raw >> 16); empty when that is 0 or less (the clock then keeps its text).
std::string PanelClock(Fixed remaining);
// A turn's remaining seconds rounded to whole seconds (halves to even) as "MM:SS".
std::string TurnTimer(float remainingSeconds);
// "End in " and the deadline as a time span rounded to milliseconds:
// [d.]hh:mm:ss[.fffffff], the fraction only when it is not zero.
std::string Deadline(Fixed remaining);
// The formation countdown's whole seconds as "n s".
std::string FormationTimer(int seconds);

// The panel's mode line: "Knockout", "Penalty", "Arena", else empty; "Score to Win"
// is the text of a panel that is off (goal to win).
std::string GameplayText(Gameplay mode);
// The phase line for a gameplay-phase value in a mode.
std::string PhaseText(Gameplay mode, int phase);
// The line under the loser's name on the result page for how the match ended: nothing
// for a match played out, else what the loser did ("Left the match").
std::string EndReasonText(MatchEndReason reason);
// The same line for an end reason by its name, as the game server keeps a settled match's
// ("DisconnectTime"); nothing for a name of no end reason.
std::string EndReasonTextNamed(std::string_view name);

// The penalty kick marker of a kick turn: (turn - 1) / 2.
inline int PenaltyMarker(int turn) { return (turn - 1) / 2; }

}  // namespace match_texts
