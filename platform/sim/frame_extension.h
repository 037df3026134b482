#pragma once
// State that a subsystem keeps beside the entity store, owned by the frame as a
// value: copied with the frame, written to its state stream (and so checksummed
// and snapshotted) at its slot's place in the globals' order. The 2D physics
// world lives in slot kPhysics2D.

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/sim/state_stream.h"

namespace sim {

class Frame;

enum ExtensionSlot : int { kPhysics2D = 0, kExtensionSlots = 1 };

// One address per wrapped value type: per-step lookups compare it instead of casting.
template <class T>
struct ValueTypeTag {
  static inline const char Tag = 0;
};

class FrameExtension {
 public:
  virtual ~FrameExtension() = default;
  // The tag of the value a ValueExtension wraps; null for other extensions.
  const void* ValueType() const { return valueType_; }
  virtual std::unique_ptr<FrameExtension> Clone() const = 0;
  // Copies other's state into this one (same type); false when the types differ.
  virtual bool CopyFrom(const FrameExtension& other) = 0;
  // Writes or reads the whole state through the frame's stream.
  virtual void Serialize(StateStream& s) = 0;
  // Feeds the state to the checksum stream s (writing into a hasher); by default as Serialize writes it.
  virtual void Hash(StateStream& s) { Serialize(s); }
  virtual size_t ByteSize() const = 0;

 protected:
  FrameExtension() = default;
  explicit FrameExtension(const void* valueType) : valueType_(valueType) {}

 private:
  const void* valueType_ = nullptr;
};

namespace extension_detail {
// Outside the class, so the member Serialize does not hide the value's own.
template <class T>
void StreamValue(StateStream& s, T& v) {
  Serialize(s, v);
}
}  // namespace extension_detail

// Wraps a copyable value type T with a `void Serialize(StateStream&, T&)` found by ADL.
template <class T>
class ValueExtension final : public FrameExtension {
 public:
  ValueExtension() : FrameExtension(&ValueTypeTag<T>::Tag) {}
  explicit ValueExtension(T value) : FrameExtension(&ValueTypeTag<T>::Tag), Value(std::move(value)) {}

  std::unique_ptr<FrameExtension> Clone() const override { return std::make_unique<ValueExtension>(Value); }
  bool CopyFrom(const FrameExtension& other) override {
    const auto* o = other.ValueType() == ValueType() ? static_cast<const ValueExtension*>(&other)
                                                     : dynamic_cast<const ValueExtension*>(&other);
    if (o == nullptr) return false;
    Value = o->Value;
    return true;
  }
  void Serialize(StateStream& s) override { extension_detail::StreamValue(s, Value); }
  // A value that knows its own blocks hands them to the hasher straight.
  void Hash(StateStream& s) override {
    if constexpr (requires(const T& t, StateHasher& h) { t.HashState(h); }) Value.HashState(*s.Hasher());
    else extension_detail::StreamValue(s, Value);
  }
  size_t ByteSize() const override {
    if constexpr (requires(const T& t) { t.ByteSize(); }) return Value.ByteSize();
    else return sizeof(T);
  }

  T Value;
};

// Makes a frame's extension when the frame is built (step 5 of building).
using ExtensionFactory = std::function<std::unique_ptr<FrameExtension>(const Frame& frame)>;

}  // namespace sim
