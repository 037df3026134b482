#pragma once
// Operations on the match's singletons and their records (Match, MatchPlayer,
// Stadium, StadiumPlayer, TurnData), the formation lookups and the players'
// predicates: every rule system reaches the state through these.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/sim/frame.h"
#include "simulation/state/components.h"
#include "simulation/state/runtime_config.h"
#include "simulation/state/simulation_config.h"

class Formation;
class FormationList;

namespace rules {

// The frame's settings, as the game's own records.
const RuntimeConfig& Config(const sim::Frame& f);
const SimulationConfig& SimConfig(const sim::Frame& f);

// Empty when the match can start; otherwise what is wrong: a step rate of 0, or
// a formation list that is missing, empty or names a missing formation.
std::string CheckMatchSetup(const sim::Frame& f);

using MatchPlayerPredicate = std::function<bool(MatchPlayer)>;

namespace PlayerPredicates {
extern const MatchPlayerPredicate IsReady;
extern const MatchPlayerPredicate FormationSelected;
extern const MatchPlayerPredicate HasPlayerData;
}  // namespace PlayerPredicates

// 1 for 0, 0 for 1, -1 for any other value.
int32_t GetOtherPlayer(int32_t player);
inline sim::PlayerRef HandleOf(const MatchPlayer& p) { return sim::PlayerRef::FromSlot(p.PlayerRef); }

// --- Match
Match& GetMatch(sim::Frame& f);
sim::Fixed GetFormationSelectCountdown(const sim::Frame& f, const Match& m);
sim::Fixed GetStartCountdown(const sim::Frame& f, const Match& m);
// std::invalid_argument naming "predicate" for an empty predicate.
bool TrueForAnyPlayer(const Match& m, const MatchPlayerPredicate& predicate);
bool TrueForAllPlayers(const Match& m, const MatchPlayerPredicate& predicate);
void AddGameplayInfo(sim::Frame& f, Match& m, const GameplayInfo& info);
// The first record of that mode; an all-zero record when there is none.
GameplayInfo GetGameplayRecords(sim::Frame& f, const Match& m, Gameplay gameplay);
void ResetFormationSelectedFlags(Match& m);
void EndFormationSelectPhase(Match& m);
void ApplyPlayerSelectedFormations(sim::Frame& f, sim::Fixed duration);
void ApplyPlayerFormation(sim::Frame& f, const Formation& formation, sim::Fixed duration);

// Once the end of the match has been asked for, the result is final.
bool MatchEndRequested(const Match& m);
// Asks for a phase; ignored once the end has been asked for.
void RequestPhase(Match& m, MatchPhase phase);
// The higher score wins; a draw goes to the one player who is ready, if only one is.
void EndMatch(sim::Frame& f, MatchEndReason reason);
// Ends the match for `winner` whatever the scores (forfeit, disconnections).
void EndMatchWithWinner(Match& m, sim::PlayerRef winner, MatchEndReason reason);

// A goal that counts: the scorer's match score and the mode's score grow by one.
// Returns the scorer's new match score.
int32_t AddGoal(Match& m, sim::PlayerRef scorer);

void LogInvalidDiscSelection(const char* system, int32_t selection);

// --- MatchPlayer (by player index)
const Formation* GetSelectedFormation(sim::Frame& f, const MatchPlayer& p);
void ApplySelectedFormation(sim::Frame& f, int32_t player, sim::Fixed duration);
void ApplyFormation(sim::Frame& f, int32_t player, const Formation& formation, sim::Fixed duration);
void LaunchDisc(sim::Frame& f, int32_t player, int32_t discIndex, const Input& input);

// --- Stadium
Stadium& GetStadium(sim::Frame& f);
sim::FixedVector2 GetBallPosition(sim::Frame& f);
sim::Fixed GetBallRadius(sim::Frame& f);
// The same bounding radius: the ball is one centred circle.
inline sim::Fixed GetBallBroadRadius(sim::Frame& f) { return GetBallRadius(f); }
bool BallIsSleeping(sim::Frame& f);
bool BallAndAllDiscsAreSleeping(sim::Frame& f);
void ClearBallVelocity(sim::Frame& f);
void ClearAllVelocities(sim::Frame& f);
void MoveBall(sim::Frame& f, sim::FixedVector2 position, sim::Fixed duration);
void MoveBallToCenter(sim::Frame& f, sim::Fixed duration);
void MoveBallVeryCloseToTheWall(sim::Frame& f, sim::Fixed duration);

// --- StadiumPlayer (by player index)
sim::EntityRef GetDiscEntity(sim::Frame& f, int32_t player, int32_t discIndex);
bool DiscIsSleeping(sim::Frame& f, int32_t player, int32_t discIndex);
bool DiscsAreSleeping(sim::Frame& f, int32_t player);
void ClearDiscVelocity(sim::Frame& f, int32_t player, int32_t discIndex);
void ClearAllDiscVelocities(sim::Frame& f, int32_t player);
// Every disc's curve-shot flag off: a curve shot lasts one launch.
void ClearCurveShotFlags(sim::Frame& f);
void ApplyFormationToDiscs(sim::Frame& f, int32_t player, const Formation& formation, sim::Fixed duration);
bool IsInsideGoal(sim::Frame& f, int32_t player, sim::FixedVector2 position, sim::Fixed radius = sim::Fixed::Zero);

// --- TurnData
inline bool IsFirstTurn(const TurnData& t) { return t.Number == 1; }
// A goal on the first turn of a round is a foul, except in the kick modes: there every
// kick starts a round, and a foul on it would let a level shoot-out foul for ever.
inline bool GoalIsFoul(const Match& m) {
  const Gameplay mode = m.GameplayInfo.CurrentMode;
  return IsFirstTurn(m.TurnData) && mode != Gameplay::Penalty && mode != Gameplay::Knockout;
}
inline bool IsDiscSelected(const TurnData& t) {
  return static_cast<uint32_t>(t.DiscSelection) < static_cast<uint32_t>(Constants::PlayerDiscCount);
}
sim::Fixed GetTimer(const sim::Frame& f, const TurnData& t);
sim::Fixed GetTotalTimer(const sim::Frame& f, const TurnData& t);
sim::Fixed GetDeadlineTimer(const sim::Frame& f, const TurnData& t);

// --- Formations
const FormationList* GetFormationList(const sim::Frame& f);
const Formation* GetFormation(const sim::Frame& f, int32_t index);
int32_t FormationCount(const sim::Frame& f);

}  // namespace rules
