#pragma once
// The turn views of the stadium's discs. Each disc view carries a DiscTurn that tells
// it, through one bool event, whether its side is the one to play (the stadium lights
// the ring under it); a DiscEvent adds the disc's pointer events (pressed, dragged,
// released) for the aim visuals. During a pull the disc interactor tells the turn
// side's discs, through a DiscReselectionPossibleEvent, whether letting go would give
// the disc back, so they show as selectable exactly then.

#include <vector>

#include "client/match_play/global_game_manager.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

class DiscInteractor;
struct Match;

// Whether the current pull would give the disc back.
using DiscReselectionPossibleEvent = engine::Event<bool>;

class DiscTurn : public engine::Component {
 public:
  PlayerTurnStatus turnState = PlayerTurnStatus::p1Turn;  // the side the disc belongs to
  engine::Event<bool> onGetTurn;

  bool OnTurn() const { return turnState == GlobalGameManager::CurrentTurn; }
  void ShowTurn();
  void OnMatchStarted();
  void OnTurnChanged(PlayerTurnStatus newTurn);
  void Register(DiscInteractor& interactor);
  void OnReselectionPossible(bool enable);

 protected:
  void Start() override;
  void OnDestroy() override;
  void OnPhaseEnter(const Match& m);

 private:
  engine::Routine ShowTurnLater();
  engine::ListenerId turnListener_ = 0, reselectListener_ = 0;
  engine::Ref<DiscInteractor> interactor_;
};

class DiscEvent : public DiscTurn {
 public:
  enum class EventType { None = 0, Selected = 1, Release = 2, Aiming = 3, Goal = 4 };
  struct InteractionEvent {
    bool active = true;
    EventType eventType = EventType::None;
    engine::Event<> _onEventTrue, _onEventFalse;  // only the first is raised
  };
  struct DiscInputEvent {
    DiscEvent* disc = nullptr;
    EventType eventType = EventType::None;
  };

  int discIndex = 0;  // which of its side's discs this view shows
  std::vector<InteractionEvent> interactionEvents;

  static engine::Event<const DiscInputEvent&>& onDiscStateChanged();
  static const DiscInputEvent& CurrentDisc() { return LastDiscStateInfo(); }
  // The view of a side's disc in the scene, when there is one.
  static DiscEvent* Of(int side, int disc);

  bool IsNewState(EventType) const { return true; }
  void OnStateChanged(EventType e);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static DiscInputEvent& LastDiscStateInfo();  // the one record, reused for every change
};
