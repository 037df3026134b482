#include "simulation/state/records.h"

#include "simulation/state/value_hash.h"

Fixed ClampedPower(const DiscLaunchInput& input) {
  const uint16_t p = input.Power > DiscLaunchInput::MaxPower ? DiscLaunchInput::MaxPower : input.Power;
  return Fixed::FromInt(p);
}

void Serialize(sim::StateStream& s, CurveShotState& r) {
  s.Serialize(r.TickCount);
  s.Serialize(r.Unused);
  s.Serialize(r.ForceMultiplier);
  s.Serialize(r.ForceDirection);
}
void Serialize(sim::StateStream& s, DiscLaunchInput& r) {
  s.Serialize(r.Angle);
  s.Serialize(r.Power);
}
void Serialize(sim::StateStream& s, GameplayInfo& r) {
  s.Serialize(r.CurrentMode);
  s.Serialize(r.GameTurn);
  s.Serialize(r.P1Score);
  s.Serialize(r.P2Score);
}
void Serialize(sim::StateStream& s, GoalRelocationZone& r) {
  s.Serialize(r.Depth);
  s.Serialize(r.Unused);
  s.Serialize(r.Direction);
  s.Serialize(r.YRange);
  Serialize(s, r.RowOrigins);
}
void Serialize(sim::StateStream& s, InitData& r) { s.Serialize(r.TimerTicks); }
void Serialize(sim::StateStream& s, Input& r) { Serialize(s, r.DiscLaunch); }
void Serialize(sim::StateStream& s, MatchPlayer& r) {
  s.Serialize(r.CurveShot);
  for (uint8_t& b : r.Unused) s.Serialize(b);
  s.Serialize(r.FormationSelection);
  s.Serialize(r.PlayerRef);
  s.Serialize(r.Score);
  s.Serialize(r.TurnDisconnects);
  s.Serialize(r.TurnDuration);
  s.Serialize(r.FormationSelected);
  s.Serialize(r.HasPlayerData);
  s.Serialize(r.Ready);
}
void Serialize(sim::StateStream& s, RoundData& r) {
  s.Serialize(r.FoulUIAnimationEndFrame);
  s.Serialize(r.GoalCelibrationEndFrame);
  s.Serialize(r.Number);
  s.Serialize(r.ScoringPlayer);
  s.Serialize(r.Foul);
}
void Serialize(sim::StateStream& s, StadiumPlayer& r) {
  SerializeArray(s, r.DiscEntities);
  s.Serialize(r.FormationZoneEntity);
  s.Serialize(r.GoalEntity);
  s.Serialize(r.GoalTriggerEntity);
}
void Serialize(sim::StateStream& s, TurnData& r) {
  s.Serialize(r.DeadlineTicks);
  s.Serialize(r.DiscSelection);
  s.Serialize(r.DisconnectTimerTicks);
  s.Serialize(r.Disconnects);
  s.Serialize(r.Number);
  s.Serialize(r.StartingPlayer);
  s.Serialize(r.TimerTicks);
  s.Serialize(r.TotalTimerTicks);
  s.Serialize(r.Player);
  s.Serialize(r.EndReason);
}

// Hashes take the fields in ordinal order of their names.
int32_t HashField(const CurveShotState& r) {
  return ValueHash(211).Add(r.ForceDirection).Add(r.ForceMultiplier).Add(r.TickCount).Value();
}
int32_t HashField(const GameplayInfo& r) {
  return ValueHash(229).Add(r.CurrentMode).Add(r.GameTurn).Add(r.P1Score).Add(r.P2Score).Value();
}
int32_t HashField(const GoalRelocationZone& r) {
  return ValueHash(233).Add(r.Depth).Add(r.Direction).Add(r.RowOrigins).Add(r.YRange).Value();
}
int32_t HashField(const InitData& r) { return ValueHash(241).Add(r.TimerTicks).Value(); }
int32_t HashField(const MatchPlayer& r) {
  return ValueHash(257)
      .Add(r.CurveShot)
      .Add(r.FormationSelected)
      .Add(r.FormationSelection)
      .Add(r.HasPlayerData)
      .Add(r.PlayerRef)
      .Add(r.Ready)
      .Add(r.Score)
      .Add(r.TurnDisconnects)
      .Add(r.TurnDuration)
      .Value();
}
int32_t HashField(const RoundData& r) {
  return ValueHash(263)
      .Add(r.Foul)
      .Add(r.FoulUIAnimationEndFrame)
      .Add(r.GoalCelibrationEndFrame)
      .Add(r.Number)
      .Add(r.ScoringPlayer)
      .Value();
}
int32_t HashField(const StadiumPlayer& r) {
  return ValueHash(269)
      .Add(r.DiscEntities)
      .Add(r.FormationZoneEntity)
      .Add(r.GoalEntity)
      .Add(r.GoalTriggerEntity)
      .Value();
}
int32_t HashField(const TurnData& r) {
  return ValueHash(271)
      .Add(r.DeadlineTicks)
      .Add(r.DiscSelection)
      .Add(r.DisconnectTimerTicks)
      .Add(r.Disconnects)
      .Add(r.EndReason)
      .Add(r.Number)
      .Add(r.Player)
      .Add(r.StartingPlayer)
      .Add(r.TimerTicks)
      .Add(r.TotalTimerTicks)
      .Value();
}
