#pragma once
// Touches on the stadium become the match's disc commands and the aim of each
// step: pressing a disc of the side on turn selects it, dragging pulls it back
// to aim and charge it, a second finger fine-tunes angle and power, and lifting
// the finger launches it - or gives it back when the pull ends in the dead zone.
// The interactor never changes the match: it only sends commands and sets the
// aim that QuantumInput hands to every step.

#include <memory>
#include <vector>

#include "client/match_play/disc_turn.h"
#include "client/match_play/touch_tracker.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ui/ui_types.h"
#include "simulation/state/components.h"

class QuantumInput;
class QuantumSimulation;

namespace disc_aim {

inline constexpr float kMaxPower = 25;
inline constexpr float kPowerPerUnit = 8;
inline constexpr float kDeadZoneFactor = 0.7f;
inline constexpr float kSwipeAlignment = 0.9f;
inline constexpr float swipeMaxDistance = 1.25f;
inline constexpr float swipeSensitivity = 4;
inline constexpr float kAngleOffset = 180;

struct Vec {
  float x = 0, y = 0;
};

// Degrees from +x to (t - centre), counter-clockwise, in 0..360, plus 180: the
// disc goes opposite to the pull (180 to below 540). 0 + 180 for a vanishing pull.
float CalculateAngle(Vec centre, Vec t);
// The pull's length times 8, at most 25.
float CalculatePower(Vec centre, Vec t);
inline float CalculatePower(float delta, bool isRight) { return isRight ? delta : -delta; }
// a.y * b.x - a.x * b.y is at least 1.
bool IsOnRight(Vec a, Vec b);
// Power / 25 * 3: the pull's length in world units that the power stands for.
inline float PowerScale(float power) { return power / kMaxPower * 3; }
// Releasing gives the disc back while the power is still inside the dead zone.
inline bool ReselectionPossible(float power, float discRadius) { return PowerScale(power) < discRadius; }

}  // namespace disc_aim

class DiscInteractor : public engine::Component {
 public:
  struct Stat {
    float Angle = 0;
    float Power = 0;
  };

  Stat stat;
  disc_aim::Vec CenterPoint;
  match_play::FrameTouch firstTouch{0, engine::ui::TouchPhase::Ended, {}, {}};
  match_play::FrameTouch secondTouch{1, engine::ui::TouchPhase::Ended, {}, {}};
  bool secondTouchModeEnabled = false;
  engine::ui::Vec2 lastFramePos;
  float discRadius = 0;
  float deltaX = 0;
  bool _calculatePower = false;
  int selectedDisc = -1;  // the disc this interactor selected, -1 for none
  DiscReselectionPossibleEvent OnDiscReselectionPossible;

  // What a press at that canvas point selects: the refusals are logged and ignore it.
  bool AttemptDiscSelection(engine::ui::Vec2 canvasPoint);
  // Per-frame input, public so tests can feed touches without the event system.
  void ProcessTouches(const std::vector<match_play::FrameTouch>& touches);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ExecuteTouch(const match_play::FrameTouch& touch);
  void SetDiscInput(const match_play::FrameTouch& touch);
  void ReleaseDisc();
  void SendReselect();
  void ResetAim();
  Frame* VerifiedFrame() const;

  QuantumInput* quantumInput_ = nullptr;
  std::unique_ptr<match_play::TouchTracker> tracker_;
  bool answered_ = false;
  int selectedSide_ = -1;  // the side of the selected disc
  // The selected disc's view hears its pointer events.
  void TellDiscView(DiscEvent::EventType e) const;  // a release or reselect went for this priming; wait for the phase to move on
};
