#pragma once
// How a phases panel's row reads: where the player stands in each phase of his
// tournament (its kind, his places and points, how many move on, whether he is out and
// his final place) and his result in each of the phase's rounds. The figures are the
// backend's, reckoned from the settled matches.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/tournaments/tournament_records.h"

namespace tournament_rules {

// Out of the phase: his losses reached its limit, or a past phase let him not go on.
bool IsUserKnockedOut(const tournaments::Tournament& t, const tournaments::Phase& phase);
// "SE bracket", "DE bracket", "Arena | Max 3 loses", "RR Group | Deathmatch", ...
std::string PhaseTypeText(const tournaments::Phase& phase);
// The teams a place of the phase is out of: its group's, else the phase's.
int PhaseGroupSize(const tournaments::Phase& phase);
// "5" or "5-8".
std::string PositionRange(const tournaments::Phase& phase);
// "<b>Position</b> 5-8/16".
std::string UserPosition(const tournaments::Phase& phase);
// "| You finished <b>#3</b>", or the wait for it.
std::string FinalPlaceText(const tournaments::Tournament& t);

// A three-state progress display: before, during, after.
enum class Progress { Before, During, After };

struct PhaseRow {
  std::string title, status;
  bool arenaButton = false, bracketButton = false, roundRobinButton = false;
  std::vector<int> rounds;  // the round rows' ids
  bool timerShown = false;  // counting down to the next phase's start
  std::int64_t timerTarget = 0;
  bool statsShown = false;
  std::string position, points;
  bool warningShown = false;
  std::string warning;
  bool contentEnabled = true;
  Progress phaseProgress = Progress::Before, finishProgress = Progress::Before;
  bool finishShown = false;
  std::string finishTitle, finishStatus;
  bool finishWarningShown = false;
  std::string finishWarning;
};
PhaseRow PhaseRowFor(const tournaments::Tournament& t, const tournaments::Phase& phase);

inline constexpr const char* kWinColor = "3DD07A";
inline constexpr const char* kLoseColor = "E05050";
// "Round 2 - BO3".
std::string RoundInfo(const tournaments::Round& round);
// His result in a round: from the first of his matches (`mine`) of that phase and round.
std::string RoundMatchStatus(const tournaments::Phase& phase, const tournaments::Round& round, const std::vector<tournaments::Match>& mine,
                             std::int64_t me);

}  // namespace tournament_rules
