#pragma once
// Circle bodies: the discs and the ball. Dynamic bodies move by velocity and
// contacts; kinematic ones move only where they are put, with infinite mass.

#include <cstdint>

#include "platform/sim/fixed_vector.h"

namespace sim::physics {

inline constexpr int kMaxBodies = 32;

// A body handle: slot index plus the slot's generation, so a handle of a
// removed body never reaches the body that reuses its slot.
struct BodyId {
  int32_t Index = -1;
  uint32_t Generation = 0;

  constexpr bool IsNull() const { return Index < 0; }
  constexpr bool operator==(const BodyId&) const = default;
};

struct BodyDesc {
  uint32_t Entity = 0;  // the caller's id, handed back in reports
  FixedVector2 Position;
  Fixed Rotation;
  FixedVector2 Velocity;
  Fixed AngularVelocity;
  Fixed Radius = Fixed::Half;
  Fixed Mass = Fixed::One;
  Fixed Restitution;
  Fixed LinearDrag;
  Fixed AngularDrag;
  int32_t Layer = 0;
  bool Kinematic = false;
  bool ReportContacts = true;
};

enum BodyFlags : uint32_t {
  kBodyUsed = 1U << 0,
  kBodyKinematic = 1U << 1,
  kBodySleeping = 1U << 2,
  kBodyReportContacts = 1U << 3,
};

// The stored body; every field is streamed and checksummed.
struct Body {
  uint32_t Entity = 0;
  uint32_t Generation = 0;
  int32_t Layer = 0;
  uint32_t Flags = 0;
  int32_t RestSteps = 0;  // steps in a row spent below the sleep speeds
  int32_t Reserved = 0;
  FixedVector2 Position;
  Fixed Rotation;
  FixedVector2 Velocity;
  Fixed AngularVelocity;
  FixedVector2 Force;  // accumulated for the next step
  Fixed Torque;
  Fixed Radius;
  Fixed Mass;
  Fixed InvMass;  // 0 for kinematic bodies
  Fixed Restitution;
  Fixed LinearDrag;
  Fixed AngularDrag;
  uint64_t TouchingStatics = 0;  // bit s: touching (or inside) static collider s
  uint32_t TouchingBodies = 0;   // bit b: touching body slot b
  uint32_t Reserved2 = 0;

  bool Used() const { return (Flags & kBodyUsed) != 0; }
  bool Kinematic() const { return (Flags & kBodyKinematic) != 0; }
  bool Sleeping() const { return (Flags & kBodySleeping) != 0; }
  bool Dynamic() const { return Used() && !Kinematic(); }
  bool ReportsContacts() const { return (Flags & kBodyReportContacts) != 0; }
};

}  // namespace sim::physics
