#pragma once
// Puts the match presentation into the match scene ("MatchPresentation" in the
// scene's layout, a full-screen object under its canvas that holds the match's
// widgets) and feeds it from the scene's runner: every
// simulation event, the view update of each drawn frame, the turn changes, and
// the kick-off countdown from the match's start to its first round.

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/rect_math.h"

class MatchFeed;
class MatchPresentation;
class QuantumSimulation;

class MatchPresentationHost : public engine::Component {
 public:
  MatchPresentation* Presentation() const { return presentation_; }
  // The presentation of the running scene, if there is one.
  static MatchPresentationHost* Current();

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override { PlaceReferee(); }
  void OnDestroy() override;

 private:
  void OnGameStarted(QuantumSimulation& game);
  // Keeps the referee beside the pitch however the stadium is shown.
  void PlaceReferee();
  engine::Ref<engine::GameObject> referee_;
  engine::ui::RectGeometry refereeWide_;
  MatchFeed* feed_ = nullptr;
  MatchPresentation* presentation_ = nullptr;
  unsigned long long turnListener_ = 0;
};
