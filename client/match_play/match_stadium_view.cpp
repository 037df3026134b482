/*
 * Turns simulation frames into sprites and paints them beneath the interface. Events and the
 * simulation's update callback fill the state: the disc views write selectable_, the DiscPrime
 * phase picks the shown arrow, and UpdateView rolls the ball and feeds that arrow. Drawing then
 * reads this state together with the verified frame. DrawWorld keeps the still sprites in a cached
 * backdrop and rebuilds the moving ones on each call, while Sprites returns both kinds in one
 * list. Start and OnDestroy must stay paired, because the listeners capture this.
 */
#include "client/match_play/match_stadium_view.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "client/match_play/disc_interactor.h"
#include "client/match_play/disc_turn.h"
#include "client/match_play/match_camera.h"
#include "client/match_play/match_presentation_host.h"
#include "client/match_play/quantum_events.h"
#include "client/match_play/quantum_simulation.h"
#include "client/match_presentation/fog_banks.h"
#include "client/match_presentation/match_presentation.h"
#include "client/match_view/stadium_view.h"
#include "client/match_view/world_pictures.h"
#include "platform/engine/ui/event_system.h"
#include "platform/render/ui_renderer.h"
#include "platform/sim/engine_components.h"
#include "simulation/messages/events.h"
#include "simulation/rules/match_model.h"
#include "simulation/rules/pitch_queries.h"

namespace {

// Selection rings and the charge circle share this low layer so that they lie under the discs,
// while the arrow's marks and dots go above the ball's marks.
constexpr int kRingLayer = 2;
constexpr int kArrowLayer = 5;
constexpr int kBallMarkLayer = 4;  // with the ball, after it
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;

// Raw counts 1/65536ths, so 98304 gives 1.5. The division is done in double, so the value is
// rounded to float after scaling.
float ToFloat(Fixed f) { return static_cast<float>(static_cast<double>(f.Raw) / 65536.0); }
render::WorldPoint PositionOf(Frame& f, EntityRef e) {
  const FixedVector2 p = rules::PositionOf(f, e);
  return {ToFloat(p.X), ToFloat(p.Y)};
}

}  // namespace

void MatchStadiumView::Awake() { render::WorldLayer::SetCurrent(this); }

// Sides count from 0 in the code but from 1 in the object names, so side 0, disc 2 becomes
// "DiscView1.2". The arrays behind Selectable and ArrowOf hold five discs a side, so
// PlayerDiscCount must not exceed five.
void MatchStadiumView::MakeDiscViews() {
  DiscInteractor* interactor = GetComponent<DiscInteractor>();
  for (int side = 0; side < 2; ++side)
    for (int disc = 0; disc < Constants::PlayerDiscCount; ++disc) {
      engine::GameObject* o =
          GetRuntime().CreateObject("DiscView" + std::to_string(side + 1) + "." + std::to_string(disc), &Owner());
      auto* view = o->AddComponent<DiscEvent>();
      // The cast relies on the first two turn states having the values 0 and 1, matching the side
      // index.
      view->turnState = static_cast<PlayerTurnStatus>(side);
      view->discIndex = disc;
      // The loop variables are captured by value because the listener runs long after the loop has
      // ended.
      view->onGetTurn.AddListener([this, side, disc](bool on) {
        selectable_[static_cast<size_t>(side)][static_cast<size_t>(disc)] = on;
      });
      if (interactor) view->Register(*interactor);
    }
}

void MatchStadiumView::Start() {
  match_play::MatchCamera::ResetViewport();
  MakeDiscViews();
  // Text typed into a field is ignored, so a "c" in a text box does not refit the camera.
  keyListener_ = engine::ui::EventSystem::Get().textReceived.AddListener([this](std::string_view text, bool toField) {
    if (!toField && (text == "c" || text == "C")) RefreshCamera();
  });
  QuantumEvents::SubscribeCallback(this, QuantumEvents::CallbackKind::UpdateView,
                                   [this](QuantumSimulation& game) { UpdateView(game); });
  // A disc's arrow appears when its pull begins. The side and disc are remembered here because the
  // exit handler needs to find the same arrow again without reading the turn data.
  QuantumEvents::Subscribe<EventMatchPhaseEnter>(this, [this](const EventMatchPhaseEnter& e) {
    if (e.Match.Phase != MatchPhase::DiscPrime || !e.Match.TurnData.Player.IsValid()) return;
    if (!rules::IsDiscSelected(e.Match.TurnData)) return;
    shownSide_ = e.Match.TurnData.Player.Slot();
    shownDisc_ = e.Match.TurnData.DiscSelection;
    ArrowOf(shownSide_, shownDisc_).Show = true;
  });
  QuantumEvents::Subscribe<EventMatchPhaseExit>(this, [this](const EventMatchPhaseExit& e) {
    if (e.Match.Phase != MatchPhase::DiscPrime || shownSide_ < 0) return;
    // Replacing the whole arrow drops its angle and power too, so the next pull with this disc
    // does not start from the last one's aim.
    ArrowOf(shownSide_, shownDisc_) = ChargeArrow{};
    shownSide_ = shownDisc_ = -1;
  });
}

