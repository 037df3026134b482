#pragma once
// Sound output: clips played on channels. With no audio device the silent backend
// keeps the same bookkeeping so the game behaves the same.

#include <memory>
#include <string>

namespace render {

class Audio {
 public:
  virtual ~Audio() = default;
  // Plays a clip file from content/ at volume 0..1; returns a channel id or -1.
  virtual int Play(const std::string& clip, float volume, bool loop) = 0;
  virtual void Stop(int channel) = 0;
  virtual void StopAll() = 0;
  virtual bool IsPlaying(int channel) const = 0;
  // A playing channel's own volume 0..1 (before the master volume).
  virtual void SetVolume(int channel, float volume) = 0;
  // Scales every channel; the player's settings set it.
  virtual void SetMasterVolume(float volume) = 0;
  virtual float MasterVolume() const = 0;
  virtual bool Silent() const = 0;

  // The output the game's audio sources play through; null plays nothing.
  static Audio* Current();
  static void SetCurrent(Audio* audio);
};

// The game's own mixer on the audio device when one opens, else the silent backend.
std::unique_ptr<Audio> CreateAudio(const std::string& contentDir);
std::unique_ptr<Audio> CreateSilentAudio();

}  // namespace render
