/*
 * Turns the autopilot's suggested shot into a looping drag gesture on the canvas. Each update
 * first decides from the simulation's verified frame whether the helped slot has a shot to make,
 * and hides the three markers if not. Otherwise it works out the disc's position and the pull-back
 * point in world units, projects both through the match camera and places the markers there.
 */
#include "client/tutorial/coach_pointer.h"

#include <cmath>

#include "client/match_play/match_camera.h"
#include "client/match_play/quantum_simulation.h"
#include "client/tutorial/quantum_tutorial.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/rect_transform.h"
#include "simulation/autoplay/autopilot.h"
#include "simulation/rules/match_model.h"
#include "simulation/rules/pitch_queries.h"

namespace {

// The raw value carries 16 fractional bits, so a Raw of 98304 becomes 1.5.
float ToFloat(Fixed v) { return static_cast<float>(v.Raw) / 65536.0f; }

}  // namespace

void PlaceCentreAt(engine::GameObject& o, engine::ui::Vec2 p) {
  auto* rt = o.GetComponent<engine::ui::RectTransform>();
  if (!rt) return;
  const engine::ui::Rect now = engine::ui::WorldRectOf(o);
  engine::ui::Rect local = rt->LocalRect();
  // Shifts the local rect by the distance from the present centre to the wanted one: with the
  // centre at x 100 and a target of 130, local.x grows by 30. Width and height stay untouched.
  local.x += p.x - (now.x + now.width / 2);
  local.y += p.y - (now.y + now.height / 2);
  rt->SetLocalRect(local);
}

// Update no longer runs once the pointer is disabled, so the markers, which are objects of their
// own, have to be hidden here.
void CoachPointer::OnDisable() {
  for (engine::GameObject* o : {hand.Get(), from.Get(), to.Get()})
    if (o) o->SetActive(false);
}

void CoachPointer::Update() {
  QuantumSimulation* game = QuantumSimulation::Default();
  Frame* f = game && game->IsRunning() ? game->Verified() : nullptr;
  const Match* m = f ? &rules::GetMatch(*f) : nullptr;
  // A missing or stopped game leaves m null and so counts as not waiting. The player is checked
  // for validity before its slot is read.
  const bool waiting = m && m->TurnData.Player.IsValid() && m->TurnData.Player.Slot() == slot &&
                       (m->Phase == MatchPhase::DiscSelect || m->Phase == MatchPhase::DiscPrime) &&
                       !rules::AnySmoothTransitionActive(*f);
  for (engine::GameObject* o : {hand.Get(), from.Get(), to.Get()})
    if (o) o->SetActive(waiting);
  if (!waiting) {
    // Restarting the clock makes the next wait begin with the hand resting on the disc.
    time_ = 0;
    return;
  }
  const autoplay::Shot shot = autoplay::SuggestShot(*f, slot, QuantumTutorial::kSeed);
  const FixedVector2 at = rules::PositionOf(*f, rules::GetDiscEntity(*f, slot, shot.Disc));
  const float radians = static_cast<float>(shot.Angle) * 3.14159265f / 180.0f;
  // A full pull: the lesson's shot carries the ball to the goal from anywhere.
  const float pull = kFullPower / 8.0f;  // world units a drag of that power covers
  const render::WorldPoint disc{ToFloat(at.X), ToFloat(at.Y)};
  // The drag goes against the shot's direction, hence the minus. The pull is 25 / 8 = 3.125 units,
  // so a shot at angle 0 from x 1 is pulled back to x -2.125 at the same y.
  const render::WorldPoint back{disc.x - std::cos(radians) * pull, disc.y - std::sin(radians) * pull};
  const engine::ui::Vec2 start = match_play::MatchCamera::ToCanvas(*f, disc);
  const engine::ui::Vec2 end = match_play::MatchCamera::ToCanvas(*f, back);
  if (engine::GameObject* o = from.Get()) PlaceCentreAt(*o, start);
  if (engine::GameObject* o = to.Get()) PlaceCentreAt(*o, end);
  time_ += engine::Time::DeltaTime();
  // The hand rests on the disc, then pulls back to the mark, and starts again.
  const double phase = std::fmod(time_, kStrokeSeconds) / kStrokeSeconds;
  // Of the 1.2 s stroke the hand rests for 0.3 s, moves for 0.72 s and holds at the mark for the
  // last 0.18 s. At phase 0.55, t is 0.3 / 0.6 = 0.5, halfway; from 0.85 on it is capped at 1 so
  // the hand does not overshoot.
  const float t = phase < 0.25 ? 0.0f : static_cast<float>((phase - 0.25) / 0.6 > 1 ? 1 : (phase - 0.25) / 0.6);
  if (engine::GameObject* o = hand.Get()) PlaceCentreAt(*o, start + (end - start) * t);
}
