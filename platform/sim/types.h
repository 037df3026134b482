#pragma once
// Small value types of the engine: handles, 32-bit booleans, bit sets and the
// untyped asset reference. All trivially copyable and free of padding.

#include <array>
#include <cstdint>
#include <string>

namespace sim {

// Booleans inside simulation records are 32-bit: 0 false, 1 true.
struct Bool32 {
  int32_t Value = 0;
  constexpr Bool32() = default;
  constexpr Bool32(bool b) : Value(b ? 1 : 0) {}  // NOLINT: converts like a bool
  constexpr operator bool() const { return Value != 0; }
};

// Entity handle: index into the entity store and the version of that slot.
// Versions of live entities start at 1, so the zero handle is never valid.
struct EntityRef {
  int32_t Index = 0;
  int32_t Version = 0;

  static constexpr EntityRef None() { return {}; }
  constexpr bool IsNone() const { return Version == 0; }
  constexpr bool operator==(const EntityRef&) const = default;
  std::string ToString() const {
    std::string s = "E";
    s += std::to_string(Index);
    s += 'v';
    s += std::to_string(Version);
    return s;
  }
};

constexpr int32_t HashOf(EntityRef e) {
  return static_cast<int32_t>(static_cast<uint32_t>(e.Index) * 59209u + static_cast<uint32_t>(e.Version));
}

// Player handle: raw value = slot + 1, 0 = no player.
struct PlayerRef {
  int32_t Raw = 0;

  static constexpr PlayerRef None() { return {}; }
  static constexpr PlayerRef FromSlot(int32_t slot) { return PlayerRef{slot + 1}; }
  constexpr int32_t Slot() const { return Raw - 1; }
  constexpr bool IsValid() const { return Raw > 0; }
  constexpr bool operator==(const PlayerRef&) const = default;
  std::string ToString() const {
    if (Raw == 0) return "None";
    std::string s = "[Player ";
    s += std::to_string(Raw - 1);
    s += ']';
    return s;
  }
};

constexpr int32_t HashOf(PlayerRef p) { return p.Raw; }

// Untyped reference to an asset of the asset database; 0 = none.
struct AssetRef {
  int64_t Id = 0;
  constexpr bool IsValid() const { return Id != 0; }
  constexpr bool operator==(const AssetRef&) const = default;
};

// Hash of a 64-bit value: XOR of its halves.
constexpr int32_t Fold64(int64_t v) {
  const uint64_t u = static_cast<uint64_t>(v);
  return static_cast<int32_t>(static_cast<uint32_t>(u) ^ static_cast<uint32_t>(u >> 32));
}

// Fixed-size bit set stored in 64-bit words.
template <int kBits>
struct BitSet {
  static constexpr int kWords = (kBits + 63) / 64;
  std::array<uint64_t, kWords> Words{};

  static constexpr int Length() { return kBits; }
  constexpr bool IsSet(int bit) const {
    return bit >= 0 && bit < kBits && ((Words[static_cast<size_t>(bit >> 6)] >> (bit & 63)) & 1u) != 0;
  }
  constexpr void Set(int bit) {
    if (bit >= 0 && bit < kBits) Words[static_cast<size_t>(bit >> 6)] |= uint64_t{1} << (bit & 63);
  }
  constexpr void Clear(int bit) {
    if (bit >= 0 && bit < kBits) Words[static_cast<size_t>(bit >> 6)] &= ~(uint64_t{1} << (bit & 63));
  }
  constexpr void ClearAll() { Words = {}; }
  constexpr bool operator==(const BitSet&) const = default;
};

using BitSet1024 = BitSet<1024>;

}  // namespace sim
