#pragma once
// The world's state stream: every per-step field (not the map's layers and
// static colliders), in one fixed order, through any
// stream with Serialize(T&) for int32_t, uint32_t, uint64_t, uint8_t, Fixed,
// FixedVector2 and 32-bit enumerations, and Reading() and Fail(message) - the
// frame's state stream among them. World::WriteState, ReadState and Checksum
// use the same order through their own little-endian streams.

#include <string>
#include <type_traits>

#include "platform/sim/physics/world.h"

namespace sim::physics {

struct StateAccess {
  template <class Stream, class T>
  static void Field(Stream& s, T& v) {
    s.Serialize(v);
  }
  // Names go as little-endian 64-bit words: the same bytes, an eighth of the calls.
  template <class Stream, size_t N>
  static void Field(Stream& s, std::array<char, N>& v) {
    static_assert(N % 8 == 0);
    for (size_t at = 0; at < N; at += 8) {
      uint64_t word = 0;
      for (size_t i = 0; i < 8; ++i) word |= uint64_t{static_cast<uint8_t>(v[at + i])} << (8 * i);
      s.Serialize(word);
      for (size_t i = 0; i < 8; ++i) v[at + i] = static_cast<char>(static_cast<uint8_t>(word >> (8 * i)));
    }
  }
  template <class Stream, class... T>
  static void Fields(Stream& s, T&... v) {
    (Field(s, v), ...);
  }

  template <class Stream>
  static void Visit(Stream& s, World& w) {
    WorldSettings& st = w.settings_;
    Fields(s, st.SleepSpeed, st.SleepAngularSpeed, st.SleepSteps, st.MaxSubsteps, st.VelocityIterations, st.Reserved,
           st.MaxSpeed, st.RestitutionThreshold, st.PositionSlop, st.PositionCorrection, st.ContactHysteresis);
    // The layers and the static colliders are the map's, set once: not per-step state.
    Field(s, w.bodySlots_);
    if (w.bodySlots_ < 0 || w.bodySlots_ > kMaxBodies) {
      s.Fail("physics state holds " + std::to_string(w.bodySlots_) + " body slots");
      w.bodySlots_ = 0;
      return;
    }
    if (s.Reading()) {  // nothing of an earlier state stays behind the count
      for (size_t i = static_cast<size_t>(w.bodySlots_); i < w.bodies_.size(); ++i) w.bodies_[i] = Body{};
    }
    if constexpr (requires { s.WriteBlock(static_cast<const void*>(nullptr), size_t{0}); }) {
      // A body is its fields in this order without padding: one block for all of them.
      static_assert(std::has_unique_object_representations_v<Body> && sizeof(Body) == 160);
      if (!s.Reading()) {
        s.WriteBlock(w.bodies_.data(), sizeof(Body) * static_cast<size_t>(w.bodySlots_));
        return;
      }
    }
    for (int32_t i = 0; i < w.bodySlots_; ++i) {
      Body& b = w.bodies_[static_cast<size_t>(i)];
      Fields(s, b.Entity, b.Generation, b.Layer, b.Flags, b.RestSteps, b.Reserved, b.Position, b.Rotation, b.Velocity,
             b.AngularVelocity, b.Force, b.Torque, b.Radius, b.Mass, b.InvMass, b.Restitution, b.LinearDrag,
             b.AngularDrag, b.TouchingStatics, b.TouchingBodies, b.Reserved2);
    }
    if (s.Reading()) {
      const std::string fault = Fault(w);
      if (!fault.empty()) s.Fail("physics state: " + fault);
    }
  }

  // What is wrong with a world just read, or "" when nothing is.
  static std::string Fault(const World& w);
};

// Streams a world through the frame's state stream (found by argument-dependent lookup).
template <class Stream>
void Serialize(Stream& s, World& w) {
  StateAccess::Visit(s, w);
}

}  // namespace sim::physics
