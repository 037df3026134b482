/*
 * Checks the jitter buffer with scripts of puts and takes, comparing the turns, written as text,
 * and the late and dropped counts. No clock is involved: each take in a script stands for one
 * frame of playback.
 */
#include "platform/rtc_media/jitter_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rtcmedia {
namespace {

// Outside 0 to 65535, so it cannot be mistaken for a sequence number.
constexpr int kTake = -1;

// Runs puts (a sequence number; the packet is its low byte) and takes, and writes
// each take as P<n> (played n), C (concealed), C<n> (concealed from n's redundancy) or S.
std::string Turns(const std::vector<int>& ops, JitterBuffer& b) {
  std::string out;
  for (int op : ops) {
    if (op != kTake) {
      b.Put(static_cast<uint16_t>(op), {static_cast<uint8_t>(op & 0xFF)});
      continue;
    }
    const JitterBuffer::Next n = b.Take();
    if (!out.empty()) out += ' ';
    switch (n.What) {
      case JitterBuffer::Turn::Silence: out += "S"; break;
      // at() throws on an empty packet, which fails the test instead of reading past the end.
      case JitterBuffer::Turn::Play: out += "P" + std::to_string(n.Packet.at(0)); break;
      case JitterBuffer::Turn::Conceal: out += "C" + (n.Packet.empty() ? std::string() : std::to_string(n.Packet[0])); break;
    }
  }
  return out;
}

TEST(JitterBuffer, FramesPlayInSpokenOrderWithGapsConcealed) {
  // Prefill 3, capacity 6, at most 2 concealed in a row. In the capacity case eight frames go in,
  // 0 and 1 are pushed out and play starts at 2. In the long gap case frame 9 is 6 past the next
  // turn, 3, so play skips to it.
  const JitterSettings s{3, 6, 2};
  const int T = kTake;
  const struct {
    const char* what;
    std::vector<int> ops;
    const char* turns;
    int64_t late, dropped;
  } cases[] = {
      {"silence until the prefill is held", {0, T, 1, T, 2, T, T, T}, "S S P0 P1 P2", 0, 0},
      {"in order, then a concealed frame when nothing came", {0, 1, 2, T, T, T, T}, "P0 P1 P2 C", 0, 0},
      {"reordered arrival plays in order", {2, 0, 1, T, T, T}, "P0 P1 P2", 0, 0},
      {"a lost frame is guessed from the next one's redundancy", {0, 1, 3, 4, T, T, T, T, T}, "P0 P1 C3 P3 P4", 0, 0},
      {"a packet after its turn is dropped", {0, 1, 2, T, T, T, 1, T}, "P0 P1 P2 C", 1, 0},
      {"a twice-sent packet plays once", {0, 0, 1, 2, T, T, T, T}, "P0 P1 P2 C", 0, 0},
      {"a long silence waits for the prefill again", {0, 1, 2, T, T, T, T, T, T, 10, T, 11, 12, T, T},
       "P0 P1 P2 C C S S P10 P11", 0, 0},
      {"a long gap before held frames is skipped, not guessed", {0, 1, 2, T, T, T, 9, 10, 11, T, T}, "P0 P1 P2 P9 P10", 0, 0},
      {"the sequence wraps", {65534, 65535, 0, T, T, T}, "P254 P255 P0", 0, 0},
      {"beyond capacity the oldest go", {0, 1, 2, 3, 4, 5, 6, 7, T, T}, "P2 P3", 0, 2},
  };
  for (const auto& c : cases) {
    // A buffer keeps its place and its counts, so a shared one would carry each case into the
    // next.
    JitterBuffer b(s);
    EXPECT_EQ(Turns(c.ops, b), c.turns) << c.what;
    EXPECT_EQ(b.Stats().Late, c.late) << c.what;
    EXPECT_EQ(b.Stats().Dropped, c.dropped) << c.what;
  }
}

}  // namespace
}  // namespace rtcmedia
