/*
 * Plays a clip on the current Audio output and remembers its channel and the volume last sent.
 * Update sends a new volume only when the source's or its group's has changed.
 */
#include "platform/render/audio_source.h"

#include <algorithm>

#include "platform/render/audio.h"

namespace render {
namespace {

float& GroupSlot(AudioGroup group) {
  static float volumes[2] = {1, 1};
  return volumes[group == AudioGroup::Music ? 1 : 0];
}

}  // namespace

// Changes only the shared value; sources already playing pick it up at their next Update.
void AudioSource::SetGroupVolume(AudioGroup group, float v) { GroupSlot(group) = std::clamp(v, 0.0f, 1.0f); }
float AudioSource::GroupVolume(AudioGroup group) { return GroupSlot(group); }

float AudioSource::EffectiveVolume() const { return std::clamp(volume, 0.0f, 1.0f) * GroupVolume(group); }

void AudioSource::Play() {
  Audio* out = Audio::Current();
  if (!out || clip.empty()) return;
  // Without this, a replay would lose the id of the earlier channel and leave it sounding.
  Stop();
  applied_ = EffectiveVolume();
  channel_ = out->Play(clip, applied_, loop);
}

void AudioSource::PlayOneShot(const std::string& otherClip, float volumeScale) {
  // The channel is not kept, so Stop and later volume changes do not reach this sound.
  if (Audio* out = Audio::Current()) out->Play(otherClip, EffectiveVolume() * std::clamp(volumeScale, 0.0f, 1.0f), false);
}

void AudioSource::Stop() {
  if (Audio* out = Audio::Current(); out && channel_ >= 0) out->Stop(channel_);
  channel_ = -1;
}

bool AudioSource::IsPlaying() const {
  Audio* out = Audio::Current();
  return out && channel_ >= 0 && out->IsPlaying(channel_);
}

void AudioSource::SetVolume(float v) {
  volume = v;
  // Applies the change at once if a channel is held.
  Update();
}

void AudioSource::Start() {
  if (playOnAwake) Play();
}

void AudioSource::Update() {
  if (channel_ < 0) return;
  const float now = EffectiveVolume();
  if (now == applied_) return;
  if (Audio* out = Audio::Current()) out->SetVolume(channel_, now);
  applied_ = now;
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace render
