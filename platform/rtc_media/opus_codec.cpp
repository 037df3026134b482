/*
 * Wraps one Opus encoder and one Opus decoder behind fixed frames of 960 mono samples, calling the
 * library through the table Opus() returns. A constructor leaves its handle null when the library
 * or the codec is not to be had, and the other methods test that handle first, so such an object
 * encodes to an empty packet and decodes to silence. Decode falls back on Conceal whenever a
 * packet does not give a whole frame.
 */
#include "platform/rtc_media/opus_codec.h"

#include <algorithm>

#include "platform/rtc_media/media_libraries.h"

namespace rtcmedia {

OpusFrameEncoder::OpusFrameEncoder() {
  const OpusLibrary* opus = Opus();
  if (!opus) return;
  int err = 0;
  enc_ = opus->encoder_create(kSampleRate, 1, OPUS_APPLICATION_VOIP, &err);
  if (err != OPUS_OK) enc_ = nullptr;
  if (!enc_) return;
  // Sized for a phone network: speech bitrate, redundancy for the next lost packet.
  opus->encoder_ctl(enc_, OPUS_SET_BITRATE(24000));
  // The encoder adds this redundancy only when it expects loss, so the setting depends on the
  // percentage given next.
  opus->encoder_ctl(enc_, OPUS_SET_INBAND_FEC(1));
  opus->encoder_ctl(enc_, OPUS_SET_PACKET_LOSS_PERC(10));
}

OpusFrameEncoder::~OpusFrameEncoder() {
  if (enc_) Opus()->encoder_destroy(enc_);
}

std::vector<uint8_t> OpusFrameEncoder::Encode(std::span<const int16_t> frame) {
  if (!enc_ || frame.size() != kFrameSamples) return {};
  std::vector<uint8_t> out(1276);
  const opus_int32 n = Opus()->encode(enc_, frame.data(), static_cast<int>(kFrameSamples), out.data(), static_cast<opus_int32>(out.size()));
  if (n < 0) return {};
  // n is the packet's real length; the rest of the buffer must not go out with it.
  out.resize(static_cast<size_t>(n));
  return out;
}

OpusFrameDecoder::OpusFrameDecoder() {
  const OpusLibrary* opus = Opus();
  if (!opus) return;
  int err = 0;
  dec_ = opus->decoder_create(kSampleRate, 1, &err);
  if (err != OPUS_OK) dec_ = nullptr;
}

OpusFrameDecoder::~OpusFrameDecoder() {
  if (dec_) Opus()->decoder_destroy(dec_);
}

bool OpusFrameDecoder::Decode(std::span<const uint8_t> packet, std::span<int16_t> out) {
  if (!dec_ || out.size() < kFrameSamples || packet.empty()) {
    Conceal({}, out);
    return false;
  }
  const int n = Opus()->decode(dec_, packet.data(), static_cast<opus_int32>(packet.size()), out.data(), static_cast<int>(kFrameSamples), 0);
  // A packet of another duration fails here too: 10 ms of audio decodes to 480 samples, not 960,
  // and is concealed.
  if (n != static_cast<int>(kFrameSamples)) {
    Conceal({}, out);
    return false;
  }
  return true;
}

void OpusFrameDecoder::Conceal(std::span<const uint8_t> next, std::span<int16_t> out) {
  // Silence first, so both a missing decoder and a short buffer leave defined samples.
  std::fill(out.begin(), out.end(), int16_t{0});
  if (!dec_ || out.size() < kFrameSamples) return;
  if (!next.empty()) {
    // The final 1 asks for the frame before `next`, so this must run before `next` itself is
    // decoded in the normal way.
    const int n = Opus()->decode(dec_, next.data(), static_cast<opus_int32>(next.size()), out.data(), static_cast<int>(kFrameSamples), 1);
    if (n == static_cast<int>(kFrameSamples)) return;
  }
  // A null packet makes libopus extrapolate from its own state.
  if (Opus()->decode(dec_, nullptr, 0, out.data(), static_cast<int>(kFrameSamples), 0) != static_cast<int>(kFrameSamples))
    std::fill(out.begin(), out.end(), int16_t{0});
}

}  // namespace rtcmedia
