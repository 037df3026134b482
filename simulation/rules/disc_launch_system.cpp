/*
 * Carries a shot from launch to its outcome. OnEnabled launches the selected disc, Update waits
 * for the pieces to sleep and ends the turn, and a ball entering a goal trigger ends the round
 * instead. HandlingGoalScored in the rules state decides between the two: the trigger sets it,
 * Update stands back while it is set, and OnDisabled clears it for the next shot. Contacts are
 * turned into effect events along the way and do not alter the match.
 */
#include "simulation/rules/disc_launch_system.h"

#include <string>

#include "platform/log/log.h"
#include "simulation/messages/events.h"
#include "simulation/rules/enum_names.h"
#include "simulation/rules/contact_rules.h"
#include "simulation/rules/match_model.h"
#include "simulation/rules/pitch_queries.h"
#include "simulation/rules/reserved_systems.h"
#include "simulation/rules/rules_state.h"
#include "simulation/rules/turn_systems.h"
#include "platform/sim/physics_frame/physics_frame.h"

// On a bot turn nothing here runs, so TurnSystem is not disabled and CurveShotSystem is not
// enabled by this method. Without a valid selection the match is sent back to DiscSelect before
// any system is switched.
void DiscLaunchSystem::OnEnabled(Frame& f) {
  if (rules::IsBotTurn(f)) return;  // the bot has pushed its disc already
  Match& m = rules::GetMatch(f);
  if (!rules::IsDiscSelected(m.TurnData)) {
    rules::LogInvalidDiscSelection("DiscLaunchSystem", m.TurnData.DiscSelection);
    rules::RequestPhase(m, MatchPhase::DiscSelect);
    return;
  }
  f.SystemDisable<TurnSystem>();
  f.SystemEnable<CurveShotSystem>();
  LaunchDisc(f, m);
  // Cleared only after the launch, because LaunchDisc reads the selection from TurnData.
  m.TurnData.DiscSelection = TurnData::DiscSelection_None;
}

void DiscLaunchSystem::LaunchDisc(Frame& f, Match& m) {
  if (rules::IsBotTurn(f)) return;
  // The slot of the player whose turn it is picks both the input and the entry in Players, so it
  // must be a valid index.
  const int32_t side = m.TurnData.Player.Slot();
  const Input input = f.GetPlayerInput(side);
  const MatchPlayer& p = m.Players[static_cast<size_t>(side)];
  dflog::Debug("[DEBUG] Launching disc Angle=" + std::to_string(input.DiscLaunch.Angle) +
               ", Power=" + std::to_string(input.DiscLaunch.Power) + " CurveShot: " + std::to_string(p.CurveShot));
  rules::LaunchDisc(f, side, m.TurnData.DiscSelection, input);
}

// Runs after bot turns too, so the flag and CurveShotSystem are reset however the shot began.
void DiscLaunchSystem::OnDisabled(Frame& f) {
  rules::GetRulesState(f).HandlingGoalScored = false;
  f.SystemDisable<CurveShotSystem>();
}

void DiscLaunchSystem::Update(Frame& f) {
  // Without the flag check, pieces coming to rest after a goal would request TurnEnd over the
  // RoundEnd that HandleScoredGoal asked for.
  if (rules::GetRulesState(f).HandlingGoalScored || !rules::BallAndAllDiscsAreSleeping(f)) return;
  Match& m = rules::GetMatch(f);
  m.TurnData.EndReason = TurnEndReason::Normal;
  rules::RequestPhase(m, MatchPhase::TurnEnd);
  f.Signal(&ISignalOnBotTurnChanged::OnBotTurnChanged, Bool32(false));
}

void DiscLaunchSystem::OnTriggerEnter2D(Frame& f, EntityRef trigger, EntityRef entered) {
  const GoalTrigger* goal = f.Get<GoalTrigger>(trigger);
  if (goal == nullptr || !f.Has<Ball>(entered)) return;
  rules::GetRulesState(f).HandlingGoalScored = true;
  // PlayerOwner of the trigger is the player credited when the ball enters it, as it is passed on
  // as the scoring player.
  HandleScoredGoal(f, rules::GetMatch(f), goal->PlayerOwner);
}

