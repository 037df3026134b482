#pragma once
// What one step reports: contacts that began and bodies that entered
// triggers, in a fixed order: by substep, then by the lower body slot of the
// pair, pairs of bodies before statics, then by the other party's slot or
// static index; the two reports of a pair of bodies come together, the lower
// slot's first.

#include <array>
#include <cstdint>
#include <span>

#include "platform/sim/physics/body.h"

namespace sim::physics {

// A body began touching another body or a static collider. A pair of bodies
// gives two reports, one from each side (each from a body that reports
// contacts); a body and a static give one, with the body first.
struct ContactReport {
  uint32_t Entity = 0;       // the reporting body's entity
  uint32_t OtherEntity = 0;  // the other body's entity, or the static's owner (0 for map colliders)
  BodyId Body;
  BodyId OtherBody;         // null when the other party is static
  int32_t Static = -1;      // the static collider's index, or -1
  int32_t Reserved = 0;
  FixedVector2 Point;             // where they touch
  FixedVector2 Normal;            // unit, from the other party toward the reporting body
  FixedVector2 RelativeVelocity;  // reporting body's velocity minus the other's, before the contact

  bool OtherIsStatic() const { return Static >= 0; }
};

// A body entered a trigger: the trigger's owner comes first.
struct TriggerReport {
  uint32_t TriggerEntity = 0;
  uint32_t Entity = 0;
  int32_t Trigger = -1;  // static collider index
  int32_t Reserved = 0;
  BodyId Body;
};

struct StepReports {
  static constexpr int kMaxContacts = 128;
  static constexpr int kMaxTriggers = 32;

  std::array<ContactReport, kMaxContacts> ContactList{};
  std::array<TriggerReport, kMaxTriggers> TriggerList{};
  int32_t ContactCount = 0;
  int32_t TriggerCount = 0;
  int32_t Dropped = 0;  // reports that did not fit

  std::span<const ContactReport> Contacts() const { return {ContactList.data(), static_cast<size_t>(ContactCount)}; }
  std::span<const TriggerReport> Triggers() const { return {TriggerList.data(), static_cast<size_t>(TriggerCount)}; }
  void Clear() { ContactCount = TriggerCount = Dropped = 0; }
  void Add(const ContactReport& r) {
    if (ContactCount < kMaxContacts) ContactList[static_cast<size_t>(ContactCount++)] = r; else ++Dropped;
  }
  void Add(const TriggerReport& r) {
    if (TriggerCount < kMaxTriggers) TriggerList[static_cast<size_t>(TriggerCount++)] = r; else ++Dropped;
  }
};

}  // namespace sim::physics
