#pragma once
// A call's sound on this machine: the microphone (SDL's capture device) when there
// is one, else a generated tone; the speaker, SDL's playback device fed from the
// call's mixed peers. Both are mono 48 kHz in 20 ms frames.

#include <memory>

#include "platform/rtc/call.h"

namespace callaudio {

// The microphone, or a 440 Hz tone paced by the clock where none opens.
std::unique_ptr<rtc::AudioSource> OpenMicrophone();
// The tone alone, one 20 ms frame per 20 ms of the steady clock.
std::unique_ptr<rtc::AudioSource> PacedTone(double hertz);

// Keeps about 60 ms of the call's playback queued on the playback device.
class Speaker {
 public:
  Speaker();
  ~Speaker();
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;
  void Feed(rtc::Call& call);
  bool Open() const { return device_ != 0; }
  // 0 (silent) to 1 (as the peers sent it).
  void SetVolume(float volume);

 private:
  unsigned device_ = 0;
  int volume_ = 256;  // in 1/256
};

// The media of calls made on this machine: its microphone and cameras (see camera.h).
rtc::MediaSources DefaultMediaSources();

}  // namespace callaudio
