/*
 * Defines one class per event kind and the FrameEvents front that raises them. Abstract kinds hold
 * shared fields, and ConcreteEvent puts a fixed id on top of one of them to make a kind that can
 * be created. Each class with fields has to keep three things in step: the members, Reset and
 * AddFields. The inheritance here mirrors the parent ids in the kinds table, which delivery
 * follows, so a change to one needs the same change in the other.
 */
#pragma once
// The events the simulation raises for the match client: 27 kinds in a tree
// (a kind carries its ancestors' fields ahead of its own). FrameEvents raises
// them on a frame; the session delivers them after each verified step.

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/sim/event.h"
#include "simulation/state/components.h"
#include "simulation/state/sim_types.h"
#include "simulation/state/value_hash.h"

// Ids run from 0 to 26, and this sizes the kinds table and the session's event list. Raising it
// without adding a row would still compile and leave an entry with an empty name and seed 0.
inline constexpr int32_t EVENT_TYPE_COUNT = 27;

struct EventKindInfo {
  int32_t Id;
  // A view, not a copy: the text must outlive the entry, as string literals do.
  std::string_view ClassName;
  int32_t Parent;  // -1 for a root
  // True for the kinds that exist as shared bases and listening points: 0 to 3 and 10.
  bool Abstract;
  // Id 0 has 37, the 12th prime, and id 4 has 53, the 16th.
  int32_t Seed;  // hash seed: the (id + 12)th prime
};

// The base of every game event: the hash folds the fields from the kind's seed.
class GameEvent : public sim::EventBase {
 public:
  using EventBase::EventBase;
  int32_t Hash() const override;
  // Nothing to clear at this level. A kind that adds fields overrides it and puts each one back to
  // its default, so that no value of an earlier use remains.
  void Reset() override {}

 protected:
  // Adds the fields in declaration order, inherited ones first.
  virtual void AddFields(ValueHash&) const {}
};

// Carries a full copy of the match as it was at the raise, not a reference to the live one. The
// member hides the type of the same name, which is why the type is written with a leading ::.
class EventMatch : public GameEvent {
 public:
  ::Match Match;
  void Reset() override { Match = {}; }

 protected:
  using GameEvent::GameEvent;
  void AddFields(ValueHash& h) const override { h.Add(Match); }
};

class EventPlayer : public EventMatch {
 public:
  ::PlayerRef PlayerRef;
  // The player's entry in the match copy, or null for no player.
  const MatchPlayer* Player() const;
  // Calls the base first, because overriding hides its Reset and the match would otherwise keep
  // its old contents.
  void Reset() override {
    EventMatch::Reset();
    PlayerRef = {};
  }

 protected:
  using EventMatch::EventMatch;
  // The order matters to the hash: the match is folded before the player. For a ready event of
  // slot 0 the result is (61 * 31 + hash of the match) * 31 + 1, wrapped to 32 bits.
  void AddFields(ValueHash& h) const override {
    EventMatch::AddFields(h);
    h.Add(PlayerRef);
  }
};

// A sibling of EventPlayer and not a child, so a listener on kind 1 does not hear kind 2; both are
// heard through kind 0.
class EventLocalPlayer : public EventMatch {
 public:
  ::PlayerRef LocalPlayerRef;
  // Null when there is no local player. Otherwise it points into this event's own match copy, so
  // do not keep it past the event or across a Reset.
  const MatchPlayer* LocalPlayer() const;
  void Reset() override {
    EventMatch::Reset();
    LocalPlayerRef = {};
  }

 protected:
  using EventMatch::EventMatch;
  void AddFields(ValueHash& h) const override {
    EventMatch::AddFields(h);
    h.Add(LocalPlayerRef);
  }
};

// Adds no field. It gives enter, exit and update a common parent, so one subscription to kind 3
// hears all three.
class EventMatchPhase : public EventMatch {
 protected:
  using EventMatch::EventMatch;
};

// Gives a base its fixed id. The base needs a constructor taking the id, which the bases in
// between pass along with their using lines; leave one out and Base(kId) does not compile. Choose
// Base to match the table's Parent: kind 11 sits on EventSoundFXCollisionEvent, which is kind 10.
template <int32_t kId, class Base>
class ConcreteEvent : public Base {
 public:
  // Static, so Raise and subscribers can name the kind without an event at hand.
  static constexpr int32_t kKindId = kId;
  ConcreteEvent() : Base(kId) {}
};

class EventMatchPhaseEnter final : public ConcreteEvent<4, EventMatchPhase> {};
class EventMatchPhaseExit final : public ConcreteEvent<5, EventMatchPhase> {};
class EventPlayerReady final : public ConcreteEvent<6, EventPlayer> {};
class EventPlayerNotReady final : public ConcreteEvent<7, EventPlayer> {};
class EventPlayerSelectedFormation final : public ConcreteEvent<8, EventPlayer> {};

