/*
 * Reduces records to 32-bit hashes that depend on field order. ValueHash keeps the running value
 * and calls the HashField overload for each field; the composite overloads build a ValueHash of
 * their own, so nested values are hashed from the inside out.
 */
#pragma once
// Field hashes for the records' value hashes: h = h * 31 + hash(field) in
// wrapping 32-bit arithmetic, from the record type's seed.

#include <array>
#include <cstdint>
#include <type_traits>

#include "platform/sim/fixed_list.h"
#include "simulation/state/sim_types.h"

inline int32_t HashField(int32_t v) { return v; }
inline int32_t HashField(uint16_t v) { return v; }
inline int32_t HashField(uint8_t v) { return v; }
inline int32_t HashField(Bool32 v) { return v.Value; }
inline int32_t HashField(Fixed v) { return sim::Fold64(v.Raw); }
inline int32_t HashField(EntityRef e) { return sim::HashOf(e); }
inline int32_t HashField(PlayerRef p) { return p.Raw; }
// Hashes where the list lies, not what it holds: equal lists at different offsets hash
// differently.
inline int32_t HashField(ListRef l) { return static_cast<int32_t>(l.Offset); }
template <class E>
  requires std::is_enum_v<E>
int32_t HashField(E e) {
  return static_cast<int32_t>(e);
}

// Declared ahead of ValueHash because Add must see these overloads where it is defined. Later
// lookup searches only the argument's own namespace, and these are global while the types are in
// sim.
inline int32_t HashField(FixedVector2 v);
inline int32_t HashField(const DiscLaunchInput& r);
inline int32_t HashField(const Input& r);
template <class T, size_t N>
int32_t HashField(const std::array<T, N>& a);
template <class T, size_t N>
int32_t HashField(const sim::FixedList<T, N>& list);

class ValueHash {
 public:
  explicit ValueHash(int32_t seed) : h_(static_cast<uint32_t>(seed)) {}
  template <class T>
  ValueHash& Add(const T& field) {
    // Unsigned, so overflow wraps. ValueHash(241).Add(60) gives 241 * 31 + 60 = 7531.
    h_ = h_ * 31u + static_cast<uint32_t>(HashField(field));
    return *this;
  }
  int32_t Value() const { return static_cast<int32_t>(h_); }

 private:
  uint32_t h_;
};

inline int32_t HashField(FixedVector2 v) { return ValueHash(17).Add(v.X).Add(v.Y).Value(); }

template <class T, size_t N>
int32_t HashField(const std::array<T, N>& a) {
  // The length is part of the type, so the seed is 0: {1, 2} gives 1 * 31 + 2 = 33.
  ValueHash h(0);
  for (const T& e : a) h.Add(e);
  return h.Value();
}

template <class T, size_t N>
int32_t HashField(const sim::FixedList<T, N>& list) {
  // Seeded with the count, so lists of zeros differ by length: one zero gives 31, two give 1922.
  ValueHash h(list.Count());
  for (const T& e : list) h.Add(e);
  return h.Value();
}

// The engine's input records carry the game's seeds.
inline int32_t HashField(const DiscLaunchInput& r) { return ValueHash(223).Add(r.Angle).Add(r.Power).Value(); }
inline int32_t HashField(const Input& r) { return ValueHash(251).Add(r.DiscLaunch).Value(); }
