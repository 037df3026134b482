/*
 * Turns the frame's touches into select, release and reselect commands and into the angle and
 * power handed to QuantumInput. Each frame the tracked touches are matched with the phase of the
 * verified frame: a press selects in DiscSelect, drags and lifts act in DiscPrime. Selection must
 * come first, since it stores the centre, the dead zone and the side and index that aiming,
 * release and the view events use. The phase events clear the aim at the end of a turn and rearm
 * the single answer that a priming gets when no finger is down.
 */
#include "client/match_play/disc_interactor.h"

#include <cmath>
#include <string>

#include "client/match_play/match_camera.h"
#include "client/match_play/quantum_events.h"
#include "client/match_play/quantum_input.h"
#include "client/match_play/quantum_simulation.h"
#include "platform/engine/runtime.h"
#include "platform/log/log.h"
#include "simulation/messages/commands.h"
#include "simulation/messages/events.h"
#include "simulation/rules/match_model.h"
#include "simulation/rules/pitch_queries.h"

namespace disc_aim {

// A pull straight down from (0, 0) to (0, -1) gives -90, wrapped to 270, and returns 450.
float CalculateAngle(Vec c, Vec t) {
  const float dx = t.x - c.x, dy = t.y - c.y;
  float degrees = 0;
  if (dx * dx + dy * dy >= 1e-30f) degrees = std::atan2(dy, dx) * 57.29578f;
  if (degrees < 0) degrees += 360;
  return degrees + kAngleOffset;
}

// The cap is reached at a pull of 3.125 units; pulling further changes only the angle.
float CalculatePower(Vec c, Vec t) {
  const float d = std::hypot(t.x - c.x, t.y - c.y);
  return std::min(d * kPowerPerUnit, kMaxPower);
}

bool IsOnRight(Vec a, Vec b) { return a.y * b.x - a.x * b.y >= 1; }

}  // namespace disc_aim

using engine::ui::TouchPhase;

namespace {

disc_aim::Vec ToVec(render::WorldPoint p) { return {p.x, p.y}; }
disc_aim::Vec Unit(float x, float y) {
  const float len = std::hypot(x, y);
  if (len < 1e-5f) return {};
  return {x / len, y / len};
}

}  // namespace

void DiscInteractor::Awake() { tracker_ = std::make_unique<match_play::TouchTracker>(); }

void DiscInteractor::Start() {
  quantumInput_ = GetComponent<QuantumInput>();
  QuantumEvents::Subscribe<EventMatchPhaseEnter>(this, [this](const EventMatchPhaseEnter& e) {
    if (e.Match.Phase == MatchPhase::TurnEnd || e.Match.Phase == MatchPhase::MatchEnd) {
      ResetAim();
      selectedDisc = -1;
    }
    // Entering a phase other than DiscPrime rearms the answer for the next priming.
    if (e.Match.Phase != MatchPhase::DiscPrime) answered_ = false;
  });
}

void DiscInteractor::OnDestroy() {
  QuantumEvents::UnsubscribeOwner(this);
  tracker_.reset();
}

Frame* DiscInteractor::VerifiedFrame() const {
  QuantumSimulation* game = QuantumSimulation::Default();
  return game && game->IsRunning() ? game->Verified() : nullptr;
}

void DiscInteractor::Update() {
  if (!tracker_) return;
  ProcessTouches(tracker_->TakeFrame());
}