class EventPlayCollisionFX final : public ConcreteEvent<9, GameEvent> {
 public:
  CollisionFlags Flags = CollisionFlags_None;
  FixedVector2 Contact;
  Fixed Force;
  void Reset() override {
    Flags = CollisionFlags_None;
    Contact = {};
    Force = {};
  }

 protected:
  // Each Add returns the hash, so the chain folds from left to right; another order would give
  // other values for the same event.
  void AddFields(ValueHash& h) const override { h.Add(Flags).Add(Contact).Add(Force); }
};

// Shared by the five contact kinds, 11 to 15. Hearing kind 10 is enough to get them all, and
// KindId tells which contact it was.
class EventSoundFXCollisionEvent : public GameEvent {
 public:
  EntityRef Entity;
  EntityRef Other;  // none for a static collider
  FixedVector2 Contact;
  Fixed Force;
  void Reset() override {
    Entity = {};
    Other = {};
    Contact = {};
    Force = {};
  }

 protected:
  using GameEvent::GameEvent;
  void AddFields(ValueHash& h) const override { h.Add(Entity).Add(Other).Add(Contact).Add(Force); }
};

class EventBallOnWallFX final : public ConcreteEvent<11, EventSoundFXCollisionEvent> {};
class EventBallOnPostFX final : public ConcreteEvent<12, EventSoundFXCollisionEvent> {};
class EventDiscOnDiscCollisionFX final : public ConcreteEvent<13, EventSoundFXCollisionEvent> {};
class EventDiscOnBallCollisionFX final : public ConcreteEvent<14, EventSoundFXCollisionEvent> {};
class EventDiscOnWallCollisionFX final : public ConcreteEvent<15, EventSoundFXCollisionEvent> {};

class EventGoalScored final : public ConcreteEvent<16, GameEvent> {
 public:
  PlayerRef ScoringPlayer;
  // Back to the default reference, the same state a newly built event has.
  void Reset() override { ScoringPlayer = {}; }

 protected:
  void AddFields(ValueHash& h) const override { h.Add(ScoringPlayer); }
};

class EventOnFoul final : public ConcreteEvent<17, GameEvent> {
 public:
  PlayerRef ScoringPlayer;
  void Reset() override { ScoringPlayer = {}; }

 protected:
  void AddFields(ValueHash& h) const override { h.Add(ScoringPlayer); }
};

// Also raised in predicted steps; delivered once per (tick, kind, hash).
class EventOpponentPingUpdated final : public GameEvent {
 public:
  static constexpr int32_t kKindId = 18;
  // Passes both flags itself, since ConcreteEvent hands over only the id and would leave the flags
  // at their default. These flags are what make VerifiedOnly false for this kind.
  EventOpponentPingUpdated() : GameEvent(kKindId, sim::kEventServer | sim::kEventClient) {}
  PlayerRef Player;
  int32_t Ping = 0;
  void Reset() override {
    Player = {};
    Ping = 0;
  }

 protected:
  // The ping is part of the hash, so two different values for one player in the same tick count as
  // two events, while a repeat of the same value counts as one.
  void AddFields(ValueHash& h) const override { h.Add(Player).Add(Ping); }
};

class EventBallTouchingTheWallEvent final : public ConcreteEvent<19, GameEvent> {
 public:
  ::PlayerRef PlayerRef;
  uint8_t isClose = 0;
  void Reset() override {
    PlayerRef = {};
    isClose = 0;
  }

 protected:
  void AddFields(ValueHash& h) const override { h.Add(PlayerRef).Add(isClose); }
};

class EventDiscCloseToWallSelectedEvent final : public ConcreteEvent<20, GameEvent> {
 public:
  int32_t DiscIndex = 0;
  void Reset() override { DiscIndex = 0; }

 protected:
  void AddFields(ValueHash& h) const override { h.Add(DiscIndex); }
};

// Inherits the empty Reset and AddFields, so every instance has the same hash.
class EventDiscLaunchEvent final : public ConcreteEvent<21, GameEvent> {};

class EventGameplayChange final : public ConcreteEvent<22, GameEvent> {
 public:
  Gameplay gameplay = Gameplay::None;
  void Reset() override { gameplay = Gameplay::None; }

 protected:
  void AddFields(ValueHash& h) const override { h.Add(gameplay); }
};

class EventGameplayPhaseChange final : public ConcreteEvent<23, GameEvent> {
 public:
  // A plain integer, so the compiler does not stop a value from another phase enum being cast into
  // it.
  int32_t phase = 0;
  void Reset() override { phase = 0; }

 protected:
  void AddFields(ValueHash& h) const override { h.Add(phase); }
};

