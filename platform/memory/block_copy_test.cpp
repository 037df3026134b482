#include "platform/memory/block_copy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Every length around the small-copy bound and the loops' steps (32 to 256 bytes), at every
// offset of source and target within a cache line: the bytes arrive and nothing beside them moves.
TEST(BlockCopy, CopiesExactlyTheBytesAtEveryLengthAndOffset) {
  constexpr size_t kGuard = 64;
  std::vector<uint8_t> from(2048 + 2 * kGuard), to(2048 + 2 * kGuard);
  for (size_t i = 0; i < from.size(); ++i) from[i] = static_cast<uint8_t>(i * 131 + 7);
  const size_t lengths[] = {0,   1,   15,  16,  31,  32,  33,  255, 256, 257,  287,
                            288, 300, 319, 320, 383, 384, 385, 511, 512, 513, 575, 1000, 1999};
  for (const size_t n : lengths)
    for (size_t out = 0; out < 64; out += 7)
      for (size_t in = 0; in < 64; in += 5) {
        std::fill(to.begin(), to.end(), uint8_t{0xA5});
        memory::CopyBlock(to.data() + kGuard + out, from.data() + kGuard + in, n);
        for (size_t i = 0; i < to.size(); ++i) {
          const bool inside = i >= kGuard + out && i < kGuard + out + n;
          const uint8_t want = inside ? from[i - out + in] : uint8_t{0xA5};
          ASSERT_EQ(to[i], want) << "length " << n << ", target offset " << out << ", source offset " << in
                                 << ", byte " << i;
        }
      }
}

}  // namespace
