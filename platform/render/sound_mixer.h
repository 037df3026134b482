#pragma once
// Clips mixed on a fixed number of channels into interleaved 16-bit stereo frames: what
// the audio device is handed each time it asks for more. Not locked: the device's own
// lock keeps the game's calls and the device's filling apart.

#include <cstdint>
#include <memory>
#include <vector>

namespace render {

// A clip's frames in the mixer's own form: interleaved 16-bit stereo at the output rate.
using SoundClip = std::vector<int16_t>;

class SoundMixer {
 public:
  explicit SoundMixer(int channels);

  // Starts `clip` on the lowest free channel at volume 0..1; -1 when every channel plays.
  int Play(std::shared_ptr<const SoundClip> clip, float volume, bool loop);
  void Halt(int channel);
  void HaltAll();
  bool Playing(int channel) const;
  void SetVolume(int channel, float volume);

  // Writes `frames` stereo frames of every playing channel summed (held at the 16-bit
  // limits); a clip played to its end frees its channel, a looped one starts again.
  void Mix(int16_t* out, int frames);

 private:
  struct Channel {
    std::shared_ptr<const SoundClip> clip;
    size_t at = 0;  // the next sample
    int gain = 0;   // 0..256
    bool loop = false;
  };
  bool Valid(int channel) const { return channel >= 0 && channel < static_cast<int>(channels_.size()); }

  std::vector<Channel> channels_;
  std::vector<int32_t> sums_;
};

}  // namespace render
