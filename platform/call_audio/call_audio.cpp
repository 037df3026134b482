/*
 * Supplies a call's sound: sources that hand out one frame per successful Read, and a speaker that
 * pulls mixed playback from the call. Both SDL devices run without a callback, so the caller moves
 * the samples through SDL's queues with Read and Feed. Feed has to be called regularly, since
 * nothing else refills the playback queue.
 */
#include "platform/call_audio/call_audio.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <vector>

#include "platform/call_audio/camera.h"
#include "platform/log/log.h"
#include "platform/rtc_media/tone.h"

namespace callaudio {

namespace {

using Clock = std::chrono::steady_clock;

// The answer is worked out once per process and kept, so a failed start of SDL audio is not tried
// again.
bool AudioUp() {
  static const bool up = SDL_WasInit(SDL_INIT_AUDIO) != 0 || SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  return up;
}

SDL_AudioSpec CallSpec() {
  SDL_AudioSpec want{};
  want.freq = rtc::kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = static_cast<Uint16>(rtc::kFrameSamples);
  return want;
}

class ToneSource : public rtc::AudioSource {
 public:
  explicit ToneSource(double hertz) : tone_(hertz), start_(Clock::now()) {}
  bool Read(std::span<int16_t> frame) override {
    const auto due = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_).count() / 20;
    if (given_ >= due) return false;
    // After a long pause (a stalled frame) the tone skips ahead instead of bursting.
    if (due - given_ > 10) given_ = due - 1;
    // With given_ at 100 and due at 115, the skip sets 114 and this makes 115: one frame now, then
    // false until the next 20 ms have passed.
    ++given_;
    tone_.Fill(frame);
    return true;
  }

 private:
  rtcmedia::ToneGenerator tone_;
  Clock::time_point start_;
  int64_t given_ = 0;
};

class Microphone : public rtc::AudioSource {
 public:
  // SDL opens devices paused, so capture starts here; the object owns the device and closes it.
  explicit Microphone(SDL_AudioDeviceID device) : device_(device) { SDL_PauseAudioDevice(device_, 0); }
  ~Microphone() override { SDL_CloseAudioDevice(device_); }
  bool Read(std::span<int16_t> frame) override {
    const Uint32 bytes = static_cast<Uint32>(frame.size() * sizeof(int16_t));
    if (SDL_GetQueuedAudioSize(device_) < bytes) return false;
    return SDL_DequeueAudio(device_, frame.data(), bytes) == bytes;
  }

 private:
  SDL_AudioDeviceID device_;
};

}  // namespace

std::unique_ptr<rtc::AudioSource> PacedTone(double hertz) { return std::make_unique<ToneSource>(hertz); }

std::unique_ptr<rtc::AudioSource> OpenMicrophone() {
  if (AudioUp() && SDL_GetNumAudioDevices(1) > 0) {
    const SDL_AudioSpec want = CallSpec();
    SDL_AudioSpec got{};
    // Allowing no changes (the last 0) makes SDL convert to the wanted format, so `got` needs no
    // check.
    if (const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 1, &want, &got, 0); device != 0)
      return std::make_unique<Microphone>(device);
    dflog::Info(std::string("call: no microphone (") + SDL_GetError() + "), a tone instead");
  }
  return PacedTone(440);
}

Speaker::Speaker() {
  if (!AudioUp()) return;
  const SDL_AudioSpec want = CallSpec();
  SDL_AudioSpec got{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (device_ == 0) dflog::Info(std::string("call: no speaker: ") + SDL_GetError());
  else SDL_PauseAudioDevice(device_, 0);
}

Speaker::~Speaker() {
  if (device_) SDL_CloseAudioDevice(device_);
}

void Speaker::Feed(rtc::Call& call) {
  constexpr Uint32 kQueued = 3 * rtc::kFrameSamples * sizeof(int16_t);
  std::vector<int16_t> frame(rtc::kFrameSamples);
  // Without a device the playback is still taken, so the peers' audio does not pile up.
  if (!device_) return call.Playback(frame);
  // The cap of ten ends the loop even if queueing fails and the queued size does not grow.
  for (int i = 0; i < 10 && SDL_GetQueuedAudioSize(device_) < kQueued; ++i) {
    call.Playback(frame);
    if (volume_ != 256)
      for (int16_t& s : frame) s = static_cast<int16_t>(s * volume_ / 256);
    SDL_QueueAudio(device_, frame.data(), static_cast<Uint32>(frame.size() * sizeof(int16_t)));
  }
}

// A volume of 0.5 gives 128, so a sample of 1000 plays as 500; 1 gives 256, which Feed leaves
// unscaled.
void Speaker::SetVolume(float volume) { volume_ = static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * 256 + 0.5f); }

// The cameras are listed once, here; a microphone or camera is opened for use only when m.Audio or
// m.Video is called.
rtc::MediaSources DefaultMediaSources() {
  rtc::MediaSources m;
  m.Audio = [] { return OpenMicrophone(); };
  CameraChoice cameras = ChooseCameras(V4l2Cameras());
  m.VideoDevices = std::move(cameras.devices);
  m.Video = std::move(cameras.video);
  return m;
}

}  // namespace callaudio