class EventPenaltyTurnChange final : public ConcreteEvent<24, GameEvent> {
 public:
  PlayerRef Player;
  PlayerRef ScoringPlayer;
  uint8_t turn = 0;
  void Reset() override {
    Player = {};
    ScoringPlayer = {};
    turn = 0;
  }

 protected:
  // Player and ScoringPlayer are folded one after the other, so exchanging them gives a different
  // hash.
  void AddFields(ValueHash& h) const override { h.Add(Player).Add(ScoringPlayer).Add(turn); }
};

class EventWaitingPlayerData final : public ConcreteEvent<25, GameEvent> {
 public:
  int32_t countdown = 0;
  void Reset() override { countdown = 0; }

 protected:
  void AddFields(ValueHash& h) const override { h.Add(countdown); }
};

// Belongs beside kinds 4 and 5 but has the last id; an id in the middle would shift the ids and
// seeds after it.
class EventMatchPhaseUpdate final : public ConcreteEvent<26, EventMatchPhase> {};

// Raises events on one frame. Verified-only kinds return null in a predicted
// step; BallTouchingTheWallEvent returns null for a player not local here.
class FrameEvents {
 public:
  explicit FrameEvents(Frame& f) : f_(f) {}

  // Null is an ordinary result in a predicted step, so test the pointer before using it.
  EventMatchPhaseEnter* MatchPhaseEnter(const ::Match& match);
  EventMatchPhaseExit* MatchPhaseExit(const ::Match& match);
  EventMatchPhaseUpdate* MatchPhaseUpdate(const ::Match& match);
  EventPlayerReady* PlayerReady(const ::Match& match, PlayerRef player);
  EventPlayerNotReady* PlayerNotReady(const ::Match& match, PlayerRef player);
  EventPlayerSelectedFormation* PlayerSelectedFormation(const ::Match& match, PlayerRef player);
  EventPlayCollisionFX* PlayCollisionFX(CollisionFlags flags, FixedVector2 contact, Fixed force);
  EventBallOnWallFX* BallOnWallFX(EntityRef entity, EntityRef other, FixedVector2 contact, Fixed force);
  EventBallOnPostFX* BallOnPostFX(EntityRef entity, EntityRef other, FixedVector2 contact, Fixed force);
  EventDiscOnDiscCollisionFX* DiscOnDiscCollisionFX(EntityRef entity, EntityRef other, FixedVector2 contact,
                                                    Fixed force);
  EventDiscOnBallCollisionFX* DiscOnBallCollisionFX(EntityRef entity, EntityRef other, FixedVector2 contact,
                                                    Fixed force);
  EventDiscOnWallCollisionFX* DiscOnWallCollisionFX(EntityRef entity, EntityRef other, FixedVector2 contact,
                                                    Fixed force);
  EventGoalScored* GoalScored(PlayerRef scoringPlayer);
  EventOnFoul* OnFoul(PlayerRef scoringPlayer);
  EventOpponentPingUpdated* OpponentPingUpdated(PlayerRef player, int32_t ping);
  EventBallTouchingTheWallEvent* BallTouchingTheWallEvent(PlayerRef player, uint8_t isClose);
  EventDiscCloseToWallSelectedEvent* DiscCloseToWallSelectedEvent(int32_t discIndex);
  EventDiscLaunchEvent* DiscLaunchEvent();
  EventGameplayChange* GameplayChange(Gameplay gameplay);
  EventGameplayPhaseChange* GameplayPhaseChange(int32_t phase);
  EventPenaltyTurnChange* PenaltyTurnChange(PlayerRef player, PlayerRef scoringPlayer, uint8_t turn);
  EventWaitingPlayerData* WaitingPlayerData(int32_t countdown);

  // The kind's entry; an id outside 0..26 throws ArgumentOutOfRange("eventID").
  static const EventKindInfo& GetEventType(int32_t eventID);
  // The parent's id for ids 1..26; -1 for 0 and every id outside 1..26.
  static int32_t GetParentEventID(int32_t eventID);

 private:
  // Declared here but defined in the .cpp, so these templates can only be instantiated there; the
  // public methods are the way in.
  template <class T, class Fill>
  T* Raise(Fill&& fill);
  template <class T>
  T* RaiseContact(EntityRef entity, EntityRef other, FixedVector2 contact, Fixed force);
  template <class T>
  T* RaisePlayer(const ::Match& match, PlayerRef player);

  // Held by reference: the object must not outlive the frame.
  Frame& f_;
};

// Short form for a single raise, as in Events(f).GoalScored(player); the temporary holds just the
// reference.
inline FrameEvents Events(Frame& f) { return FrameEvents(f); }

// The kinds' tree for the session's delivery side (same as GetParentEventID).
int32_t EventParentOf(int32_t eventID);
