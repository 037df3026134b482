#pragma once
// The last few frames of a session, kept as frame copies for rollback: saving
// and restoring one is a copy of the frame's flat blocks, not the encoding and
// decoding of a snapshot. A snapshot stays the form for disk and the network.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/sim/frame.h"

namespace sim {

class FrameRing {
 public:
  explicit FrameRing(int32_t capacity) : frames_(static_cast<size_t>(capacity > 0 ? capacity : 1)) {}

  int32_t Capacity() const { return static_cast<int32_t>(frames_.size()); }
  // Keeps a copy of the frame under its Number, in place of the one Capacity() numbers earlier.
  void Save(const Frame& frame);
  // The saved frame of that Number, or null when it was never saved or has been replaced.
  const Frame* Find(int32_t number) const;
  // Copies the saved frame of that Number into `into`; false when there is none.
  bool Restore(int32_t number, Frame& into) const;

 private:
  std::vector<std::unique_ptr<Frame>> frames_;
};

}  // namespace sim
