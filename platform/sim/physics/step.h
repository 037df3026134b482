#pragma once
// One world step, phase by phase. Internal to the world; the phases are
// spelled out in Run so that the order is visible in one place.

#include <array>
#include <cstdint>
#include <type_traits>

#include "platform/sim/physics/world.h"

namespace sim::physics {

class StepRunner {
 public:
  StepRunner(World& world, StepReports* reports) : w_(world), reports_(reports) {}
  void Run(Fixed dt);

 private:
  struct Pair {
    uint32_t Key;  // body slot, then bodies before statics, then the other's index
  };
  struct Contact {
    int32_t A;
    int32_t B;  // body slot, or -1 against a static
    FixedVector2 Normal;  // from A toward B
    Fixed Separation;
    Fixed InvMassA;
    Fixed InvMassB;
    Fixed Mass;    // 1 / (InvMassA + InvMassB)
    Fixed Target;  // normal speed wanted after the solve (the bounce)
    Fixed Impulse;
  };
  static constexpr int kMaxPairs = 1024;
  static constexpr int kMaxSolverContacts = 512;

  void IntegrateForces(Fixed dt);
  void ApplyDrag(Fixed dt);
  int32_t CountSubsteps(Fixed dt) const;
  void BroadPhase();
  void NarrowPhase();
  void BodyPair(int32_t a, int32_t b);
  void StaticPair(int32_t a, int32_t s);
  void AddSolverContact(int32_t a, int32_t b, FixedVector2 normal, Fixed separation, Fixed restitution);
  void Solve();
  void IntegratePositions(Fixed h);
  void CorrectPositions(Fixed h);
  void UpdateSleep();

  Body& B(int32_t slot) { return w_.bodies_[static_cast<size_t>(slot)]; }
  FixedVector2 VelocityOf(int32_t slot) { return slot < 0 ? FixedVector2{} : B(slot).Velocity; }

  // Scratch room that is written before it is read: left uninitialised, so a
  // step does not clear 40 KB of contacts it never uses.
  template <class T>
  struct Room {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    union {
      T Value;
    };
    Room() {}
  };

  Contact& C(int32_t i) { return contacts_[static_cast<size_t>(i)].Value; }

  World& w_;
  StepReports* reports_;
  int32_t pairCount_ = 0;
  int32_t contactCount_ = 0;
  std::array<Pair, kMaxPairs> pairs_;
  std::array<Room<Contact>, kMaxSolverContacts> contacts_;
  std::array<uint64_t, kMaxBodies> touchingStatics_;
  std::array<uint32_t, kMaxBodies> touchingBodies_;
};

}  // namespace sim::physics
