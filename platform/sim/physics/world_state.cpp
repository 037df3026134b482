// The world's state stream: every field, little-endian, in one fixed order
// that writing and reading share.

#include <cstring>

#include "platform/sim/physics/world.h"

namespace sim::physics {
namespace {

class Writer {
 public:
  explicit Writer(std::vector<uint8_t>& out) : out_(out) {}
  void Bits(uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void operator()(const int32_t& v) { Bits(static_cast<uint32_t>(v), 4); }
  void operator()(const uint32_t& v) { Bits(v, 4); }
  void operator()(const uint64_t& v) { Bits(v, 8); }
  void operator()(const Fixed& v) { Bits(static_cast<uint64_t>(v.Raw), 8); }
  void operator()(const FixedVector2& v) { (*this)(v.X), (*this)(v.Y); }
  void operator()(const ShapeType& v) { (*this)(static_cast<int32_t>(v)); }
  template <size_t N>
  void operator()(const std::array<char, N>& v) {
    out_.insert(out_.end(), v.begin(), v.end());
  }
  bool Ok() const { return true; }

 private:
  std::vector<uint8_t>& out_;
};

class Reader {
 public:
  explicit Reader(std::span<const uint8_t> in) : in_(in) {}
  uint64_t Bits(int bytes) {
    if (in_.size() - at_ < static_cast<size_t>(bytes)) {
      ok_ = false;
      return 0;
    }
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint64_t{in_[at_++]} << (8 * i);
    return v;
  }
  void operator()(int32_t& v) { v = static_cast<int32_t>(static_cast<uint32_t>(Bits(4))); }
  void operator()(uint32_t& v) { v = static_cast<uint32_t>(Bits(4)); }
  void operator()(uint64_t& v) { v = Bits(8); }
  void operator()(Fixed& v) { v = Fixed::FromRaw(static_cast<int64_t>(Bits(8))); }
  void operator()(FixedVector2& v) { (*this)(v.X), (*this)(v.Y); }
  void operator()(ShapeType& v) {
    int32_t raw = 0;
    (*this)(raw);
    if (raw < 0 || raw > static_cast<int32_t>(ShapeType::Segment)) ok_ = false;
    v = static_cast<ShapeType>(raw);
  }
  template <size_t N>
  void operator()(std::array<char, N>& v) {
    if (in_.size() - at_ < N) {
      ok_ = false;
      return;
    }
    std::memcpy(v.data(), in_.data() + at_, N);
    at_ += N;
    if (v[N - 1] != 0) ok_ = false;  // names are zero-terminated
  }
  void Fail() { ok_ = false; }
  bool Ok() const { return ok_; }
  bool AtEnd() const { return at_ == in_.size(); }

 private:
  std::span<const uint8_t> in_;
  size_t at_ = 0;
  bool ok_ = true;
};

template <class Io, class S>
void VisitSettings(Io& io, S& s) {
  io(s.SleepSpeed), io(s.SleepAngularSpeed), io(s.SleepSteps), io(s.MaxSubsteps), io(s.VelocityIterations);
  io(s.Reserved), io(s.MaxSpeed), io(s.RestitutionThreshold), io(s.PositionSlop), io(s.PositionCorrection);
  io(s.ContactHysteresis);
}

template <class Io, class B>
void VisitBody(Io& io, B& b) {
  io(b.Entity), io(b.Generation), io(b.Layer), io(b.Flags), io(b.RestSteps), io(b.Reserved);
  io(b.Position), io(b.Rotation), io(b.Velocity), io(b.AngularVelocity), io(b.Force), io(b.Torque);
  io(b.Radius), io(b.Mass), io(b.InvMass), io(b.Restitution), io(b.LinearDrag), io(b.AngularDrag);
  io(b.TouchingStatics), io(b.TouchingBodies), io(b.Reserved2);
}

template <class Io, class S>
void VisitShape(Io& io, S& s) {
  io(s.Type), io(s.Reserved), io(s.A), io(s.B), io(s.Radius);
}

template <class Io, class C>
void VisitStatic(Io& io, C& c) {
  VisitShape(io, c.Geometry);
  io(c.Layer), io(c.Flags), io(c.Entity), io(c.Reserved), io(c.Restitution);
  io(c.Bounds.Min), io(c.Bounds.Max), io(c.Name), io(c.Tag);
}

}  // namespace

struct StateAccess {
  template <class Io, class W>
  static void Visit(Io& io, W& w) {
    VisitSettings(io, w.settings_);
    for (auto& name : w.layers_.Names) io(name);
    for (auto& mask : w.layers_.Masks) io(mask);
    io(w.bodySlots_);
    io(w.staticCount_);
    if (w.bodySlots_ < 0 || w.bodySlots_ > kMaxBodies || w.staticCount_ < 0 || w.staticCount_ > kMaxStatics) {
      if constexpr (requires { io.Fail(); }) io.Fail();
      return;
    }
    for (int32_t i = 0; i < w.bodySlots_; ++i) VisitBody(io, w.bodies_[static_cast<size_t>(i)]);
    for (int32_t i = 0; i < w.staticCount_; ++i) VisitStatic(io, w.statics_[static_cast<size_t>(i)]);
  }

  static bool Sound(const World& w) {
    for (int32_t i = 0; i < w.bodySlots_; ++i) {
      const Body& b = w.bodies_[static_cast<size_t>(i)];
      if (b.Used() && (!CollisionLayers::IsValid(b.Layer) || b.Radius.Raw <= 0 || b.Mass.Raw <= 0)) return false;
    }
    for (int32_t i = 0; i < w.staticCount_; ++i) {
      if (!CollisionLayers::IsValid(w.statics_[static_cast<size_t>(i)].Layer)) return false;
    }
    for (const auto& name : w.layers_.Names) {
      if (name.back() != 0) return false;
    }
    return w.settings_.SleepSteps >= 0 && w.settings_.MaxSubsteps >= 1 && w.settings_.VelocityIterations >= 0;
  }
};

void World::WriteState(std::vector<uint8_t>& out) const {
  Writer writer(out);
  StateAccess::Visit(writer, *this);
}

bool World::ReadState(std::span<const uint8_t> in) {
  World next;
  Reader reader(in);
  StateAccess::Visit(reader, next);
  if (!reader.Ok() || !reader.AtEnd() || !StateAccess::Sound(next)) return false;
  next.SortStatics();
  *this = next;
  return true;
}

uint64_t World::Checksum() const {
  std::vector<uint8_t> bytes;
  bytes.reserve(8192);
  WriteState(bytes);
  return Fnv1a64(bytes);
}

uint64_t Fnv1a64(std::span<const uint8_t> bytes, uint64_t hash) {
  for (const uint8_t b : bytes) {
    hash ^= b;
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

}  // namespace sim::physics
