/*
 * Keeps a list of living particles, moves and retires them each frame, and turns them into quads
 * when asked. Play resets the emission clock and sends the burst; Simulate then ages what is alive
 * before it adds what is due, so new particles first move on the next step. Both create particles
 * through Emit, which enforces the cap. Drawing only reads the list and works out size and colour
 * from age, so a changed end colour or size shows on living particles at once, while the values
 * drawn at birth stay.
 */
#include "platform/engine/fx/particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/game_object.h"
#include "platform/engine/runtime.h"

namespace engine::fx {
namespace {

// Every system draws its own stream, the same in every run (screenshots compare).
unsigned NextSeed() {
  // The first system gets 20264 and the next 28183, so a system's stream depends on how many were
  // constructed or copied before it.
  static unsigned seed = 12345;
  return seed += 7919;
}

Color Mix(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

ParticleSystem::ParticleSystem() : rng_(NextSeed()) {}

// A copy takes the setup but none of the running state: it starts idle, with no particles, a zero
// play count and a seed of its own.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : ui::QuadGraphic(other), settings(other.settings), position(other.position), playOnAwake(other.playOnAwake),
      rng_(NextSeed()) {}

float ParticleSystem::Random(float lo, float hi) {
  // An empty or reversed range gives `lo` without drawing a number, so fixed settings do not
  // advance the stream.
  if (hi <= lo) return lo;
  return std::uniform_real_distribution<float>(lo, hi)(rng_);
}

void ParticleSystem::Play() {
  emitting_ = true;
  clock_ = 0;
  owed_ = 0;
  ++plays_;
  Emit(settings.burst);
}

void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
  const ParticleSettings& s = settings;
  // Particles over the cap are dropped, not owed for later; a zero or negative count adds nothing.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < s.maxParticles; ++i) {
    Particle p;
    const float deg = s.direction + Random(-s.spread / 2, s.spread / 2);
    const float rad = deg * std::numbers::pi_v<float> / 180;
    const float speed = Random(s.speedMin, s.speedMax);
    p.position = position + Vec2{Random(-s.area.x / 2, s.area.x / 2), Random(-s.area.y / 2, s.area.y / 2)};
    p.velocity = {std::cos(rad) * speed, std::sin(rad) * speed};
    // The floor keeps the lifetime above zero even when the spread exceeds it, because
    // AppendQuadsAt divides by it.
    p.lifetime = std::max(0.01f, s.lifetime + Random(-s.lifetimeSpread, s.lifetimeSpread));
    p.spin = Random(s.spinMin, s.spinMax);
    p.rotation = Random(s.rotationMin, s.rotationMax);
    p.start = s.randomStartColor ? Mix(s.startColor, s.startColorAlt, Random(0, 1)) : s.startColor;
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity = p.velocity + settings.gravity * dt;
    p.position = p.position + p.velocity * dt;
    p.rotation += p.spin * dt;
  }
  // Erasing before emitting frees room under the cap and keeps age / lifetime below 1 for drawing.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (emitting_) {
    clock_ += dt;
    owed_ += settings.rate * dt;
    // Whole particles go out now and the fraction waits: at rate 30 and dt 0.05, 1.5 are owed, so
    // one is sent and 0.5 carried, and the next step sends two.
    const int due = static_cast<int>(owed_);
    owed_ -= static_cast<float>(due);
    Emit(due);
    if (clock_ >= settings.duration) {
      if (settings.loop) {
        // The overshoot is kept so loops do not drift: with duration 1, a clock of 1.02 becomes
        // 0.02. A step spanning several durations still sends one burst. The floor avoids fmod by
        // zero.
        clock_ = std::fmod(clock_, std::max(settings.duration, 0.001f));
        Emit(settings.burst);
      } else {
        emitting_ = false;
      }
    }
  }
}

void ParticleSystem::AppendQuadsAt(Vec2 origin, float ySign, std::vector<ui::SpriteQuad>& out) const {
  for (const Particle& p : particles_) {
    const float t = p.age / p.lifetime;
    const float size = settings.startSize + (settings.endSize - settings.startSize) * t;
    ui::SpriteQuad q;
    q.sprite = &settings.sprite;
    q.circle = settings.circle;
    q.center = {origin.x + p.position.x, origin.y + ySign * p.position.y};
    q.size = {size, size * settings.aspect};
    q.rotation = p.rotation;
    q.color = Mix(p.start, settings.endColor, t);
    out.push_back(q);
  }
}

void ParticleSystem::AppendQuads(const ui::Rect& rect, std::vector<ui::SpriteQuad>& out) const {
  AppendQuadsAt(rect.Center(), 1, out);
}

void ParticleSystem::Start() {
  if (playOnAwake) Play();
}

void ParticleSystem::Update() {
  Simulate(static_cast<float>(GetRuntime().Time().deltaTime));
  // The play count keeps a system that has not played yet from switching its object off in its
  // first update.
  if (settings.deactivateWhenDone && !IsAlive() && plays_ > 0) Owner().SetActive(false);
}

}  // namespace engine::fx
