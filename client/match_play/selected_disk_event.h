#pragma once
// Relays the disc-selection phases of a match to screen events: entering disc priming
// targets the selected disc and raises onSelected; the launch, or leaving priming,
// raises onReleased. The match runner feeds it the phase changes it follows.

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "simulation/state/enums.h"


class SelectedDiskEvent : public engine::Component {
 public:
  bool enableEvent = true;
  float ratio[2] = {1, 1};
  engine::Ref<engine::GameObject> selectedTarget;
  int player = 0;
  int discIndex = 0;
  engine::Event<> onSelected;
  engine::Event<> onReleased;

  void SetEnableEvent(bool on) { enableEvent = on; }
  virtual void SetTarget(bool active, int player, int discIndex, engine::GameObject* newTarget);

  // A phase entered or left; `turnPlayer`, `selectedDisc` and `discView` are the turn's
  // player, its selected disc index and that disc's view object in the verified frame.
  void OnMatchPhase(bool entered, MatchPhase phase, int turnPlayer, int selectedDisc,
                    engine::GameObject* discView);
};
