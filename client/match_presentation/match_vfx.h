#pragma once
// The match's effects in the stadium: the ball's trail and its impact bursts on
// walls, dust where discs meet, and the highlight of the goal the player on turn
// attacks. They live under the effects root (not under a UI canvas): their
// positions are world units, drawn over the stadium by EffectSprites.

#include <memory>
#include <string>
#include <vector>

#include "client/match_presentation/match_feed.h"
#include "platform/engine/fx/particle_system.h"
#include "platform/engine/fx/trail_renderer.h"
#include "platform/render/world_renderer.h"

// A pooled particle effect: free again once its object is inactive.
class IPoolable {
 public:
  virtual ~IPoolable() = default;
  virtual bool IsActive() const = 0;
};

class Effect : public engine::Component, public IPoolable {
 public:
  bool IsActive() const override { return Owner().ActiveInHierarchy(); }
  engine::fx::ParticleSystem* System() const { return system_.Get(); }
  // Activates the object, then plays its particles.
  void Play();

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::fx::ParticleSystem> system_;
};

// A growable list that never shrinks and never destroys its members.
class GameObjectPool {
 public:
  // The first member whose IsActive is false, or null (also when empty).
  IPoolable* Get() const;
  void Add(IPoolable* member) { ObjectsList.push_back(member); }
  std::vector<IPoolable*> ObjectsList;
};

// Fixed point from a designer's float, the way the limits are compared with forces.
sim::Fixed ToFixed(float value);
float ToFloat(sim::Fixed value);

class BallVFX : public engine::Component {
 public:
  float MaxForce = 6;
  float MinSpeedToShowTrail = 3;
  EntityRef entity;  // the ball this view shows
  engine::Ref<engine::fx::TrailRenderer> ballTrail;
  GameObjectPool effectsPool;
  // Makes a new impact effect when the pool has none free.
  std::function<Effect*(engine::GameObject* parent)> BallOnWallEffect;

  size_t EffectsCreated() const { return effectsPool.ObjectsList.size(); }
  int ImpactsShown() const { return impacts_; }
  void OnBallOnWall(const EventBallOnWallFX& e);
  void OnViewUpdate(const Frame& predicted);

 protected:
  void Start() override;
  void OnDestroy() override { subs_.Clear(); }

 private:
  FeedSubscriptions subs_;
  int impacts_ = 0;
};

class DiscVFX : public engine::Component {
 public:
  float MaxForceOnDisc = 4;
  EntityRef entity;
  // 0: light dust, 1: strong dust.
  engine::Ref<engine::fx::ParticleSystem> DiscToDiskDustEffect[2];

  void OnDiscOnDisc(const EventDiscOnDiscCollisionFX& e);

 protected:
  void Start() override;
  void OnDestroy() override { subs_.Clear(); }

 private:
  FeedSubscriptions subs_;
};

// An outline glow on a goal: shown while enabled and highlighted.
class GoalHighlight : public engine::Component {
 public:
  bool highlighted = false;
  render::WorldPoint position;
  float width = 1, height = 3;
  render::Color color = render::Color::Rgba(0xFF, 0xEB, 0x04, 0xC0);
};

class GoalEffect : public engine::Component {
 public:
  engine::Ref<GoalHighlight> goalPlayerVFX, goalOpponentVFX;
  bool isFromRejoin = false;

  // 1: the player's goal on, 0: the opponent's; other values change nothing.
  void SetGlowGoal(int activeTurnPlayerIndex);
  void SetGlowRelaunch();

 protected:
  void Awake() override;
  void Start() override;
  void OnApplicationFocus(bool focused) override;
  void OnDestroy() override { subs_.Clear(); }

 private:
  FeedSubscriptions subs_;
};

// The world sprites of every live effect, trail and highlight under `root`.
void AppendEffectSprites(const engine::GameObject& root, std::vector<render::WorldSprite>& out, int layer);

// The particle looks of the match.
engine::fx::ParticleSettings WallImpactLook();
engine::fx::ParticleSettings LightDustLook();
engine::fx::ParticleSettings StrongDustLook();
