/*
 * Holds the table that describes the event kinds and the code that raises them on a frame. The
 * public raise methods end in Raise, which applies the prediction rule, creates the event, lets
 * the caller's lambda fill it and hands it to the frame. The table serves three uses: the parent
 * links for delivery, the seed for hashing and the lookup by id. A kind's row here has to agree
 * with its class in the header, as the compiler does not compare them.
 */
#include "simulation/messages/events.h"

namespace {

// Looked up by position, so the row at index n must have Id n. Following the Parent column leads
// to the root: 6 goes to 1, then 0, then -1, and 11 goes to 10, then -1. The seeds are part of
// each hash, so changing one changes the hashes of that kind.
constexpr EventKindInfo kKinds[EVENT_TYPE_COUNT] = {
    {0, "EventMatch", -1, true, 37},
    {1, "EventPlayer", 0, true, 41},
    {2, "EventLocalPlayer", 0, true, 43},
    {3, "EventMatchPhase", 0, true, 47},
    {4, "EventMatchPhaseEnter", 3, false, 53},
    {5, "EventMatchPhaseExit", 3, false, 59},
    {6, "EventPlayerReady", 1, false, 61},
    {7, "EventPlayerNotReady", 1, false, 67},
    {8, "EventPlayerSelectedFormation", 1, false, 71},
    {9, "EventPlayCollisionFX", -1, false, 73},
    {10, "EventSoundFXCollisionEvent", -1, true, 79},
    {11, "EventBallOnWallFX", 10, false, 83},
    {12, "EventBallOnPostFX", 10, false, 89},
    {13, "EventDiscOnDiscCollisionFX", 10, false, 97},
    {14, "EventDiscOnBallCollisionFX", 10, false, 101},
    {15, "EventDiscOnWallCollisionFX", 10, false, 103},
    {16, "EventGoalScored", -1, false, 107},
    {17, "EventOnFoul", -1, false, 109},
    {18, "EventOpponentPingUpdated", -1, false, 113},
    {19, "EventBallTouchingTheWallEvent", -1, false, 127},
    {20, "EventDiscCloseToWallSelectedEvent", -1, false, 131},
    {21, "EventDiscLaunchEvent", -1, false, 137},
    {22, "EventGameplayChange", -1, false, 139},
    {23, "EventGameplayPhaseChange", -1, false, 149},
    {24, "EventPenaltyTurnChange", -1, false, 151},
    {25, "EventWaitingPlayerData", -1, false, 157},
    {26, "EventMatchPhaseUpdate", 3, false, 163},
};

// Null for no player and for a slot past the array. The result points into the match passed in, so
// it lives only as long as that match does.
const MatchPlayer* PlayerIn(const Match& m, PlayerRef p) {
  if (!p.IsValid() || p.Slot() >= Constants::PlayerCount) return nullptr;
  return &m.Players[static_cast<size_t>(p.Slot())];
}

}  // namespace

// Starts at the kind's seed and lets the class fold its fields in. A goal by slot 1 gives 107 * 31
// + 2 = 3319; a foul by the same player starts from 109 and gives 3381, so equal fields in
// different kinds still hash apart.
int32_t GameEvent::Hash() const {
  ValueHash h(kKinds[KindId()].Seed);
  AddFields(h);
  return h.Value();
}

const MatchPlayer* EventPlayer::Player() const { return PlayerIn(Match, PlayerRef); }
const MatchPlayer* EventLocalPlayer::LocalPlayer() const { return PlayerIn(Match, LocalPlayerRef); }

// Throws on a bad id, unlike GetParentEventID, because there is no entry that a reference could
// stand for.
const EventKindInfo& FrameEvents::GetEventType(int32_t eventID) {
  if (eventID < 0 || eventID >= EVENT_TYPE_COUNT) throw sim::ArgumentOutOfRange("eventID");
  return kKinds[eventID];
}

int32_t FrameEvents::GetParentEventID(int32_t eventID) {
  // Id 0 is a root, so it shares the -1 answer with ids out of range. Since -1 itself gives -1, a
  // walk up the tree may call this on any id and stops at the same value.
  if (eventID < 1 || eventID >= EVENT_TYPE_COUNT) return -1;
  return kKinds[eventID].Parent;
}

// Common path of the raise methods. In a skipped step neither the event is created nor the lambda
// run, so a fill must have no side effects the rules rely on.
template <class T, class Fill>
T* FrameEvents::Raise(Fill&& fill) {
  // Only the ping is raised in predicted steps; every other kind waits for the verified one.
  if (T::kKindId != EventOpponentPingUpdated::kKindId && f_.IsPredicted()) return nullptr;
  auto e = f_.NewEvent<T>();
  // Fill first: once the event is moved into the frame, e no longer owns it, and the result has to
  // come from AddEvent.
  fill(*e);
  return static_cast<T*>(f_.AddEvent(std::move(e)));
}

// For the kinds under EventSoundFXCollisionEvent, which share these four fields; the template
// argument alone decides which kind goes out.
template <class T>
T* FrameEvents::RaiseContact(EntityRef entity, EntityRef other, FixedVector2 contact, Fixed force) {
  return Raise<T>([&](T& e) {
    e.Entity = entity;
    e.Other = other;
    e.Contact = contact;
    e.Force = force;
  });
}

// For the kinds under EventPlayer. The whole match is copied into the event, so later changes to
// the caller's match do not show in it.
template <class T>
T* FrameEvents::RaisePlayer(const ::Match& match, PlayerRef player) {
  return Raise<T>([&](T& e) {
    e.Match = match;
    e.PlayerRef = player;
  });
}

