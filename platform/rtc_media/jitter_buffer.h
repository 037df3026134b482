#pragma once
// A peer's audio packets in the order they were spoken, released one 20 ms frame
// at a time for playback. Packets arrive late, early, twice or never; playback
// starts once `Prefill` frames are held (room for the network's jitter), a
// missing frame is concealed while later ones wait, and after `MaxConcealed`
// frames with nothing at all the buffer fills up again before it plays on. A
// packet that arrives after its turn is dropped; so is the oldest once `Capacity`
// frames are held.

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace rtcmedia {

struct JitterSettings {
  size_t Prefill = 5;        // 100 ms
  size_t Capacity = 25;      // 500 ms
  size_t MaxConcealed = 5;   // 100 ms of guessing before it waits again
};

struct JitterStats {
  int64_t Played = 0, Concealed = 0, Late = 0, Dropped = 0, Silent = 0;
};

class JitterBuffer {
 public:
  explicit JitterBuffer(JitterSettings settings = {}) : settings_(settings) {}

  // `sequence` counts frames, wrapping at 65536.
  void Put(uint16_t sequence, std::vector<uint8_t> packet);

  enum class Turn { Silence, Play, Conceal };
  struct Next {
    Turn What = Turn::Silence;
    std::vector<uint8_t> Packet;  // Play: this frame; Conceal: the one after it when held (its redundancy)
  };
  // The frame whose turn it is.
  Next Take();

  const JitterStats& Stats() const { return stats_; }
  size_t Held() const { return packets_.size(); }

 private:
  int64_t Unwrap(uint16_t sequence) const;

  JitterSettings settings_;
  std::map<int64_t, std::vector<uint8_t>> packets_;
  bool playing_ = false;
  int64_t next_ = 0;  // the frame whose turn is next, while playing
  std::optional<int64_t> last_;  // the newest sequence seen
  size_t concealedInRow_ = 0;
  JitterStats stats_;
};

}  // namespace rtcmedia