void MatchStadiumView::OnDestroy() {
  // The key listener is released by its id, the simulation subscriptions by owner. Either one left
  // behind would call into a destroyed object.
  engine::ui::EventSystem::Get().textReceived.RemoveListener(keyListener_);
  QuantumEvents::UnsubscribeOwner(this);
  render::WorldLayer::Clear(this);
  match_play::MatchCamera::ResetViewport();
}

// Copies the ball's place and turn from the frame into ball_, which AddBallMarks reads later.
// Without a ball in the frame, ball_ keeps its last pose; with several, the last one visited
// counts.
void MatchStadiumView::FollowBall(Frame& f) {
  Vec3 at{};
  Quat turn{};
  EntityRef entity{};
  bool found = false;
  auto balls = f.Filter<sim::Transform2D, ::Ball>();
  balls.ForEach([&](EntityRef e, sim::Transform2D* t, ::Ball*) {
    at = {ToFloat(t->Position.X), ToFloat(t->Position.Y), 0};
    // The simulation's rotation is in radians and AxisAngle is given degrees about the z axis, the
    // one pointing through the screen.
    turn = Quat::AxisAngle(0, 0, 1, ToFloat(t->Rotation) * kRadiansToDegrees);
    entity = e;
    found = true;
  });
  if (!found) return;
  if (!ballBound_) {
    // Bound to the ball: its radius, and its place without a roll from nowhere.
    ball_._ballRadius = ToFloat(rules::BoundingRadiusOf(f, entity));
    ball_.position = at;
    ballBound_ = true;
  }
  ball_.UpdateTransform(at, turn, {}, {});
}

void MatchStadiumView::UpdateView(QuantumSimulation& game) {
  // The ball follows the verified frame because the pieces are drawn from that one, which keeps
  // its marks on the drawn ball. The arrow below uses the predicted frame instead.
  if (Frame* verified = game.Verified()) FollowBall(*verified);
  Frame* f = game.Predicted();
  if (!f || shownSide_ < 0) return;
  const Match& m = rules::GetMatch(*f);
  if (m.Phase != MatchPhase::DiscPrime || !m.TurnData.Player.IsValid()) return;
  ChargeArrow& arrow = ArrowOf(shownSide_, shownDisc_);
  // The two Apply overloads order their arguments differently: the bot's takes power and then a
  // direction, the player's takes an angle and then power. If there is no bot input, the arrow
  // keeps its last aim.
  if (rules::IsBotTurn(*f)) {
    if (const BotInput* bot = BotInput::GetInstance(*f))
      arrow.Apply(bot->Power, ToFloat(bot->LaunchDirection.X), ToFloat(bot->LaunchDirection.Y));
  } else {
    const Input& input = f->GetPlayerInput(m.TurnData.Player.Slot());
    arrow.Apply(input.DiscLaunch.Angle, input.DiscLaunch.Power);
  }
}

// Returns an empty list while there is no simulation or no verified frame. Still sprites come
// before moving ones, as in DrawWorld.
std::vector<render::WorldSprite> MatchStadiumView::Sprites() {
  QuantumSimulation* game = QuantumSimulation::Default();
  Frame* f = game ? game->Verified() : nullptr;
  if (!f) return {};
  std::vector<render::WorldSprite> out;
  match_view::AddStaticSprites(*f, match_view::StadiumLookAt(game->Stadium()), out);
  match_view::AddWorldPictures(true, out);
  AddMoving(*f, out);
  return out;
}

