/*
 * Turns match events and predicted frames into stadium effects, then into world sprites. The ball,
 * disc and goal components subscribe to the match feed in Start. The ball and disc handlers drop
 * events of other entities, compare the force with a limit in fixed point, and place and play
 * particles; the goal component switches two highlights by the slot on turn. AppendEffectSprites
 * is the reading side: it collects what is enabled under a root and changes none of it.
 */
#include "client/match_presentation/match_vfx.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/runtime.h"
#include "platform/log/log.h"
#include "platform/sim/engine_components.h"
#include "platform/sim/physics_frame/physics_frame.h"

namespace {

render::WorldPoint PointOf(const FixedVector2& v) { return {ToFloat(v.X), ToFloat(v.Y)}; }

render::Color ToRender(const engine::ui::Color& c) {
  auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

}  // namespace

// Sixteen fraction bits, rounded to the nearest step: 6 becomes raw 393216 and 0.5 becomes 32768.
// ToFloat divides by the same 65536, so the two must change together.
sim::Fixed ToFixed(float value) { return sim::Fixed::FromRaw(static_cast<int64_t>(std::llround(value * 65536.0))); }
float ToFloat(sim::Fixed value) { return static_cast<float>(static_cast<double>(value.Raw) / 65536.0); }

// Looked up once, so the particle system has to be on the object before this runs; without it
// System() stays null and Play only activates the object.
void Effect::Awake() { system_ = GetComponent<engine::fx::ParticleSystem>(); }

void Effect::Play() {
  Owner().SetActive(true);
  if (auto* s = system_.Get()) s->Play();
}

IPoolable* GameObjectPool::Get() const {
  for (IPoolable* p : ObjectsList)
    if (!p->IsActive()) return p;
  return nullptr;
}

void BallVFX::Start() {
  if (auto* t = ballTrail.Get()) t->emitting = false;  // hidden until the ball moves
  subs_.Add<EventBallOnWallFX>([this](const EventBallOnWallFX& e) { OnBallOnWall(e); });
  subs_.OnView([this](const Frame& predicted, const Frame&) { OnViewUpdate(predicted); });
}

// Follows the ball in the predicted frame. A ball without a physics body counts as standing still,
// which stops the trail, while a ball missing from the frame leaves the trail as it was.
void BallVFX::OnViewUpdate(const Frame& predicted) {
  if (!predicted.Exists(entity)) return;
  auto* t = ballTrail.Get();
  if (!t) return;
  const sim::physics::World* world = sim::PhysicsWorld(predicted);
  const sim::physics::Body* body = world ? world->Get(sim::BodyOf(predicted, entity)) : nullptr;
  float speed = 0;
  if (body) {
    const float vx = ToFloat(body->Velocity.X), vy = ToFloat(body->Velocity.Y);
    speed = std::sqrt(vx * vx + vy * vy);
  }
  // The limit itself counts as moving: with a limit of 3, a velocity of (3, 4) has speed 5 and
  // emits.
  t->emitting = speed >= MinSpeedToShowTrail;
  if (const auto* tr = predicted.Get<sim::Transform2D>(entity)) {
    const render::WorldPoint p = PointOf(tr->Position);
    t->Follow({p.x, p.y});
  }
}

// The force must be strictly above the limit: with MaxForce 6, raw 393216 shows nothing and 393217
// shows a burst. A free pooled effect is used first, and a new one is made only when all are still
// active.
void BallVFX::OnBallOnWall(const EventBallOnWallFX& e) {
  if (e.Entity != entity) return;
  if (!(e.Force > ToFixed(MaxForce))) return;
  Effect* effect = dynamic_cast<Effect*>(effectsPool.Get());
  if (!effect && BallOnWallEffect) {
    effect = BallOnWallEffect(&Owner());
    // Joining the pool makes the new effect reusable. A builder that returns null adds nothing,
    // and the impact is not counted.
    if (effect) effectsPool.Add(effect);
  }
  if (!effect) return;
  const render::WorldPoint at = PointOf(e.Contact);
  if (auto* s = effect->System()) s->position = {at.x, at.y};
  effect->Play();
  ++impacts_;
}

void DiscVFX::Start() {
  subs_.Add<EventDiscOnDiscCollisionFX>([this](const EventDiscOnDiscCollisionFX& e) { OnDiscOnDisc(e); });
}

// Picks one of three results by force. With MaxForceOnDisc 4, a force of 5 plays the strong dust,
// 3 or exactly 4 the light dust, and exactly 2 or less nothing.
void DiscVFX::OnDiscOnDisc(const EventDiscOnDiscCollisionFX& e) {
  if (e.Entity != entity) return;
  const sim::Fixed max = ToFixed(MaxForceOnDisc);
  if (e.Force > max) {
    // The strong dust sits on the disc's view: it plays where the disc is.
    auto* strong = DiscToDiskDustEffect[1].Get();
    if (!strong) return;
    // With no feed, frame or transform the dust still plays, at the position it had before.
    if (const Frame* f = MatchFeed::Current() ? MatchFeed::Current()->Predicted() : nullptr)
      if (const auto* t = f->Get<sim::Transform2D>(entity)) strong->position = {ToFloat(t->Position.X), ToFloat(t->Position.Y)};
    strong->Owner().SetActive(true);
    strong->Play();
  } else if (e.Force > sim::Fixed::FromRaw(max.Raw / 2)) {
    auto* light = DiscToDiskDustEffect[0].Get();
    if (!light) return;
    const render::WorldPoint at = PointOf(e.Contact);
    light->position = {at.x, at.y};
    light->Owner().SetActive(true);
    light->Play();
  }
}

// Both goals start dark, and stay so until SetGlowGoal picks one.
void GoalEffect::Awake() {
  isFromRejoin = false;
  for (GoalHighlight* h : {goalPlayerVFX.Get(), goalOpponentVFX.Get()})
    if (h) {
      h->highlighted = false;
      h->SetEnabled(false);
    }
}

void GoalEffect::Start() {
  if (MatchFeed* feed = MatchFeed::Current()) isFromRejoin = feed->isRejoin;
  subs_.Add<EventMatchPhaseEnter>([this](const EventMatchPhaseEnter& e) {
    if (e.Match.Phase == MatchPhase::DiscSelect) SetGlowGoal(e.Match.TurnData.Player.Slot());
  });
  // After a rejoin the running turn may have no DiscSelect entry left to hear, so the first ready
  // event sets the glow from the verified frame. The flag is cleared before the frame is checked,
  // so this is tried once.
  subs_.Add<EventPlayerReady>([this](const EventPlayerReady& e) {
    dflog::Info("turn player " + e.Match.TurnData.Player.ToString() + " from rejoin " + (isFromRejoin ? "true" : "false"));
    if (!isFromRejoin) return;
    isFromRejoin = false;
    MatchFeed* feed = MatchFeed::Current();
    const Frame* f = feed ? feed->Verified() : nullptr;
    if (!f) return;
    if (const Match* m = MatchOf(*f)) SetGlowGoal(m->TurnData.Player.Slot());
  });
}

// Needs both highlights; if either is missing, neither changes. The losing side is also disabled,
// because SetGlowRelaunch tells the sides apart by whether the player's highlight is enabled.
void GoalEffect::SetGlowGoal(int index) {
  GoalHighlight* mine = goalPlayerVFX.Get();
  GoalHighlight* theirs = goalOpponentVFX.Get();
  if (!mine || !theirs) return;
  if (index == 1) {
    mine->SetEnabled(true), mine->highlighted = true;
    theirs->highlighted = false, theirs->SetEnabled(false);
  } else if (index == 0) {
    theirs->SetEnabled(true), theirs->highlighted = true;
    mine->highlighted = false, mine->SetEnabled(false);
  }
}

// Sets only the highlighted flag and enables nothing, so before the first SetGlowGoal a regained
// focus still draws no glow.
void GoalEffect::SetGlowRelaunch() {
  GoalHighlight* mine = goalPlayerVFX.Get();
  GoalHighlight* theirs = goalOpponentVFX.Get();
  if (mine && mine->Enabled()) mine->highlighted = true;
  else if (theirs) theirs->highlighted = true;
}

void GoalEffect::OnApplicationFocus(bool focused) {
  if (focused) SetGlowRelaunch();
}

// Appends to `out` without clearing it: highlights first, then trails, then particles. Trails and
// particles go through one quad list so that both are converted in the same way.
void AppendEffectSprites(const engine::GameObject& root, std::vector<render::WorldSprite>& out, int layer) {
  std::vector<engine::ui::SpriteQuad> quads;
  for (const auto* h : root.GetComponentsInChildren<GoalHighlight>()) {
    if (!h->Enabled() || !h->highlighted) continue;
    render::WorldSprite s;
    s.image = "sprites/glow.svg";
    s.shape = render::WorldSprite::Shape::Rect;
    s.quarterSymmetric = true;  // a round glow, stretched over the goal
    s.position = h->position;
    s.width = h->width;
    s.height = h->height;
    s.tint = h->color;
    s.fill = h->color;
    s.layer = layer;
    out.push_back(s);
  }
  for (const auto* t : root.GetComponentsInChildren<engine::fx::TrailRenderer>())
    if (t->Enabled()) t->AppendQuadsAt({}, 1, quads);
  for (const auto* p : root.GetComponentsInChildren<engine::fx::ParticleSystem>())
    if (p->Enabled()) p->AppendQuadsAt({}, 1, quads);
  for (const auto& q : quads) {
    render::WorldSprite s;
    // A quad without a sprite name keeps no image and is drawn as a plain circle or rectangle in
    // its fill colour.
    if (q.sprite && !q.sprite->empty()) s.image = "sprites/" + *q.sprite + ".svg";
    s.shape = q.circle ? render::WorldSprite::Shape::Circle : render::WorldSprite::Shape::Rect;
    s.position = {q.center.x, q.center.y};
    s.width = q.size.x;
    s.height = q.size.y;
    s.rotationDegrees = q.rotation;
    s.tint = ToRender(q.color);
    s.fill = s.tint;
    s.layer = layer;
    out.push_back(s);
  }
}

engine::fx::ParticleSettings WallImpactLook() {
  engine::fx::ParticleSettings s;
  s.duration = 0.1f;
  s.burst = 18;
  s.lifetime = 0.45f;
  s.lifetimeSpread = 0.1f;
  s.speedMin = 2, s.speedMax = 5;
  s.startColor = {1, 1, 1, 1};
  s.startColorAlt = {1, 0.85f, 0.3f, 1};
  s.randomStartColor = true;
  s.endColor = {1, 0.6f, 0.1f, 0};
  s.startSize = 0.22f, s.endSize = 0.04f;
  // The pool takes an effect as free only when its object is inactive, so a burst has to switch
  // its object off at the end to be used again.
  s.deactivateWhenDone = true;
  return s;
}

engine::fx::ParticleSettings LightDustLook() {
  engine::fx::ParticleSettings s;
  s.duration = 0.1f;
  s.burst = 16;
  s.lifetime = 0.7f;
  s.lifetimeSpread = 0.15f;
  s.speedMin = 0.8f, s.speedMax = 2.2f;
  s.startColor = {0.88f, 0.8f, 0.62f, 0.85f};
  s.endColor = {0.88f, 0.8f, 0.62f, 0};
  // Dust grows as it fades, from 0.3 to 0.9, where the wall burst shrinks.
  s.startSize = 0.3f, s.endSize = 0.9f;
  return s;
}

engine::fx::ParticleSettings StrongDustLook() {
  // Starts from the light look, so its duration, lifetime spread and end colour carry over; a
  // change to those in LightDustLook changes both.
  engine::fx::ParticleSettings s = LightDustLook();
  s.burst = 30;
  s.lifetime = 0.9f;
  s.speedMin = 1.5f, s.speedMax = 3.5f;
  s.startColor = {0.92f, 0.85f, 0.68f, 0.9f};
  s.startSize = 0.4f, s.endSize = 1.2f;
  return s;
}
