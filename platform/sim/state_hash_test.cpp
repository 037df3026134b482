/*
 * Checks the hasher from three sides: the host's vector kernels against the plain one, split
 * feeding against a single Add, and changed input against the original. Inputs come from a seeded
 * generator, so a failure repeats with the same bytes. Which kernels the first test compares
 * depends on the host; the other tests run just the one the hasher picks.
 */
#include "platform/sim/state_hash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace sim {
namespace {

// Advances x, so each call gives the next number and equal seeds give equal sequences.
uint64_t Next(uint64_t& x) {
  x += 0x9E3779B97F4A7C15ULL;
  uint64_t z = x;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

std::vector<uint8_t> Bytes(size_t n, uint64_t seed) {
  std::vector<uint8_t> bytes(n);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(Next(seed));
  return bytes;
}

// The reference value, from one Add: over 512 bytes it goes through AddLong, up to that through
// the buffer alone.
uint64_t HashWhole(const std::vector<uint8_t>& bytes) {
  StateHasher h;
  h.Add(bytes.data(), bytes.size());
  return h.Finish();
}

TEST(StateHasher, EveryKernelOfThisHostRunsTheStripesAsThePlainOneDoes) {
  const std::span<const StripeKernel> kernels = StripeKernels();
  ASSERT_GE(kernels.size(), 1u);
  struct Case {
    size_t Stripes;
    uint32_t FirstStripe;  // where in the run of 16 they start
  };
  // The pairs place the stir differently: {15, 0} ends just short of it, {1, 15} stirs on its
  // single stripe, and {33, 15} stirs three times and ends at place 0.
  const Case cases[] = {{1, 0}, {1, 15}, {2, 14}, {15, 0}, {16, 0}, {17, 3}, {33, 15}, {70, 7}};
  for (const Case& c : cases) {
    const std::vector<uint8_t> data = Bytes(c.Stripes * StateHasher::kStripe, c.Stripes * 31 + c.FirstStripe);
    std::array<uint64_t, 8> start{};
    uint64_t seed = c.FirstStripe;
    for (uint64_t& lane : start) lane = Next(seed);
    std::array<uint64_t, 8> expected = start;
    uint32_t expectedStripe = c.FirstStripe;
    kernels[0](expected.data(), expectedStripe, data.data(), c.Stripes);
    // Without this, kernels that all left the lanes untouched would pass as equal.
    EXPECT_NE(expected, start);
    for (size_t k = 1; k < kernels.size(); ++k) {
      std::array<uint64_t, 8> lanes = start;
      uint32_t stripe = c.FirstStripe;
      kernels[k](lanes.data(), stripe, data.data(), c.Stripes);
      EXPECT_EQ(lanes, expected) << "kernel " << k << ", " << c.Stripes << " stripes from " << c.FirstStripe;
      EXPECT_EQ(stripe, expectedStripe) << "kernel " << k;
    }
  }
}

TEST(StateHasher, AnySplitOfTheBytesGivesTheSameValue) {
  // Lengths around a stripe, the buffer and runs of stripes.
  const size_t lengths[] = {0, 1, 7, 63, 64, 65, 447, 448, 449, 511, 512, 513, 1024, 1100, 4099};
  for (const size_t n : lengths) {
    const std::vector<uint8_t> data = Bytes(n, n + 1);
    const uint64_t whole = HashWhole(data);

    // Pieces of every size from 1 to 600 bytes, drawn at random.
    for (uint64_t seed = 0; seed < 4; ++seed) {
      StateHasher h;
      uint64_t x = seed * 977 + n;
      for (size_t at = 0; at < n;) {
        // Seed 0 draws pieces of 1 to 8 bytes, which stay on the buffered path; the other seeds
        // draw up to 600, so some exceed the buffer and reach AddLong.
        const size_t piece = std::min<size_t>(n - at, 1 + Next(x) % (seed == 0 ? 8 : 600));
        h.Add(data.data() + at, piece);
        at += piece;
      }
      EXPECT_EQ(h.Finish(), whole) << n << " bytes, split " << seed;
    }

    // Written in place through Room, fields of 4 and 12 bytes at a time, mixed with adds.
    StateHasher h;
    for (size_t at = 0; at < n;) {
      const size_t piece = std::min<size_t>(n - at, (at / 4) % 3 == 0 ? 12 : 4);
      // The path follows the piece's start: offsets 0 to 63 use Room, 64 to 127 use Add, and so
      // on, so both must leave the same pending state behind.
      if ((at / 64) % 2 == 0) {
        h.Wrote(StateHasher::Put(h.Room(piece), data.data() + at, piece));
      } else {
        h.Add(data.data() + at, piece);
      }
      at += piece;
    }
    EXPECT_EQ(h.Finish(), whole) << n << " bytes through Room";

    // Finishing does not end the hash: more bytes may follow.
    StateHasher twice;
    twice.Add(data.data(), n / 2);
    (void)twice.Finish();
    twice.Add(data.data() + n / 2, n - n / 2);
    EXPECT_EQ(twice.Finish(), whole) << n << " bytes, finished half way";
  }
}

TEST(StateHasher, AnyChangedBitMovedWordOrLengthChangesTheValue) {
  // 1100 bytes are 17 whole stripes and 12 bytes: one full run with its stir, one stripe of the
  // next run and a padded tail, so the flipped bits reach each of these.
  const std::vector<uint8_t> data = Bytes(1100, 5);
  const uint64_t whole = HashWhole(data);
  for (size_t at = 0; at < data.size(); ++at) {
    for (int bit = 0; bit < 8; ++bit) {
      std::vector<uint8_t> changed = data;
      changed[at] ^= static_cast<uint8_t>(1u << bit);
      ASSERT_NE(HashWhole(changed), whole) << "bit " << bit << " of byte " << at;
    }
  }
  // Two different words swapped: next to each other, a stripe apart, a run of stripes apart.
  const size_t swaps[][2] = {{0, 8}, {8, 16}, {56, 64}, {0, 64}, {128, 1024}, {512, 1088}};
  for (const auto& swap : swaps) {
    std::vector<uint8_t> changed = data;
    std::swap_ranges(changed.begin() + static_cast<ptrdiff_t>(swap[0]),
                     changed.begin() + static_cast<ptrdiff_t>(swap[0] + 8),
                     changed.begin() + static_cast<ptrdiff_t>(swap[1]));
    EXPECT_NE(HashWhole(changed), whole) << "words at " << swap[0] << " and " << swap[1] << " swapped";
  }
  // Zero bytes after the end, and a block of zeros of another length.
  for (const size_t extra : {1u, 7u, 64u}) {
    std::vector<uint8_t> longer = data;
    longer.resize(data.size() + extra, 0);
    EXPECT_NE(HashWhole(longer), whole) << extra << " zero bytes after the end";
  }
  EXPECT_NE(HashWhole(std::vector<uint8_t>(64, 0)), HashWhole(std::vector<uint8_t>(65, 0)));
  EXPECT_NE(HashWhole({}), HashWhole(std::vector<uint8_t>(1, 0)));
}

}  // namespace
}  // namespace sim
