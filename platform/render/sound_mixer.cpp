/*
 * Mixes clips in integer arithmetic. Play puts a clip on a channel, and each Mix call adds the
 * channels' next samples, times their gains, into 32-bit sums before scaling them down to 16 bits.
 * A channel is free exactly when its clip pointer is null.
 */
#include "platform/render/sound_mixer.h"

#include <algorithm>
#include <cmath>

namespace render {
namespace {

int Gain(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * 256)); }

}  // namespace

SoundMixer::SoundMixer(int channels) : channels_(static_cast<size_t>(std::max(channels, 1))) {}

int SoundMixer::Play(std::shared_ptr<const SoundClip> clip, float volume, bool loop) {
  // A clip shorter than one frame is refused: looped, it would never advance Mix's inner loop.
  if (!clip || clip->size() < 2) return -1;
  for (size_t i = 0; i < channels_.size(); ++i) {
    Channel& c = channels_[i];
    if (c.clip) continue;
    c = Channel{std::move(clip), 0, Gain(volume), loop};
    return static_cast<int>(i);
  }
  return -1;
}

void SoundMixer::Halt(int channel) {
  if (Valid(channel)) channels_[static_cast<size_t>(channel)] = Channel{};
}

void SoundMixer::HaltAll() {
  for (Channel& c : channels_) c = Channel{};
}

bool SoundMixer::Playing(int channel) const { return Valid(channel) && channels_[static_cast<size_t>(channel)].clip; }

void SoundMixer::SetVolume(int channel, float volume) {
  if (Valid(channel)) channels_[static_cast<size_t>(channel)].gain = Gain(volume);
}

void SoundMixer::Mix(int16_t* out, int frames) {
  if (frames <= 0) return;
  const size_t samples = static_cast<size_t>(frames) * 2;
  sums_.assign(samples, 0);
  for (Channel& c : channels_) {
    if (!c.clip) continue;
    const SoundClip& clip = *c.clip;
    // Whole frames only: a clip of an odd count of samples drops its last one.
    const size_t end = clip.size() & ~size_t{1};
    size_t i = 0;
    // A looped clip of 4 samples fills a buffer of 10 in runs of 4, 4 and 2.
    while (i < samples) {
      const size_t n = std::min(samples - i, end - c.at);
      for (size_t k = 0; k < n; ++k) sums_[i + k] += clip[c.at + k] * c.gain;
      i += n;
      c.at += n;
      if (c.at < end) continue;
      if (!c.loop) {
        // `clip` refers to what this channel holds, so it must not be read after the reset.
        c = Channel{};
        break;
      }
      c.at = 0;
    }
  }
  for (size_t i = 0; i < samples; ++i)
    out[i] = static_cast<int16_t>(std::clamp(sums_[i] / 256, int32_t{INT16_MIN}, int32_t{INT16_MAX}));
}

}  // namespace render
