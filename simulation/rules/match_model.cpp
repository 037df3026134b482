/*
 * Holds the shared rules that the game modes call to read and change a match. State lives in two
 * singletons of the frame: Match, with scores, phases and records, and Stadium, through which
 * ball, discs, goals and formation zones are found. Phase changes are requests written to
 * NextPhase, and once the match's end is requested neither further requests nor a second ending
 * have an effect. Formations run from the configured list through a player's zone to a glide for
 * each disc. CheckMatchSetup tests up front what the other functions rely on, such as the Stadium
 * without which GetStadium throws.
 */
#include "simulation/rules/match_model.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/log/log.h"
#include "simulation/messages/events.h"
#include "simulation/rules/enum_names.h"
#include "simulation/rules/formation.h"
#include "simulation/rules/launch_vector.h"
#include "simulation/rules/match_time.h"
#include "simulation/rules/pitch_geometry.h"
#include "simulation/rules/pitch_queries.h"

namespace rules {

const MatchPlayerPredicate PlayerPredicates::IsReady = [](MatchPlayer p) { return static_cast<bool>(p.Ready); };
const MatchPlayerPredicate PlayerPredicates::FormationSelected = [](MatchPlayer p) {
  return static_cast<bool>(p.FormationSelected);
};
const MatchPlayerPredicate PlayerPredicates::HasPlayerData = [](MatchPlayer p) {
  return static_cast<bool>(p.HasPlayerData);
};

// Falls back to default values, so callers need no null check. Code that must notice a missing
// configuration has to ask GetRuntimeConfig itself, as CheckMatchSetup does.
const RuntimeConfig& Config(const Frame& f) {
  static const RuntimeConfig kDefaults;
  const RuntimeConfig* c = GetRuntimeConfig(f);
  return c ? *c : kDefaults;
}

const SimulationConfig& SimConfig(const Frame& f) {
  static const SimulationConfig kDefaults;
  const SimulationConfig* c = GetSimulationConfig(f);
  return c ? *c : kDefaults;
}

// Returns the first problem found, or an empty string when the match can start. The order matters:
// the configuration is checked before the list it names, and the list before its formations are
// looked up.
std::string CheckMatchSetup(const Frame& f) {
  if (f.UpdateRate() <= 0) return "the match needs a positive update rate, not " + std::to_string(f.UpdateRate());
  if (GetRuntimeConfig(f) == nullptr) return "the match has no runtime configuration";
  const FormationList* list = GetFormationList(f);
  if (list == nullptr)
    return "the formation list " + std::to_string(Config(f).Formations.Id) + " is not among the match's assets";
  if (list->Values.empty()) return "the formation list " + std::to_string(list->Guid) + " holds no formation";
  for (size_t i = 0; i < list->Values.size(); ++i)
    if (list->GetFormation(f.Assets(), static_cast<int32_t>(i)) == nullptr)
      return "formation " + std::to_string(i) + " of the formation list is missing";
  // Kicks need set-ups of group 1. Regular time counts as reaching them only when extra time is
  // configured, so a match without it passes with no such set-up in the list.
  const GameplayConfig& g = Config(f).GameplayConfig;
  const Gameplay mode = g.GetGameplay();
  const bool reachesKicks = mode == Gameplay::Penalty || mode == Gameplay::Knockout ||
                            (mode == Gameplay::RegularTime && g.MatchExtraTimeDuration.Raw > 0);
  if (reachesKicks && list->GetFormationsByGroup(f.Assets(), 1).empty())
    return "the " + std::string(NameOf(mode)) + " match can reach penalty kicks, but the formation list " +
           std::to_string(list->Guid) + " holds no penalty set-up (group 1)";
  if (f.Map() == nullptr) return "the map " + std::to_string(f.Global().Map.Id) + " is not among the match's assets";
  if (f.Store().SingletonOwner(sim::ComponentTypeId<Stadium>::Value).IsNone())
    return "the map " + std::to_string(f.Global().Map.Id) + " has no entity with a Stadium";
  return {};
}

// Any slot other than 0 or 1 gives -1, which callers must filter out before using the result as an
// index.
int32_t GetOtherPlayer(int32_t player) {
  if (player == 0) return 1;
  if (player == 1) return 0;
  return -1;
}

// Adds the Match on first use, so this never fails for a frame that has none yet, but it needs a
// frame that may be changed.
Match& GetMatch(Frame& f) { return *f.GetOrAddSingleton<Match>(); }

Fixed GetFormationSelectCountdown(const Frame& f, const Match& m) {
  return TicksToSeconds(m.FormationSelectCountdownTicks, f.UpdateRate());
}
Fixed GetStartCountdown(const Frame& f, const Match& m) { return TicksToSeconds(m.StartCountdownTicks, f.UpdateRate()); }

bool TrueForAnyPlayer(const Match& m, const MatchPlayerPredicate& predicate) {
  // An empty predicate throws before any player is looked at, instead of counting as true or
  // false.
  if (!predicate) throw std::invalid_argument("predicate");
  for (const MatchPlayer& p : m.Players)
    if (predicate(p)) return true;
  return false;
}

bool TrueForAllPlayers(const Match& m, const MatchPlayerPredicate& predicate) {
  if (!predicate) throw std::invalid_argument("predicate");
  for (const MatchPlayer& p : m.Players)
    if (!predicate(p)) return false;
  return true;
}

void AddGameplayInfo(Frame&, Match& m, const GameplayInfo& info) {
  // The record store has a fixed capacity. When it is full the new record is lost and the earlier
  // ones stay, so a later lookup of that mode may find nothing.
  if (!m.GameplayRecords.Add(info)) {
    dflog::Error("gameplay record dropped: all " + std::to_string(m.GameplayRecords.Capacity()) + " are in use");
    return;
  }
  dflog::Error("saved record: " + std::string(rules::NameOf(info.CurrentMode)) + " score: " + std::to_string(info.P1Score) +
               "| " + std::to_string(info.P2Score));
}

// The earliest record of the mode wins if there are several. Without one a default record comes
// back, with no sign to the caller that nothing was found.
GameplayInfo GetGameplayRecords(Frame&, const Match& m, Gameplay gameplay) {
  for (const GameplayInfo& record : m.GameplayRecords)
    if (record.CurrentMode == gameplay) return record;
  return {};
}

void ResetFormationSelectedFlags(Match& m) {
  for (MatchPlayer& p : m.Players) p.FormationSelected = false;
}

// Formation selection happens before the match and between rounds, and each case leads on to a
// different phase. In any other phase the call does nothing.
void EndFormationSelectPhase(Match& m) {
  if (m.Phase == MatchPhase::SetupComplete) RequestPhase(m, MatchPhase::MatchStart);
  else if (m.Phase == MatchPhase::EndOfRoundFormationSelect) RequestPhase(m, MatchPhase::RoundStart);
}

void ApplyPlayerSelectedFormations(Frame& f, Fixed duration) {
  for (int32_t p = 0; p < Constants::PlayerCount; ++p) ApplySelectedFormation(f, p, duration);
}

void ApplyPlayerFormation(Frame& f, const Formation& formation, Fixed duration) {
  for (int32_t p = 0; p < Constants::PlayerCount; ++p) ApplyFormation(f, p, formation, duration);
}

// True from the moment the end is requested, not just once the phase is reached, so the guards
// built on it also hold within the step of the request.
bool MatchEndRequested(const Match& m) { return m.NextPhase == MatchPhase::MatchEnd || m.Phase == MatchPhase::MatchEnd; }

// Writes NextPhase and leaves Phase alone. Normally the last request wins; the exceptions are a
// match end, which nothing replaces, and a round end, which a turn end does not replace.
void RequestPhase(Match& m, MatchPhase phase) {
  if (MatchEndRequested(m)) return;
  // A round ended (by a goal or a foul) in this step is not turned back into a turn's end
  // by a turn timer running out in the same step: the goal wins.
  if (phase == MatchPhase::TurnEnd && m.NextPhase == MatchPhase::RoundEnd && m.Phase != MatchPhase::RoundEnd) return;
  m.NextPhase = phase;
}

// Settles the winner by score, and on a draw by readiness: at 2-2 with only player 1 ready, player
// 1 wins. If both or neither are ready, Winner keeps the value it had.
void EndMatch(Frame& f, MatchEndReason reason) {
  Match& m = GetMatch(f);
  // The first ending stands: a later call changes neither winner nor reason.
  if (MatchEndRequested(m)) return;
  dflog::Info("match is ended");
  const int32_t s0 = m.Players[0].Score;
  const int32_t s1 = m.Players[1].Score;
  if (s0 != s1) {
    m.Winner = HandleOf(m.Players[s0 > s1 ? 0 : 1]);
  } else {
    dflog::Debug("[DEBUG] Match End => Draw");
    const bool r0 = m.Players[0].Ready;
    const bool r1 = m.Players[1].Ready;
    if (r0 != r1) {
      m.Winner = HandleOf(m.Players[r0 ? 0 : 1]);
      dflog::Debug("[DEBUG] Winner => Player " + m.Winner.ToString() + " " + (r0 ? "True" : "False") + " " +
                   (r1 ? "True" : "False"));
    }
  }
  m.EndReason = reason;
  m.NextPhase = MatchPhase::MatchEnd;
}

// For endings whose winner the caller decides; the scores are not consulted. As in EndMatch, an
// ending already requested is kept.
void EndMatchWithWinner(Match& m, PlayerRef winner, MatchEndReason reason) {
  if (MatchEndRequested(m)) return;
  m.Winner = winner;
  m.EndReason = reason;
  m.NextPhase = MatchPhase::MatchEnd;
}

// Counts the goal twice on purpose of two readers: the player's Score, which EndMatch compares,
// and the running mode's GameplayInfo, the kind of entry kept in the records. A scorer who is not
// one of the two players changes nothing and gives 0.
int32_t AddGoal(Match& m, PlayerRef scorer) {
  const int32_t slot = scorer.Slot();
  if (slot < 0 || slot >= Constants::PlayerCount) return 0;
  MatchPlayer& p = m.Players[static_cast<size_t>(slot)];
  p.Score += 1;
  if (slot == 0) m.GameplayInfo.P1Score += 1;
  else m.GameplayInfo.P2Score += 1;
  return p.Score;
}

void LogInvalidDiscSelection(const char* system, int32_t selection) {
  dflog::Error(std::string(system) + " enabled with invalid DiscSelection of '" + std::to_string(selection) +
               "', forcing return to MatchPhase 'DiscSelect'");
}

const Formation* GetSelectedFormation(Frame& f, const MatchPlayer& p) { return GetFormation(f, p.FormationSelection); }

void ApplySelectedFormation(Frame& f, int32_t player, Fixed duration) {
  const Match& m = GetMatch(f);
  // A selection that resolves to no formation leaves the discs where they are.
  if (const Formation* formation = GetSelectedFormation(f, m.Players[static_cast<size_t>(player)]))
    ApplyFormation(f, player, *formation, duration);
}

void ApplyFormation(Frame& f, int32_t player, const Formation& formation, Fixed duration) {
  ApplyFormationToDiscs(f, player, formation, duration);
}

void LaunchDisc(Frame& f, int32_t player, int32_t discIndex, const Input& input) {
  const MatchPlayer& p = GetMatch(f).Players[static_cast<size_t>(player)];
  const EntityRef e = GetDiscEntity(f, player, discIndex);
  // Written for every launch, so a plain shot also clears a flag left over from an earlier curve
  // shot.
  if (Disc* disc = f.Get<Disc>(e)) disc->CurveShotActive = p.CurveShot != 0;
  ApplyImpulse(f, e, LaunchVector(input.DiscLaunch.Angle, input.DiscLaunch.Power));
  FrameEvents(f).DiscLaunchEvent();
}

Stadium& GetStadium(Frame& f) {
  Stadium* s = f.GetSingleton<Stadium>();
  // Unlike the Match, a Stadium cannot be created on demand, since its entities come from the map.
  if (s == nullptr) throw std::logic_error("the frame has no Stadium: the map was not loaded");
  return *s;
}

FixedVector2 GetBallPosition(Frame& f) { return PositionOf(f, GetStadium(f).BallEntity); }
Fixed GetBallRadius(Frame& f) { return BoundingRadiusOf(f, GetStadium(f).BallEntity); }
bool BallIsSleeping(Frame& f) { return IsSleeping(f, GetStadium(f).BallEntity); }

// Stops at the first body still moving, the ball being asked first; one moving disc of either side
// is enough for false.
bool BallAndAllDiscsAreSleeping(Frame& f) {
  if (!BallIsSleeping(f)) return false;
  for (int32_t p = 0; p < Constants::PlayerCount; ++p)
    if (!DiscsAreSleeping(f, p)) return false;
  return true;
}

void ClearBallVelocity(Frame& f) { ClearVelocity(f, GetStadium(f).BallEntity); }

void ClearAllVelocities(Frame& f) {
  ClearBallVelocity(f);
  for (int32_t p = 0; p < Constants::PlayerCount; ++p) ClearAllDiscVelocities(f, p);
}

void MoveBall(Frame& f, FixedVector2 position, Fixed duration) {
  StartSmoothMove(f, GetStadium(f).BallEntity, position, duration);
}
void MoveBallToCenter(Frame& f, Fixed duration) { MoveBall(f, FixedVector2::Zero, duration); }
// The raw value is -4.5, so the ball glides to (0, -4.5).
void MoveBallVeryCloseToTheWall(Frame& f, Fixed duration) { MoveBall(f, FixedVector2::FromRaw(0, -294912), duration); }

// The indices are not checked here: both must be within the stadium's arrays, and a -1 from
// GetOtherPlayer would turn into a huge size_t.
EntityRef GetDiscEntity(Frame& f, int32_t player, int32_t discIndex) {
  return GetStadium(f).Players[static_cast<size_t>(player)].DiscEntities[static_cast<size_t>(discIndex)];
}

bool DiscIsSleeping(Frame& f, int32_t player, int32_t discIndex) {
  return IsSleeping(f, GetDiscEntity(f, player, discIndex));
}

bool DiscsAreSleeping(Frame& f, int32_t player) {
  for (int32_t d = 0; d < Constants::PlayerDiscCount; ++d)
    if (!DiscIsSleeping(f, player, d)) return false;
  return true;
}

void ClearDiscVelocity(Frame& f, int32_t player, int32_t discIndex) {
  ClearVelocity(f, GetDiscEntity(f, player, discIndex));
}

void ClearCurveShotFlags(Frame& f) {
  for (int32_t p = 0; p < Constants::PlayerCount; ++p)
    for (int32_t d = 0; d < Constants::PlayerDiscCount; ++d)
      if (Disc* disc = f.Get<Disc>(GetDiscEntity(f, p, d))) disc->CurveShotActive = false;
}

void ClearAllDiscVelocities(Frame& f, int32_t player) {
  for (int32_t d = 0; d < Constants::PlayerDiscCount; ++d) ClearDiscVelocity(f, player, d);
}

// Pairs positions and discs by index and stops at the shorter of the two: four positions for five
// discs move the first four and leave the last in place. Positions are placed within the player's
// own zone, so one formation can serve either side; without a zone nothing moves.
void ApplyFormationToDiscs(Frame& f, int32_t player, const Formation& formation, Fixed duration) {
  const StadiumPlayer& sp = GetStadium(f).Players[static_cast<size_t>(player)];
  const FormationZone* zone = f.Get<FormationZone>(sp.FormationZoneEntity);
  if (zone == nullptr) return;
  const size_t count = std::min(formation.Positions.size(), sp.DiscEntities.size());
  for (size_t i = 0; i < count; ++i)
    StartSmoothMove(f, sp.DiscEntities[i], PlaceInZone(zone->Min, zone->Max, formation.Positions[i]), duration);
}

// Takes the radius into the box test, measured around the goal entity's position. A side whose
// entity has no Goal gives false.
bool IsInsideGoal(Frame& f, int32_t player, FixedVector2 position, Fixed radius) {
  const EntityRef goalEntity = GetStadium(f).Players[static_cast<size_t>(player)].GoalEntity;
  const Goal* goal = f.Get<Goal>(goalEntity);
  return goal != nullptr && IsInsideBox(PositionOf(f, goalEntity), goal->Extents, position, radius);
}

// Ticks divided by the update rate: 90 ticks at 60 per second are 1.5 seconds.
Fixed GetTimer(const Frame& f, const TurnData& t) { return TicksToSeconds(t.TimerTicks, f.UpdateRate()); }
Fixed GetTotalTimer(const Frame& f, const TurnData& t) { return TicksToSeconds(t.TotalTimerTicks, f.UpdateRate()); }
// Gives whole seconds remaining, worked out from the configured deadline length and the turn's
// DeadlineTicks, where the two timers above convert a single tick count.
Fixed GetDeadlineTimer(const Frame& f, const TurnData& t) {
  return WholeSecondsLeft(Config(f).GetDeadlineDurationTicks(f), t.DeadlineTicks, f.UpdateRate());
}

// Null when the configured reference does not resolve. The two functions below turn that into a
// null formation and a count of 0, so their callers need not check the list.
const FormationList* GetFormationList(const Frame& f) { return Config(f).Formations.Resolve(f); }

const Formation* GetFormation(const Frame& f, int32_t index) {
  const FormationList* list = GetFormationList(f);
  return list ? list->GetFormation(f.Assets(), index) : nullptr;
}

int32_t FormationCount(const Frame& f) {
  const FormationList* list = GetFormationList(f);
  return list ? static_cast<int32_t>(list->Values.size()) : 0;
}

}  // namespace rules
