/*
 * Keeps frame copies in a fixed set of slots chosen by frame number modulo the capacity; a lookup
 * compares the stored number, since frames a whole capacity apart share a slot.
 */
#include "platform/sim/frame_ring.h"

namespace sim {
namespace {

size_t SlotOf(int32_t number, size_t capacity) {
  // The remainder takes the sign of the number: with 8 slots, -1 gives -1 and is moved to 7.
  const int64_t n = static_cast<int64_t>(number) % static_cast<int64_t>(capacity);
  return static_cast<size_t>(n < 0 ? n + static_cast<int64_t>(capacity) : n);
}

}  // namespace

void FrameRing::Save(const Frame& frame) {
  std::unique_ptr<Frame>& slot = frames_[SlotOf(frame.Number(), frames_.size())];
  // A used slot is copied over; only its first use creates a Frame.
  if (slot) slot->CopyFrom(frame);
  else slot = std::make_unique<Frame>(frame);
}

const Frame* FrameRing::Find(int32_t number) const {
  const std::unique_ptr<Frame>& slot = frames_[SlotOf(number, frames_.size())];
  return slot && slot->Number() == number ? slot.get() : nullptr;
}

bool FrameRing::Restore(int32_t number, Frame& into) const {
  const Frame* saved = Find(number);
  // Leaves the target frame untouched when nothing is found.
  if (saved == nullptr) return false;
  into.CopyFrom(*saved);
  return true;
}

}  // namespace sim
