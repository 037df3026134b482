/*
 * Builds body and static descriptions with plain defaults for tests, and steps a world while
 * gathering what it reports. The descriptions take effect once a test hands them to the world.
 */
#pragma once
// Small builders shared by the physics tests.

#include "platform/sim/physics/world.h"

namespace sim::physics::testing {

inline constexpr Fixed kDt = Fixed::FromRaw(Fixed::kOneRaw / 60);

inline constexpr Fixed Frac(int64_t num, int64_t den = 1) { return Fixed::FromFraction(num, den); }
inline constexpr FixedVector2 At(int64_t x, int64_t y) { return FixedVector2::FromInt(x, y); }

// A free dynamic disc: no drag, no bounce, layer 0.
inline BodyDesc Disc(uint32_t entity, FixedVector2 at, FixedVector2 velocity = {}) {
  BodyDesc d;
  d.Entity = entity;
  d.Position = at;
  d.Velocity = velocity;
  d.Radius = Fixed::Half;
  d.Mass = Fixed::One;
  return d;
}

// The mass stays at one: the world refuses a body without a positive mass, and needs it if the
// body later turns dynamic.
inline BodyDesc KinematicDisc(uint32_t entity, FixedVector2 at, FixedVector2 velocity = {}) {
  BodyDesc d = Disc(entity, at, velocity);
  d.Kinematic = true;
  return d;
}

inline StaticDesc Wall(Shape shape, std::string_view name = "Wall", std::string_view tag = "Wall") {
  StaticDesc d;
  d.Geometry = shape;
  d.Name = name;
  d.Tag = tag;
  return d;
}

// The entity is what a trigger report names as its owner.
inline StaticDesc Trigger(Shape shape, uint32_t entity, int32_t layer = 0) {
  StaticDesc d;
  d.Geometry = shape;
  d.Trigger = true;
  d.Entity = entity;
  d.Layer = layer;
  d.Name = "Trigger";
  return d;
}

// Steps n times, gathering every report.
struct Recorder {
  std::vector<ContactReport> contacts;
  std::vector<TriggerReport> triggers;
  void Step(World& w, int n = 1) {
    StepReports r;
    for (int i = 0; i < n; ++i) {
      w.Step(kDt, &r);
      // Each step clears the reports first, so they are appended here before the next one wipes
      // them.
      contacts.insert(contacts.end(), r.Contacts().begin(), r.Contacts().end());
      triggers.insert(triggers.end(), r.Triggers().begin(), r.Triggers().end());
    }
  }
};

}  // namespace sim::physics::testing