// A foul goal raises OnFoul and leaves the score as it is, while a fair one goes through AddGoal.
// Both paths then end the round, and ScoringPlayer is recorded in either case.
void DiscLaunchSystem::HandleScoredGoal(Frame& f, Match& m, PlayerRef scoringPlayer) {
  m.RoundData.ScoringPlayer = scoringPlayer;
  const bool firstTurn = rules::IsFirstTurn(m.TurnData);
  const bool foul = rules::GoalIsFoul(m);
  m.RoundData.Foul = foul;
  dflog::Debug("[DEBUG] " + scoringPlayer.ToString() + " has scored a goal Foul=" + (foul ? "True" : "False") +
               " | number: " + std::to_string(m.TurnData.Number) + " | IsFirstTurn: " + (firstTurn ? "True" : "False"));
  if (foul) {
    FrameEvents(f).OnFoul(scoringPlayer);
  } else {
    const int32_t score = rules::AddGoal(m, scoringPlayer);
    dflog::Error("[DEBUG] The score of gameplay " + std::string(rules::NameOf(m.GameplayInfo.CurrentMode)) + " is now " +
                 std::to_string(score) + " gameplay score " + std::to_string(m.GameplayInfo.P1Score) + "-" +
                 std::to_string(m.GameplayInfo.P2Score));
    FrameEvents(f).GoalScored(scoringPlayer);
  }
  f.Signal(&ISignalOnBotTurnChanged::OnBotTurnChanged, Bool32(false));
  rules::RequestPhase(m, MatchPhase::RoundEnd);
}

// Sorts a contact by combining the flags of its two parties, then sends one effect event with the
// contact point and force. The force is the speed along the normal: a normal of (1, 0) with a
// relative velocity of (-3, 4) gives 3, so sliding along a surface adds nothing.
void DiscLaunchSystem::OnCollisionEnter2D(Frame& f, const sim::physics::ContactReport& contact) {
  const sim::physics::World* world = sim::PhysicsWorld(f);
  if (world == nullptr) return;
  const EntityRef entity = sim::EntityOfPhysicsId(f, contact.Entity);
  const sim::physics::StaticCollider* wall = contact.OtherIsStatic() ? &world->GetStatic(contact.Static) : nullptr;
  const std::string_view tag = wall ? wall->TagView() : std::string_view();
  if (wall && tag == StaticCollisionTags::Ground) return;
  const EntityRef other = wall ? EntityRef::None() : sim::EntityOfPhysicsId(f, contact.OtherEntity);
  // Each disc-on-disc contact is reported from both discs; the higher priority speaks.
  const Disc* first = f.Get<Disc>(entity);
  const Disc* second = wall ? nullptr : f.Get<Disc>(other);
  // With priorities 1 and 2, the report whose first party has 1 is dropped. A wall or a ball
  // leaves one pointer null, so the rule touches only two discs.
  if (first && second && first->CollisionPriority < second->CollisionPriority) return;

  int32_t flags = rules::EntityCollisionFlag(f, entity);
  // Entities without a collision flag are dropped before the wall's tag is looked at, so they
  // never cause the unknown tag error.
  if (flags == CollisionFlags_None) return;
  if (wall) {
    const int32_t tagFlag = rules::StaticCollisionFlag(tag);
    if (tagFlag == CollisionFlags_None) {
      dflog::Error("Static collider with name of '" + std::string(wall->NameView()) + "' has unknown tag '" +
                   std::string(tag) + "'");
      return;
    }
    flags |= tagFlag;
  } else {
    const int32_t otherFlag = rules::EntityCollisionFlag(f, other);
    if (otherFlag == CollisionFlags_None) return;
    flags |= otherFlag;
  }
  // The report's relative velocity is the first party's minus the other's (zero for a wall).
  const Fixed force = sim::fmath::Abs(contact.Normal.Dot(contact.RelativeVelocity));
  FrameEvents events(f);
  // For a wall or post contact, other is EntityRef::None(), so receivers of those events must not
  // expect a second entity.
  switch (rules::ContactEventFor(flags)) {
    case rules::ContactEvent::DiscOnDisc: events.DiscOnDiscCollisionFX(entity, other, contact.Point, force); break;
    case rules::ContactEvent::DiscOnBall: events.DiscOnBallCollisionFX(entity, other, contact.Point, force); break;
    case rules::ContactEvent::DiscOnWall: events.DiscOnWallCollisionFX(entity, other, contact.Point, force); break;
    case rules::ContactEvent::BallOnWall: events.BallOnWallFX(entity, other, contact.Point, force); break;
    case rules::ContactEvent::BallOnPost: events.BallOnPostFX(entity, other, contact.Point, force); break;
    case rules::ContactEvent::None: break;
  }
}
