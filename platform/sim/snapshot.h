#pragma once
// Snapshots: a frame's state stream with its checksum and the slots' player
// data, sealed by a hash over the whole block. Restoring reads into a scratch
// frame, recomputes the checksum and only then replaces the target, so a bad
// snapshot (short, oversized, corrupted, mismatched) leaves the frame as it was.

#include <cstdint>
#include <span>
#include <vector>

namespace sim {

class Frame;

class SnapshotCodec {
 public:
  static constexpr uint32_t kMagic = 0x31534644;  // "DFS1"
  static constexpr uint32_t kVersion = 4;  // 4: in-order pools hash as one block; 3: components hold fixed lists
  static constexpr size_t kMaxBytes = 16u << 20;

  static std::vector<uint8_t> Save(const Frame& frame);
  // False (logged) when the snapshot is rejected; the frame is then unchanged.
  static bool Restore(Frame& frame, std::span<const uint8_t> bytes);
};

}  // namespace sim
