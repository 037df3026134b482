/*
 * Orders a peer's audio packets by an unwrapped 64-bit frame number. Put() files them under it,
 * and Take() moves next_ on by one frame whether or not its packet came, so a packet filed behind
 * next_ is late.
 */
#include "platform/rtc_media/jitter_buffer.h"

namespace rtcmedia {

int64_t JitterBuffer::Unwrap(uint16_t sequence) const {
  if (!last_) return sequence;
  // The difference is read as signed 16 bits: after 65535, a 0 is step 1 and becomes 65536; a
  // straggling 65535 is then step -1 and stays 65535.
  const int16_t step = static_cast<int16_t>(static_cast<uint16_t>(sequence - static_cast<uint16_t>(*last_ & 0xFFFF)));
  return *last_ + step;
}

void JitterBuffer::Put(uint16_t sequence, std::vector<uint8_t> packet) {
  const int64_t at = Unwrap(sequence);
  if (!last_ || at > *last_) last_ = at;
  if (playing_ && at < next_) {
    ++stats_.Late;
    return;
  }
  if (packets_.count(at)) return;
  packets_[at] = std::move(packet);
  while (packets_.size() > settings_.Capacity) {
    packets_.erase(packets_.begin());
    ++stats_.Dropped;
  }
  if (playing_ && !packets_.empty() && packets_.begin()->first > next_ && packets_.size() == settings_.Capacity)
    next_ = packets_.begin()->first;  // fell too far behind: skip to what is held
}

JitterBuffer::Next JitterBuffer::Take() {
  if (!playing_) {
    if (packets_.size() < settings_.Prefill) {
      ++stats_.Silent;
      return {};
    }
    playing_ = true;
    next_ = packets_.begin()->first;
    concealedInRow_ = 0;
  }
  // A long gap before what is held: skip to it rather than guess that long.
  if (!packets_.empty() && packets_.begin()->first - next_ > static_cast<int64_t>(settings_.MaxConcealed)) next_ = packets_.begin()->first;
  const int64_t turn = next_++;
  if (const auto it = packets_.find(turn); it != packets_.end()) {
    Next n{Turn::Play, std::move(it->second)};
    packets_.erase(it);
    concealedInRow_ = 0;
    ++stats_.Played;
    return n;
  }
  // Counted just while nothing is held: with MaxConcealed 5, five turns are concealed and the
  // sixth stops playback to refill.
  if (packets_.empty() && ++concealedInRow_ > settings_.MaxConcealed) {
    playing_ = false;
    ++stats_.Silent;
    return {};
  }
  ++stats_.Concealed;
  Next n{Turn::Conceal, {}};
  // Copied, not moved, as that frame still has its own turn to play.
  if (const auto after = packets_.find(turn + 1); after != packets_.end()) n.Packet = after->second;
  return n;
}

}  // namespace rtcmedia
