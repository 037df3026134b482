#pragma once
// An audio output for tests: it plays nothing and records every call, so a test
// can read which clip played, looped or not, and at which volume over time. A
// looping clip plays until stopped; a one-shot until stopped or `Finish`ed.

#include <map>
#include <string>
#include <vector>

#include "platform/render/audio.h"

namespace render {

class RecordingAudio final : public Audio {
 public:
  struct Call {
    enum class Kind { Play, Stop, Volume, StopAll };
    Kind kind;
    int channel = -1;
    std::string clip;
    float volume = 0;
    bool loop = false;
  };

  int Play(const std::string& clip, float volume, bool loop) override;
  void Stop(int channel) override;
  void StopAll() override;
  bool IsPlaying(int channel) const override;
  void SetVolume(int channel, float volume) override;
  void SetMasterVolume(float volume) override { master_ = volume; }
  float MasterVolume() const override { return master_; }
  bool Silent() const override { return true; }

  // Ends every one-shot clip, as if it had played out.
  void Finish();
  const std::vector<Call>& Calls() const { return calls_; }
  // The clips started, in order.
  std::vector<std::string> Played() const;
  // A channel's volume as last set, and its clip.
  float VolumeOf(int channel) const;
  std::string ClipOf(int channel) const;

 private:
  struct Channel {
    std::string clip;
    float volume = 0;
    bool loop = false;
    bool playing = false;
  };
  std::vector<Call> calls_;
  std::map<int, Channel> channels_;
  int next_ = 0;
  float master_ = 1;
};

}  // namespace render