void MatchStadiumView::AddMoving(Frame& f, std::vector<render::WorldSprite>& out) {
  QuantumSimulation* game = QuantumSimulation::Default();
  // Remembers where this call's sprites begin, since Sprites passes a list that already holds the
  // still ones and their rotation must not be touched.
  const size_t first = out.size();
  match_view::AddPieceSprites(f, match_view::StadiumLookAt(game ? game->Stadium() : 0), out);
  match_view::AddWorldPictures(false, out);
  // Round pieces are drawn unturned: the software renderer's turned copy costs more than
  // the whole rest of the frame, and a disc looks the same at any turn (the ball's marks
  // show its roll).
  for (size_t i = first; i < out.size(); ++i)
    if (out[i].shape == render::WorldSprite::Shape::Circle) out[i].rotationDegrees = 0;
  AddBallMarks(out);
  AddOverlays(f, out);
  // The presentation's trail, impacts, dust and goal highlights over the pieces.
  if (MatchPresentationHost* host = MatchPresentationHost::Current(); host && host->Presentation())
    for (render::WorldSprite& s : host->Presentation()->EffectSprites()) out.push_back(std::move(s));
}

void MatchStadiumView::AddBallMarks(std::vector<render::WorldSprite>& out) const {
  if (!ballBound_) return;
  // Six patches on the ball's surface, turned with it; those on the half facing the
  // camera (toward -z) are drawn, smaller toward the rim.
  static constexpr float kPatches[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  const float r = ball_._ballRadius;
  for (const auto& p : kPatches) {
    const Vec3 v = ball_.rotation.Rotate({p[0], p[1], p[2]});
    // With the ball unturned only the patch at z = -1 passes, drawn at the centre and 0.55 r wide.
    // Tilted by 45 degrees, v.z is -0.71, so it moves 0.44 r outward and shrinks to 0.39 r. The
    // cut also keeps the width below positive.
    if (v.z > -0.2f) continue;
    render::WorldSprite mark;
    mark.shape = render::WorldSprite::Shape::Circle;
    mark.position = {ball_.position.x + v.x * r * 0.62f, ball_.position.y + v.y * r * 0.62f};
    mark.width = mark.height = r * 0.55f * -v.z;
    mark.fill = render::Color::Rgba(0x30, 0x30, 0x38);
    mark.layer = kBallMarkLayer;
    out.push_back(mark);
  }
}

void MatchStadiumView::AddOverlays(Frame& f, std::vector<render::WorldSprite>& out) {
  QuantumSimulation* game = QuantumSimulation::Default();
  const Match& m = rules::GetMatch(f);
  // Without a valid player on turn neither rings nor arrow are drawn, even if an arrow is marked
  // as shown.
  if (!m.TurnData.Player.IsValid()) return;
  const int side = m.TurnData.Player.Slot();
  // The discs a person here may pick now, as their turn views say: in the selection, and
  // during a pull while letting go would give the disc back.
  const bool picking = m.Phase == MatchPhase::DiscSelect || m.Phase == MatchPhase::DiscPrime;
  if (picking && game && game->IsHumanPlayer(side)) {
    for (int d = 0; d < Constants::PlayerDiscCount; ++d) {
      if (!Selectable(side, d)) continue;
      const EntityRef e = rules::GetDiscEntity(f, side, d);
      const float r = ToFloat(rules::BoundingRadiusOf(f, e));
      render::WorldSprite ring;
      ring.shape = render::WorldSprite::Shape::Circle;
      ring.position = PositionOf(f, e);
      // The width is a diameter: a disc of radius 0.4 is 0.8 wide and its ring 1.0, which leaves a
      // rim of 0.1 visible around it.
      ring.width = ring.height = r * 2.5f;
      ring.fill = render::Color::Rgba(0xFF, 0xE0, 0x40, 0xB0);
      ring.layer = kRingLayer;
      out.push_back(ring);
    }
  }
  if (shownSide_ < 0) return;
  const ChargeArrow& arrow = ArrowOf(shownSide_, shownDisc_);
  if (!arrow.Show) return;
  const render::WorldPoint at = PositionOf(f, rules::GetDiscEntity(f, shownSide_, shownDisc_));
  const float length = arrow.arrow.x;
  const float radians = arrow.pivotRotationZ * kDegreesToRadians;
  const float ux = std::cos(radians), uy = std::sin(radians);
  render::WorldSprite circle;
  circle.shape = render::WorldSprite::Shape::Circle;
  circle.position = at;
  circle.width = circle.height = arrow.circle.x;
  circle.fill = render::Color::Rgba(0xFF, 0xFF, 0xFF, 0x50);
  circle.layer = kRingLayer;
  out.push_back(circle);
  // The shaft as a row of overlapping round marks along the aim: the canvas fills only
  // upright rects, and a turned plain rect would point along the screen's axes instead.
  constexpr float kShaft = 0.18f;
  // Marks sit half their width apart. A length of 3 gives 3 / 0.09 = 33.3, rounded up to 34, and
  // the last mark would land at 3.06, so min pulls it back to 3. The loop's length test stops a
  // zero pull from leaving a single mark on the disc.
  const int marks = static_cast<int>(std::ceil(length / (kShaft / 2)));
  for (int k = 0; k <= marks && length > 0; ++k) {
    const float along = std::min(length, static_cast<float>(k) * kShaft / 2);
    render::WorldSprite mark;
    mark.shape = render::WorldSprite::Shape::Circle;
    mark.position = {at.x + ux * along, at.y + uy * along};
    mark.width = mark.height = kShaft;
    mark.fill = render::Color::Rgba(0xFF, 0xD0, 0x20);
    mark.layer = kArrowLayer;
    out.push_back(mark);
  }
  // The dots run back along the pull, toward the finger.
  const float safe = aim_visual::SafeDistance(length);
  const int dots = aim_visual::ActiveDotCount(aim_visual::ArrowPlaneScale(safe).x, kDotCount);
  for (int k = 0; k < dots; ++k) {
    const float along = 0.35f * static_cast<float>(k + 1);
    render::WorldSprite dot;
    dot.shape = render::WorldSprite::Shape::Circle;
    dot.position = {at.x - ux * along, at.y - uy * along};
    dot.width = dot.height = aim_visual::DotSize(k) * 6;
    dot.fill = render::Color::Rgba(0xFF, 0xFF, 0xFF, 0xE0);
    dot.layer = kArrowLayer;
    out.push_back(dot);
  }
}

void MatchStadiumView::DrawWorld(render::Canvas& canvas, const render::UiRenderer& ui) {
  QuantumSimulation* game = QuantumSimulation::Default();
  Frame* f = game ? game->Verified() : nullptr;
  const match_view::StadiumLook& look = match_view::StadiumLookAt(game ? game->Stadium() : 0);
  const float w = static_cast<float>(canvas.Width()), h = static_cast<float>(canvas.Height());
  const render::Rect screen{0, 0, w, h};
  // Until a verified frame exists the screen gets the plain outside colour. A requested camera
  // refit stays pending through this return.
  if (!f) {
    canvas.FillRect(screen, look.outside);
    return;
  }
  const engine::ui::Vec2 origin = ui.ToUi(0, 0);
  const float scale = ui.Scale();
  // The camera is fitted in interface units, so the canvas size is divided by the scale: 1920
  // pixels at scale 2 become 960.
  const engine::ui::Rect uiViewport{origin.x, origin.y, w / scale, h / scale};
  if (!match_play::MatchCamera::Fitted() || refreshCamera_) match_play::MatchCamera::Refresh(*f, uiViewport);
  refreshCamera_ = false;
  const render::OrthoCamera& camera = match_play::MatchCamera::Current(*f);
  // The still part changes only with the camera (and the canvas it is kept for).
  // The fog's haze lies on the still part: it changes only when the fog comes or goes.
  // It lies where the fog layer lies: over the stadium, not under the HUD's score bar.
  const bool haze = FogBanks::Shown();
  const render::Rect hazeArea = haze ? ui.ToCanvas(FogBanks::HazeArea()) : render::Rect{};
  // The key must change whenever something the backdrop callback draws changes, or the old picture
  // stays up. A new input to that callback therefore needs its own term here. Doubling the stadium
  // number leaves the lowest step for the haze flag.
  const uint64_t version = match_play::MatchCamera::Version() * 1000003u + static_cast<uint64_t>(canvas.Width()) * 4099u +
                           static_cast<uint64_t>(canvas.Height()) * 31u + static_cast<uint64_t>(game->Stadium()) * 2u +
                           (haze ? 1u : 0u) + static_cast<uint64_t>(hazeArea.y) * 7919u +
                           match_view::StillPicturesVersion() * 131u;
  // Everything inside goes to c, the canvas handed to the callback, and not to the outer one.
  canvas.DrawBackdrop(version, [&](render::Canvas& c) {
    c.FillRect(screen, look.outside);
    backdrop_.clear();
    match_view::AddStaticSprites(*f, look, backdrop_);
    match_view::AddWorldPictures(true, backdrop_);
    render::DrawWorld(c, camera, screen, backdrop_);
    if (haze) c.FillRect(hazeArea, render::ToColor(FogBanks::Haze()));
  });
  moving_.clear();
  AddMoving(*f, moving_);
  render::DrawWorld(canvas, camera, screen, moving_);
}
