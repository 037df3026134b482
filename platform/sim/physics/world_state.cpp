/*
 * Turns a world's per-step state into bytes, back into a world, or into a hash. The writer, the
 * hasher and the reader offer the same Serialize overloads, so the one field order in
 * StateAccess::Visit drives all three and they can't drift apart. Reading fills a separate world,
 * which replaces the target only when the input was used up exactly and its values passed Fault.
 */
#include "platform/sim/physics/world_state.h"

#include <type_traits>

namespace sim::physics {
namespace {

// Little-endian field writer, or a hasher of the same bytes.
template <bool kHash>
class Out {
 public:
  explicit Out(std::vector<uint8_t>* bytes) : bytes_(bytes) {}
  bool Reading() const { return false; }
  void Fail(const std::string&) {}
  void Serialize(int32_t& v) { Bits(static_cast<uint32_t>(v), 4); }
  void Serialize(uint32_t& v) { Bits(v, 4); }
  void Serialize(uint64_t& v) { Bits(v, 8); }
  void Serialize(uint8_t& v) { Bits(v, 1); }
  void Serialize(Fixed& v) { Bits(static_cast<uint64_t>(v.Raw), 8); }
  void Serialize(FixedVector2& v) { Serialize(v.X), Serialize(v.Y); }
  template <class E>
    requires std::is_enum_v<E>
  void Serialize(E& v) {
    static_assert(sizeof(E) == 4);
    Bits(static_cast<uint32_t>(v), 4);
  }
  uint64_t Hash() const { return hasher_.Finish(); }

 private:
  void Bits(uint64_t v, int bytes) {
    // The hashing variant never touches bytes_, which is why Checksum can pass a null vector.
    if constexpr (kHash) {
      hasher_.Add(v, bytes);
    } else {
      for (int i = 0; i < bytes; ++i) bytes_->push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
  }
  std::vector<uint8_t>* bytes_;
  Hasher hasher_;
};

class In {
 public:
  explicit In(std::span<const uint8_t> in) : in_(in) {}
  bool Reading() const { return true; }
  void Fail(const std::string&) { ok_ = false; }
  void Serialize(int32_t& v) { v = static_cast<int32_t>(static_cast<uint32_t>(Bits(4))); }
  void Serialize(uint32_t& v) { v = static_cast<uint32_t>(Bits(4)); }
  void Serialize(uint64_t& v) { v = Bits(8); }
  void Serialize(uint8_t& v) { v = static_cast<uint8_t>(Bits(1)); }
  void Serialize(Fixed& v) { v = Fixed::FromRaw(static_cast<int64_t>(Bits(8))); }
  void Serialize(FixedVector2& v) { Serialize(v.X), Serialize(v.Y); }
  template <class E>
    requires std::is_enum_v<E>
  void Serialize(E& v) {
    v = static_cast<E>(static_cast<std::underlying_type_t<E>>(Bits(4)));
  }
  // Leftover bytes fail too: a stream one byte too long fills every field and is still refused.
  bool Ok() const { return ok_ && at_ == in_.size(); }

 private:
  uint64_t Bits(int bytes) {
    // at_ never passes the size, so the subtraction can't wrap. A short read gives 0 without
    // moving at_, and ok_ stays false whatever later reads do.
    if (in_.size() - at_ < static_cast<size_t>(bytes)) {
      ok_ = false;
      return 0;
    }
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint64_t{in_[at_++]} << (8 * i);
    return v;
  }
  std::span<const uint8_t> in_;
  size_t at_ = 0;
  bool ok_ = true;
};

}  // namespace

std::string StateAccess::Fault(const World& w) {
  const WorldSettings& s = w.settings_;
  constexpr int32_t kMostPasses = 256;  // beyond this a step would take seconds
  if (s.SleepSteps < 0 || s.MaxSubsteps < 1 || s.MaxSubsteps > kMostPasses || s.VelocityIterations < 0 ||
      s.VelocityIterations > kMostPasses) {
    return "settings out of range";
  }
  for (int32_t i = 0; i < w.bodySlots_; ++i) {
    const Body& b = w.bodies_[static_cast<size_t>(i)];
    // Unused slots are not checked; their radius and mass may be zero.
    if (b.Used() && (!CollisionLayers::IsValid(b.Layer) || b.Radius.Raw <= 0 || b.Mass.Raw <= 0)) {
      return "body slot " + std::to_string(i) + " out of range";
    }
  }
  return {};
}

void World::WriteState(std::vector<uint8_t>& out) const {
  Out<false> stream(&out);
  // Writing reads the fields only.
  StateAccess::Visit(stream, const_cast<World&>(*this));
}

bool World::ReadState(std::span<const uint8_t> in) {
  World next;
  // The stream holds no layers or statics, so the new world takes this one's layout before it
  // replaces it.
  next.layout_ = layout_;
  In stream(in);
  StateAccess::Visit(stream, next);
  if (!stream.Ok()) return false;
  *this = next;
  return true;
}

uint64_t World::Checksum() const {
  Out<true> stream(nullptr);
  StateAccess::Visit(stream, const_cast<World&>(*this));
  return stream.Hash();
}

uint64_t Hash64(std::span<const uint8_t> bytes) {
  Hasher h;
  // Single bytes give the same hash as the whole fields Checksum adds, because Hasher packs both
  // into the same 8-byte words.
  for (const uint8_t b : bytes) h.Add(b);
  return h.Finish();
}

}  // namespace sim::physics
