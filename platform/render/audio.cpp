#include "platform/render/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "platform/log/log.h"

namespace render {
namespace {

class SilentAudio final : public Audio {
 public:
  // A looping clip counts as playing until stopped, as it would on a device.
  int Play(const std::string&, float, bool loop) override {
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

class MixerAudio final : public Audio {
 public:
  explicit MixerAudio(std::string contentDir) : contentDir_(std::move(contentDir)) { Mix_AllocateChannels(16); }
  ~MixerAudio() override {
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
  }

  int Play(const std::string& clip, float volume, bool loop) override {
    Mix_Chunk* chunk = Load(clip);
    if (!chunk) return -1;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) return -1;
    volumes_[channel] = std::clamp(volume, 0.0f, 1.0f);
    Mix_Volume(channel, static_cast<int>(volumes_[channel] * master_ * MIX_MAX_VOLUME));
    return channel;
  }
  void Stop(int channel) override {
    if (channel >= 0) Mix_HaltChannel(channel);
  }
  void StopAll() override { Mix_HaltChannel(-1); }
  bool IsPlaying(int channel) const override { return channel >= 0 && Mix_Playing(channel) != 0; }
  void SetVolume(int channel, float volume) override {
    if (channel < 0) return;
    volumes_[channel] = std::clamp(volume, 0.0f, 1.0f);
    Mix_Volume(channel, static_cast<int>(volumes_[channel] * master_ * MIX_MAX_VOLUME));
  }
  void SetMasterVolume(float v) override {
    master_ = std::clamp(v, 0.0f, 1.0f);
    for (auto& [channel, volume] : volumes_) Mix_Volume(channel, static_cast<int>(volume * master_ * MIX_MAX_VOLUME));
  }
  float MasterVolume() const override { return master_; }
  bool Silent() const override { return false; }

 private:
  Mix_Chunk* Load(const std::string& clip) {
    if (auto it = chunks_.find(clip); it != chunks_.end()) return it->second;
    std::filesystem::path full(clip);
    if (full.is_relative() && !contentDir_.empty()) full = std::filesystem::path(contentDir_) / full;
    Mix_Chunk* chunk = Mix_LoadWAV(full.string().c_str());
    if (!chunk) dflog::Warning("sound not loaded: " + full.string() + " (" + Mix_GetError() + ")");
    chunks_[clip] = chunk;
    return chunk;
  }

  std::string contentDir_;
  std::map<std::string, Mix_Chunk*> chunks_;
  std::map<int, float> volumes_;
  float master_ = 1.0f;
};

Audio*& CurrentSlot() {
  static Audio* current = nullptr;
  return current;
}

}  // namespace

Audio* Audio::Current() { return CurrentSlot(); }
void Audio::SetCurrent(Audio* audio) { CurrentSlot() = audio; }

std::unique_ptr<Audio> CreateSilentAudio() { return std::make_unique<SilentAudio>(); }

std::unique_ptr<Audio> CreateAudio(const std::string& contentDir) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    dflog::Info(std::string("no audio device, playing silently: ") + SDL_GetError());
    return CreateSilentAudio();
  }
  return std::make_unique<MixerAudio>(contentDir);
}

}  // namespace render