void DiscInteractor::ProcessTouches(const std::vector<match_play::FrameTouch>& touches) {
  Frame* f = VerifiedFrame();
  if (!f) return;
  const MatchPhase phase = rules::GetMatch(*f).Phase;
  if (!touches.empty()) {
    firstTouch = touches[0];
    if (phase == MatchPhase::DiscPrime) {
      if (touches.size() == 1) {
        ExecuteTouch(firstTouch);
      } else {
        secondTouch = touches[1];
        // Stays on when one finger lifts, so the other goes on fine-tuning instead of resetting
        // the aim to its own position; a release or the end of the turn clears it.
        secondTouchModeEnabled = true;
        // The swipe direction is measured from this point, so a new finger must not inherit the
        // old one's place.
        if (secondTouch.phase == TouchPhase::Began) lastFramePos = secondTouch.position;
        if (secondTouch.phase == TouchPhase::Moved) SetDiscInput(secondTouch);
        if (firstTouch.phase == TouchPhase::Moved) SetDiscInput(firstTouch);
      }
      OnDiscReselectionPossible.Invoke(disc_aim::ReselectionPossible(stat.Power, discRadius));
    } else if (phase == MatchPhase::DiscSelect && firstTouch.phase == TouchPhase::Began) {
      AttemptDiscSelection(firstTouch.position);
    }
    return;
  }
  if (phase != MatchPhase::DiscPrime || answered_) return;
  // No finger is down while the disc is primed: a finished gesture releases it,
  // anything else (the finger never reached the priming) gives it back.
  if (firstTouch.phase == TouchPhase::Ended && secondTouch.phase == TouchPhase::Ended) {
    // Without a second finger secondTouch still holds its initial Ended. A tap that ended before
    // priming began lands here too; with no power charged, ReleaseDisc then gives the disc back.
    dflog::Info("touches ended before the release: " + std::to_string(static_cast<int>(firstTouch.phase)) + " " +
                std::to_string(static_cast<int>(secondTouch.phase)));
    ReleaseDisc();
  } else {
    SendReselect();
  }
}

void DiscInteractor::ExecuteTouch(const match_play::FrameTouch& touch) {
  if (touch.phase == TouchPhase::Moved) SetDiscInput(touch);
  else if (touch.phase == TouchPhase::Ended) ReleaseDisc();
}

bool DiscInteractor::AttemptDiscSelection(engine::ui::Vec2 p) {
  QuantumSimulation* game = QuantumSimulation::Default();
  Frame* f = VerifiedFrame();
  if (!game || !f) return false;
  const Match& m = rules::GetMatch(*f);
  if (m.Phase != MatchPhase::DiscSelect) {
    dflog::Info("disc selection refused: not in disc select");
    return false;
  }
  const std::vector<int32_t> locals = game->LocalHumanPlayers();
  if (locals.empty()) {
    dflog::Info("disc selection refused: no local players");
    return false;
  }
  if (!m.TurnData.Player.IsValid()) return false;
  const int32_t turn = m.TurnData.Player.Slot();
  // With more than one local player this test lets the press through, and the owner test below
  // limits the pick to the side on turn.
  if (locals.size() == 1 && locals[0] != turn) {
    dflog::Info("disc selection refused: the other player has the turn");
    return false;
  }
  const render::WorldPoint at = match_play::MatchCamera::ToWorld(*f, p);
  // The disc under the press: the last drawn (the turn side's over the other's) wins.
  for (int32_t side = 1; side >= 0; --side) {
    const int32_t owner = side == 0 ? rules::GetOtherPlayer(turn) : turn;
    for (int32_t d = Constants::PlayerDiscCount - 1; d >= 0; --d) {
      const EntityRef e = rules::GetDiscEntity(*f, owner, d);
      const Disc* disc = f->Get<Disc>(e);
      if (!disc) continue;
      const FixedVector2 pos = rules::PositionOf(*f, e);
      // Raw values hold 65536 per unit, so a raw 32768 is 0.5.
      const float x = static_cast<float>(pos.X.Raw) / 65536.0f, y = static_cast<float>(pos.Y.Raw) / 65536.0f;
      const float r = static_cast<float>(rules::BoundingRadiusOf(*f, e).Raw) / 65536.0f;
      if (std::hypot(at.x - x, at.y - y) > r) continue;
      // The turn side was searched first, so this is reached only when none of its discs is under
      // the press.
      if (disc->Player != turn) {
        dflog::Info("disc selection ignored: a disc of the side not on turn");
        return false;
      }
      CenterPoint = {x, y};
      // A radius of 0.5 gives a dead zone of 0.35, which a power of about 2.92, or a pull of about
      // 0.36 units, leaves.
      discRadius = r * disc_aim::kDeadZoneFactor;
      selectedDisc = disc->Index;
      selectedSide_ = turn;
      TellDiscView(DiscEvent::EventType::Selected);
      CommandSelectDisc select;
      select.DiscSelection = disc->Index;
      game->SendCommandForTurnPlayer(select);
      return true;
    }
  }
  return false;
}

