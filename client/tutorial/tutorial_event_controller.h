#pragma once
// Short hints of the tutorial match on simulation events: a round starts ("Foul"),
// the ball touches the wall with its closeness flag set ("CurveShot"), a disc close
// to the wall is selected ("SecondTouchMode"). The controller turns the events into
// hint records by name; the views show them.

#include <map>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "simulation/state/enums.h"

struct TutorialEventSO {
  std::string Name;
  std::string Text;
};

class TutorialEventController : public engine::Component {
 public:
  std::vector<TutorialEventSO> eventsList;
  std::map<std::string, TutorialEventSO> events;
  engine::Event<const TutorialEventSO&> OnShowTutorialEvent;
  bool isBallCloseToWall = false;
  engine::Event<> OnGamePhaseChange;

  // The hint of a simulation event, if one answers it (public for tests).
  void OnPhaseEnter(MatchPhase phase);
  void OnBallTouchingTheWall(int isClose);
  void OnDiscCloseToWallSelected();
  void Show(const std::string& name);

 protected:
  void Start() override;
  void OnDestroy() override;
};
