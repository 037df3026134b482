#pragma once
// Particles: an emitter that sends out small sprites at a rate and in bursts, each
// living a while, moving at its own speed under gravity and fading from a start to an
// end colour and size. Positions are in the space the system is drawn in: canvas
// pixels (y down) when it sits under a UI canvas, where they are relative to its
// object's rect centre; world units (y up) in the stadium.

#include <random>
#include <string>
#include <vector>

#include "platform/engine/ui/quad_graphic.h"

namespace engine::fx {

using ui::Color;
using ui::Vec2;

struct ParticleSettings {
  float duration = 1;      // seconds of emission per play
  bool loop = false;       // emit again after each duration
  float rate = 0;          // particles per second while emitting
  int burst = 0;           // particles at the start of each play
  int maxParticles = 256;
  float lifetime = 1, lifetimeSpread = 0;  // seconds, +- spread
  float speedMin = 1, speedMax = 2;
  float direction = 90;  // degrees, counter-clockwise from +x in the system's space
  float spread = 360;    // the cone's full width in degrees
  Vec2 gravity{};        // acceleration
  Vec2 area{};           // particles start anywhere in this box around the emitter
  float spinMin = 0, spinMax = 0;  // degrees per second
  float rotationMin = 0, rotationMax = 360;  // the turn each particle starts with
  float aspect = 1;  // height over width of each particle
  Color startColor{}, endColor{1, 1, 1, 0};
  // A second start colour: each particle starts somewhere between the two.
  Color startColorAlt{};
  bool randomStartColor = false;
  float startSize = 0.2f, endSize = 0.2f;
  std::string sprite;   // empty: a plain shape
  bool circle = true;   // the plain shape
  bool deactivateWhenDone = false;  // the object goes inactive once the last particle dies
};

struct Particle {
  Vec2 position, velocity;
  float age = 0, lifetime = 1;
  float rotation = 0, spin = 0;
  Color start;
};

class ParticleSystem : public ui::QuadGraphic {
 public:
  ParticleSettings settings;
  Vec2 position;         // the emitter
  bool playOnAwake = false;

  ParticleSystem();
  ParticleSystem(const ParticleSystem& other);

  // Starts emitting from the beginning (the burst first); particles alive stay.
  void Play();
  // Stops emitting; with `clear` the living particles go at once.
  void Stop(bool clear = false);
  bool IsEmitting() const { return emitting_; }
  // Emitting or with particles alive.
  bool IsAlive() const { return emitting_ || !particles_.empty(); }
  void Emit(int count);
  // Moves every particle and the emitter's clock on by `dt` (Update does it each frame).
  void Simulate(float dt);
  const std::vector<Particle>& Particles() const { return particles_; }
  size_t PlayCount() const { return plays_; }

  // The particles as quads, offset by `origin` (UI: the rect's centre).
  void AppendQuadsAt(Vec2 origin, float ySign, std::vector<ui::SpriteQuad>& out) const;
  void AppendQuads(const ui::Rect& rect, std::vector<ui::SpriteQuad>& out) const override;

 protected:
  void Start() override;
  void Update() override;

 private:
  float Random(float lo, float hi);

  std::vector<Particle> particles_;
  std::minstd_rand rng_;
  bool emitting_ = false;
  float clock_ = 0;
  float owed_ = 0;  // fractional particles carried to the next frame
  size_t plays_ = 0;
};

}  // namespace engine::fx