// One finger sets angle and power from its place relative to the centre; in two-finger mode the
// finger's movement changes the values already held.
void DiscInteractor::SetDiscInput(const match_play::FrameTouch& touch) {
  Frame* f = VerifiedFrame();
  if (!f) return;
  const disc_aim::Vec t = ToVec(match_play::MatchCamera::ToWorld(*f, touch.position));
  if (!secondTouchModeEnabled) {
    stat.Angle = disc_aim::CalculateAngle(CenterPoint, t);
    stat.Power = disc_aim::CalculatePower(CenterPoint, t);
  } else {
    const float dt = static_cast<float>(engine::Time::DeltaTime());
    // Canvas space runs down; the phone's screen movement runs up.
    const float moveX = touch.deltaPosition.x, moveY = -touch.deltaPosition.y;
    if (touch.phase == TouchPhase::Moved) {
      // The swipe as a world direction, through the camera (which may show the stadium turned).
      const disc_aim::Vec back = ToVec(match_play::MatchCamera::ToWorld(*f, lastFramePos));
      const disc_aim::Vec s = Unit(back.x - t.x, back.y - t.y);
      const disc_aim::Vec r = Unit(t.x - CenterPoint.x, t.y - CenterPoint.y);
      // back minus t runs against the swipe, so d near 1 means moving towards the disc and near -1
      // away from it.
      const float d = s.x * r.x + s.y * r.y;
      if (d >= disc_aim::kSwipeAlignment || (d <= -disc_aim::kSwipeAlignment && !_calculatePower)) {
        // Power tuning starts only after enough sideways travel: at a frame time of 0.02, moves of
        // 25 add 0.5 each, and the third passes 1.25.
        deltaX += dt * std::fabs(moveX);
        if (deltaX >= disc_aim::swipeMaxDistance) _calculatePower = true;
      } else if (_calculatePower && stat.Power >= disc_aim::kMaxPower) {
        deltaX = 0;
        _calculatePower = false;
      }
      lastFramePos = touch.position;
    }
    const float a = moveY * dt * disc_aim::swipeSensitivity;
    const float change = moveX * dt * disc_aim::swipeSensitivity;
    // With (0, 1) as the first vector this asks whether the touch is at least one unit to the
    // right of the centre.
    const bool right = disc_aim::IsOnRight({0, 1}, {t.x - CenterPoint.x, t.y - CenterPoint.y});
    stat.Angle += right ? a : -a;
    // Moving sideways away from the disc raises the power on both sides: on the left a change of
    // -0.8 counts as +0.8.
    if (_calculatePower)
      stat.Power = std::clamp(stat.Power + disc_aim::CalculatePower(change, right), 0.0f, disc_aim::kMaxPower);
  }
  if (quantumInput_) {
    quantumInput_->Angle = stat.Angle;
    quantumInput_->Power = stat.Power;
  }
  if (touch.phase == TouchPhase::Moved) TellDiscView(DiscEvent::EventType::Aiming);
}

void DiscInteractor::TellDiscView(DiscEvent::EventType e) const {
  if (DiscEvent* view = DiscEvent::Of(selectedSide_, selectedDisc)) view->OnStateChanged(e);
}

void DiscInteractor::ReleaseDisc() {
  QuantumSimulation* game = QuantumSimulation::Default();
  if (!game) return;
  answered_ = true;
  TellDiscView(DiscEvent::EventType::Release);
  // Same test as ReselectionPossible; a pull exactly on the edge launches.
  if (discRadius > disc_aim::PowerScale(stat.Power)) {
    CommandReselectDisc reselect;
    game->SendCommandForTurnPlayer(reselect);
  } else {
    dflog::Info("release: power " + std::to_string(stat.Power) + " angle " + std::to_string(stat.Angle));
    CommandReleaseDisc release;
    game->SendCommandForTurnPlayer(release);
  }
  secondTouchModeEnabled = false;
  deltaX = 0;
  // The aim of the release goes with the command's step; it is cleared when priming ends.
  stat = {};
}

// Unlike ReleaseDisc this neither tells the view nor touches the aim.
void DiscInteractor::SendReselect() {
  QuantumSimulation* game = QuantumSimulation::Default();
  if (!game) return;
  answered_ = true;
  CommandReselectDisc reselect;
  game->SendCommandForTurnPlayer(reselect);
}

void DiscInteractor::ResetAim() {
  stat = {};
  secondTouchModeEnabled = false;
  deltaX = 0;
  _calculatePower = false;
  if (quantumInput_) quantumInput_->Angle = quantumInput_->Power = 0;
}
