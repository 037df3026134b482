#pragma once
// Typed asset references: a 64-bit id (0 = none) whose type says what it
// resolves to. Compared, hashed, printed and streamed without the asset.

#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/sim/assets.h"
#include "platform/sim/bit_stream.h"
#include "platform/sim/state_stream.h"
#include "simulation/state/sim_types.h"

template <class TAsset, int32_t kHashConstant>
struct AssetRefOf {
  int64_t Id = 0;

  static AssetRefOf FromAsset(const sim::AssetBase* asset) { return AssetRefOf{asset ? asset->Guid : 0}; }
  bool IsValid() const { return Id != 0; }
  bool operator==(const AssetRefOf&) const = default;
  int32_t GetHashCode() const {
    return static_cast<int32_t>(static_cast<uint32_t>(sim::Fold64(Id)) + static_cast<uint32_t>(kHashConstant));
  }
  std::string ToString() const { return "Id: " + std::to_string(Id); }
  void Serialize(sim::BitStream& s) { s.Serialize(Id); }
  // The asset, or null for an empty or unknown id.
  const TAsset* Resolve(const sim::AssetDatabase& assets) const { return assets.Find<TAsset>(Id); }
  const TAsset* Resolve(const Frame& f) const { return Resolve(f.Assets()); }
};

template <class TAsset, int32_t k>
void Serialize(sim::StateStream& s, AssetRefOf<TAsset, k>& r) {
  s.Serialize(r.Id);
}
template <class TAsset, int32_t k>
int32_t HashField(const AssetRefOf<TAsset, k>& r) {
  return r.GetHashCode();
}

// Equality as untyped objects: only a reference of exactly the same type with the same id.
template <class A, class B>
bool ObjectEquals(const A& a, const B& b) {
  if constexpr (std::is_same_v<A, B>) return a == b;
  else return false;
}

// The game's asset types, defined with their Parts' code.
class FormationList;
class Formation;
class CurveShotConfig;
class CustomDragConfig;
class SimulationConfig;

using AssetRefFormationList = AssetRefOf<FormationList, 4247>;
using AssetRefFormation = AssetRefOf<Formation, 4061>;
using AssetRefCurveShotConfig = AssetRefOf<CurveShotConfig, 3503>;
using AssetRefCustomDragConfig = AssetRefOf<CustomDragConfig, 3937>;
// No constant is given for the settings reference; the bare id hash is used.
using AssetRefSimulationConfig = AssetRefOf<SimulationConfig, 0>;

// One bit per player in a 64-bit word.
struct BitSet2 {
  uint64_t Word = 0;
  static constexpr int BitsSize = 2;
  static constexpr int Length() { return 2; }
  static BitSet2 FromArray(const uint64_t* values) { return BitSet2{values[0]}; }
  bool IsSet(int bit) const { return bit >= 0 && bit < 2 && ((Word >> bit) & 1u) != 0; }
  void Set(int bit) {
    if (bit >= 0 && bit < 2) Word |= uint64_t{1} << bit;
  }
  void Clear(int bit) {
    if (bit >= 0 && bit < 2) Word &= ~(uint64_t{1} << bit);
  }
  void ClearAll() { Word = 0; }
  int32_t GetHashCode() const {
    return static_cast<int32_t>(static_cast<uint32_t>(sim::Fold64(static_cast<int64_t>(Word))) + 1333u);
  }
  bool operator==(const BitSet2&) const = default;
};
