#pragma once
// A component that plays a clip through the current audio output. Its volume is
// scaled by its group's volume (effects or music, set from the player's settings)
// and follows changes of it while the clip plays; disabling it stops the clip.

#include <string>

#include "platform/engine/component.h"

namespace render {

enum class AudioGroup { Fx, Music };

class AudioSource : public engine::Component {
 public:
  std::string clip;  // a sound file under the content folder
  float volume = 1;
  bool loop = false;
  bool playOnAwake = false;
  AudioGroup group = AudioGroup::Fx;

  void Play();
  // Another clip at once on its own channel, not looped.
  void PlayOneShot(const std::string& otherClip, float volumeScale = 1);
  void Stop();
  bool IsPlaying() const;
  // Sets `volume` and passes it to the playing clip at once (fades call it each frame).
  void SetVolume(float v);
  // What the source asks of the output: its volume times its group's.
  float EffectiveVolume() const;

  static void SetGroupVolume(AudioGroup group, float volume);
  static float GroupVolume(AudioGroup group);

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  int channel_ = -1;
  float applied_ = -1;
};

}  // namespace render