EventMatchPhaseEnter* FrameEvents::MatchPhaseEnter(const ::Match& match) {
  return Raise<EventMatchPhaseEnter>([&](auto& e) { e.Match = match; });
}
EventMatchPhaseExit* FrameEvents::MatchPhaseExit(const ::Match& match) {
  return Raise<EventMatchPhaseExit>([&](auto& e) { e.Match = match; });
}
EventMatchPhaseUpdate* FrameEvents::MatchPhaseUpdate(const ::Match& match) {
  return Raise<EventMatchPhaseUpdate>([&](auto& e) { e.Match = match; });
}
EventPlayerReady* FrameEvents::PlayerReady(const ::Match& match, PlayerRef player) {
  return RaisePlayer<EventPlayerReady>(match, player);
}
EventPlayerNotReady* FrameEvents::PlayerNotReady(const ::Match& match, PlayerRef player) {
  return RaisePlayer<EventPlayerNotReady>(match, player);
}
EventPlayerSelectedFormation* FrameEvents::PlayerSelectedFormation(const ::Match& match, PlayerRef player) {
  return RaisePlayer<EventPlayerSelectedFormation>(match, player);
}
// Carries flags instead of the two entities, so it cannot use RaiseContact. Its kind is a root of
// its own: a listener on kind 10 does not hear it.
EventPlayCollisionFX* FrameEvents::PlayCollisionFX(CollisionFlags flags, FixedVector2 contact, Fixed force) {
  return Raise<EventPlayCollisionFX>([&](auto& e) {
    e.Flags = flags;
    e.Contact = contact;
    e.Force = force;
  });
}
EventBallOnWallFX* FrameEvents::BallOnWallFX(EntityRef entity, EntityRef other, FixedVector2 contact, Fixed force) {
  return RaiseContact<EventBallOnWallFX>(entity, other, contact, force);
}
EventBallOnPostFX* FrameEvents::BallOnPostFX(EntityRef entity, EntityRef other, FixedVector2 contact, Fixed force) {
  return RaiseContact<EventBallOnPostFX>(entity, other, contact, force);
}
EventDiscOnDiscCollisionFX* FrameEvents::DiscOnDiscCollisionFX(EntityRef entity, EntityRef other,
                                                               FixedVector2 contact, Fixed force) {
  return RaiseContact<EventDiscOnDiscCollisionFX>(entity, other, contact, force);
}
EventDiscOnBallCollisionFX* FrameEvents::DiscOnBallCollisionFX(EntityRef entity, EntityRef other,
                                                               FixedVector2 contact, Fixed force) {
  return RaiseContact<EventDiscOnBallCollisionFX>(entity, other, contact, force);
}
EventDiscOnWallCollisionFX* FrameEvents::DiscOnWallCollisionFX(EntityRef entity, EntityRef other,
                                                               FixedVector2 contact, Fixed force) {
  return RaiseContact<EventDiscOnWallCollisionFX>(entity, other, contact, force);
}
EventGoalScored* FrameEvents::GoalScored(PlayerRef scoringPlayer) {
  return Raise<EventGoalScored>([&](auto& e) { e.ScoringPlayer = scoringPlayer; });
}
EventOnFoul* FrameEvents::OnFoul(PlayerRef scoringPlayer) {
  return Raise<EventOnFoul>([&](auto& e) { e.ScoringPlayer = scoringPlayer; });
}
EventOpponentPingUpdated* FrameEvents::OpponentPingUpdated(PlayerRef player, int32_t ping) {
  return Raise<EventOpponentPingUpdated>([&](auto& e) {
    e.Player = player;
    e.Ping = ping;
  });
}
EventBallTouchingTheWallEvent* FrameEvents::BallTouchingTheWallEvent(PlayerRef player, uint8_t isClose) {
  // Tested before Raise, so null has two causes here: a player who is not local, or a predicted
  // step. The answer differs between clients, so rule code must not let frame state depend on the
  // returned pointer.
  if (!f_.IsLocalPlayer(player)) return nullptr;
  return Raise<EventBallTouchingTheWallEvent>([&](auto& e) {
    e.PlayerRef = player;
    e.isClose = isClose;
  });
}
EventDiscCloseToWallSelectedEvent* FrameEvents::DiscCloseToWallSelectedEvent(int32_t discIndex) {
  return Raise<EventDiscCloseToWallSelectedEvent>([&](auto& e) { e.DiscIndex = discIndex; });
}
// Has no fields to fill, so its hash is the bare seed, 137.
EventDiscLaunchEvent* FrameEvents::DiscLaunchEvent() {
  return Raise<EventDiscLaunchEvent>([](auto&) {});
}
EventGameplayChange* FrameEvents::GameplayChange(Gameplay gameplay) {
  return Raise<EventGameplayChange>([&](auto& e) { e.gameplay = gameplay; });
}
EventGameplayPhaseChange* FrameEvents::GameplayPhaseChange(int32_t phase) {
  return Raise<EventGameplayPhaseChange>([&](auto& e) { e.phase = phase; });
}
// Both references have the same type, so swapping player and scoringPlayer compiles but changes
// the event's meaning and its hash.
EventPenaltyTurnChange* FrameEvents::PenaltyTurnChange(PlayerRef player, PlayerRef scoringPlayer, uint8_t turn) {
  return Raise<EventPenaltyTurnChange>([&](auto& e) {
    e.Player = player;
    e.ScoringPlayer = scoringPlayer;
    e.turn = turn;
  });
}
EventWaitingPlayerData* FrameEvents::WaitingPlayerData(int32_t countdown) {
  return Raise<EventWaitingPlayerData>([&](auto& e) { e.countdown = countdown; });
}

// A free function, so that its address can be handed to the session as a plain function pointer.
int32_t EventParentOf(int32_t eventID) { return FrameEvents::GetParentEventID(eventID); }
