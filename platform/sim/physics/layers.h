#pragma once
// Collision layers 0..31: a name per layer and a symmetric matrix of which
// layers collide. Every pair collides until told otherwise.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace sim::physics {

inline constexpr int kLayerCount = 32;
inline constexpr int kLayerNameSize = 24;  // including the terminating zero

struct CollisionLayers {
  std::array<std::array<char, kLayerNameSize>, kLayerCount> Names{};
  std::array<uint32_t, kLayerCount> Masks{};  // bit j of Masks[i]: layer i collides with layer j

  CollisionLayers();

  static constexpr bool IsValid(int32_t layer) { return layer >= 0 && layer < kLayerCount; }
  // False for an invalid layer or a name that does not fit.
  bool SetName(int32_t layer, std::string_view name);
  std::string_view Name(int32_t layer) const;
  // The layer with this name, or -1.
  int32_t Find(std::string_view name) const;
  // The mask of the named layers; names that do not exist add nothing.
  uint32_t MaskOf(std::initializer_list<std::string_view> names) const;

  void SetCollision(int32_t a, int32_t b, bool collide);
  // The layer collides with nothing, itself included.
  void IgnoreAll(int32_t layer);
  bool Collide(int32_t a, int32_t b) const {
    return IsValid(a) && IsValid(b) && ((Masks[static_cast<size_t>(a)] >> b) & 1U) != 0;
  }
};

constexpr uint32_t LayerBit(int32_t layer) {
  return CollisionLayers::IsValid(layer) ? uint32_t{1} << layer : 0;
}

}  // namespace sim::physics
