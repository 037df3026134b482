/*
 * Plays, stops and volume changes update a table of channels, which answers the state queries, and
 * append to a log that Played reads; neither drops entries, so a stopped channel still reports its
 * clip and volume.
 */
#include "platform/render/recording_audio.h"

namespace render {

int RecordingAudio::Play(const std::string& clip, float volume, bool loop) {
  // Numbers are not reused: playing one clip twice gives channels 0 and 1.
  const int channel = next_++;
  channels_[channel] = {clip, volume, loop, true};
  calls_.push_back({Call::Kind::Play, channel, clip, volume, loop});
  return channel;
}

void RecordingAudio::Stop(int channel) {
  if (auto it = channels_.find(channel); it != channels_.end()) it->second.playing = false;
  // An unknown channel is logged too, with an empty clip.
  calls_.push_back({Call::Kind::Stop, channel, ClipOf(channel), 0, false});
}

void RecordingAudio::StopAll() {
  for (auto& [id, c] : channels_) c.playing = false;
  calls_.push_back({Call::Kind::StopAll, -1, {}, 0, false});
}

bool RecordingAudio::IsPlaying(int channel) const {
  auto it = channels_.find(channel);
  return it != channels_.end() && it->second.playing;
}

void RecordingAudio::SetVolume(int channel, float volume) {
  auto it = channels_.find(channel);
  // Unlike in Stop, an unknown channel leaves no log entry.
  if (it == channels_.end()) return;
  it->second.volume = volume;
  calls_.push_back({Call::Kind::Volume, channel, it->second.clip, volume, it->second.loop});
}

void RecordingAudio::Finish() {
  // Nothing is logged here, so a clip that ran out shows no Stop in the calls.
  for (auto& [id, c] : channels_)
    if (!c.loop) c.playing = false;
}

std::vector<std::string> RecordingAudio::Played() const {
  std::vector<std::string> out;
  for (const Call& c : calls_)
    if (c.kind == Call::Kind::Play) out.push_back(c.clip);
  return out;
}

float RecordingAudio::VolumeOf(int channel) const {
  auto it = channels_.find(channel);
  return it == channels_.end() ? 0 : it->second.volume;
}

std::string RecordingAudio::ClipOf(int channel) const {
  auto it = channels_.find(channel);
  return it == channels_.end() ? std::string() : it->second.clip;
}

}  // namespace render
