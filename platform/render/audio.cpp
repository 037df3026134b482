/*
 * Plays sound through one of two backends: a silent one that only tracks channels, and one that
 * mixes WAV clips inside SDL's audio callback. CreateAudio tries the device and falls back to the
 * silent backend, so the caller gets a usable object either way. On the device backend the
 * callback thread shares the mixer with the game's calls, which therefore hold SDL's device lock
 * while they touch it. Clips are loaded on first use and kept for later plays.
 */
#include "platform/render/audio.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "platform/log/log.h"
#include "platform/render/sound_mixer.h"
#include "platform/render/wav_clip.h"

namespace render {
namespace {

class SilentAudio final : public Audio {
 public:
  // A looping clip counts as playing until stopped, as it would on a device.
  int Play(const std::string&, float, bool loop) override {
    // Ids count up from 0 and are not reused. A clip that does not loop is not recorded, so it
    // reads as finished at once: after a looping Play (0) and a single one (1), only channel 0 is
    // playing.
    if (loop) looping_.insert(next_);
    return next_++;
  }
  void Stop(int channel) override { looping_.erase(channel); }
  void StopAll() override { looping_.clear(); }
  bool IsPlaying(int channel) const override { return looping_.contains(channel); }
  void SetVolume(int, float) override {}
  void SetMasterVolume(float v) override { master_ = std::clamp(v, 0.0f, 1.0f); }
  float MasterVolume() const override { return master_; }
  bool Silent() const override { return true; }

 private:
  int next_ = 0;
  float master_ = 1.0f;
  std::set<int> looping_;
};

// The game's own mixer on SDL's audio device: clips are WAV files, turned once into the
// mixer's form as they are first played.
class DeviceAudio final : public Audio {
 public:
  DeviceAudio(std::string contentDir, const SDL_AudioSpec& format)
      : contentDir_(std::move(contentDir)), format_(format), mixer_(16) {}
  ~DeviceAudio() override {
    // Closing the device ends the callbacks before the mixer they use is destroyed. The id is
    // still 0 when no device was opened.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
  }
  DeviceAudio(const DeviceAudio&) = delete;
  DeviceAudio& operator=(const DeviceAudio&) = delete;

  // Static because SDL takes a plain function pointer; `self` is the userdata set in CreateAudio.
  // A stereo frame is two 16-bit samples, 4 bytes, so 4096 bytes ask for 1024 frames. SDL already
  // holds the device lock during the callback.
  static void Fill(void* self, Uint8* stream, int bytes) {
    static_cast<DeviceAudio*>(self)->mixer_.Mix(reinterpret_cast<int16_t*>(stream),
                                                bytes / static_cast<int>(2 * sizeof(int16_t)));
  }
  void Open(SDL_AudioDeviceID device) {
    device_ = device;
    // SDL opens devices paused, so device_ is set before the first callback can run.
    SDL_PauseAudioDevice(device_, 0);
  }

  int Play(const std::string& clip, float volume, bool loop) override {
    // Loaded before the lock is taken, so that reading a file does not hold up the audio callback.
    std::shared_ptr<const SoundClip> frames = Load(clip);
    if (!frames) return -1;
    const float v = std::clamp(volume, 0.0f, 1.0f);
    Locked lock(device_);
    const int channel = mixer_.Play(std::move(frames), v * master_, loop);
    // Stores the volume before the master is applied, so a later master change can start from it:
    // 0.5 under a master of 0.4 plays at 0.2, and at 0.5 once the master is 1.
    if (channel >= 0) volumes_[channel] = v;
    return channel;
  }
  void Stop(int channel) override {
    Locked lock(device_);
    mixer_.Halt(channel);
  }
  void StopAll() override {
    Locked lock(device_);
    mixer_.HaltAll();
  }
  bool IsPlaying(int channel) const override {
    Locked lock(device_);
    return mixer_.Playing(channel);
  }
  void SetVolume(int channel, float volume) override {
    // Play returns -1 on failure; without this check such an id would add an entry to volumes_.
    if (channel < 0) return;
    Locked lock(device_);
    volumes_[channel] = std::clamp(volume, 0.0f, 1.0f);
    mixer_.SetVolume(channel, volumes_[channel] * master_);
  }
  void SetMasterVolume(float v) override {
    Locked lock(device_);
    master_ = std::clamp(v, 0.0f, 1.0f);
    for (auto& [channel, volume] : volumes_) mixer_.SetVolume(channel, volume * master_);
  }
  float MasterVolume() const override { return master_; }
  bool Silent() const override { return false; }

 private:
  // Holds the device lock for a scope, which keeps the callback from running meanwhile, and
  // releases it on every return path.
  struct Locked {
    explicit Locked(SDL_AudioDeviceID d) : device(d) { SDL_LockAudioDevice(device); }
    ~Locked() { SDL_UnlockAudioDevice(device); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    SDL_AudioDeviceID device;
  };

  std::shared_ptr<const SoundClip> Load(const std::string& clip) {
    // A failed load is stored as null and found here too, so a missing file is tried and warned
    // about only once per name.
    if (auto it = clips_.find(clip); it != clips_.end()) return it->second;
    std::filesystem::path full(clip);
    if (full.is_relative() && !contentDir_.empty()) full = std::filesystem::path(contentDir_) / full;
    std::string error;
    std::shared_ptr<const SoundClip> frames = LoadWavClip(full.string(), format_.freq, &error);
    if (!frames) dflog::Warning("sound not loaded: " + full.string() + " (" + error + ")");
    clips_[clip] = frames;
    return frames;
  }

  std::string contentDir_;
  SDL_AudioSpec format_;
  SDL_AudioDeviceID device_ = 0;
  SoundMixer mixer_;
  std::map<std::string, std::shared_ptr<const SoundClip>> clips_;
  std::map<int, float> volumes_;
  float master_ = 1.0f;
};

// One slot for the whole process, returned by reference so that Current and SetCurrent share it.
// It does not own the object: whoever set it must clear it before destroying that object.
Audio*& CurrentSlot() {
  static Audio* current = nullptr;
  return current;
}

}  // namespace

Audio* Audio::Current() { return CurrentSlot(); }
void Audio::SetCurrent(Audio* audio) { CurrentSlot() = audio; }

std::unique_ptr<Audio> CreateSilentAudio() { return std::make_unique<SilentAudio>(); }

std::unique_ptr<Audio> CreateAudio(const std::string& contentDir) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    dflog::Info(std::string("no audio device, playing silently: ") + SDL_GetError());
    return CreateSilentAudio();
  }
  // 16-bit stereo at 44.1 kHz, whatever the device takes: SDL converts the mixer's frames.
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &DeviceAudio::Fill;
  // Made before the device is opened because the callback needs its address as userdata. If
  // opening fails, it is destroyed with device_ still 0 and closes nothing.
  auto audio = std::make_unique<DeviceAudio>(contentDir, want);
  // The device calls back into `audio` from its own thread once it is unpaused.
  want.userdata = audio.get();
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device == 0) {
    dflog::Info(std::string("no audio device, playing silently: ") + SDL_GetError());
    return CreateSilentAudio();
  }
  audio->Open(device);
  return audio;
}

}  // namespace render
