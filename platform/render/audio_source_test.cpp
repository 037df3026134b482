// Audio sources play through the current output at their volume times their
// group's, follow the group's volume while playing, and stop when disabled.

#include "platform/render/audio_source.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/engine/test_support.h"
#include "platform/render/audio.h"

namespace render {
namespace {

// Records each request instead of sounding it: `plays` keeps the Play calls in order, even after a
// channel has stopped, while `playing` maps each running channel to its latest volume. No clip
// ends by itself here, so IsPlaying turns false only through Stop or StopAll.
class RecordingAudio final : public Audio {
 public:
  int Play(const std::string& clip, float volume, bool loop) override {
    plays.push_back({clip, volume, loop});
    playing[next] = volume;
    return next++;
  }
  void Stop(int channel) override { playing.erase(channel); }
  void StopAll() override { playing.clear(); }
  bool IsPlaying(int channel) const override { return playing.count(channel) != 0; }
  void SetVolume(int channel, float volume) override { playing[channel] = volume; }
  void SetMasterVolume(float) override {}
  float MasterVolume() const override { return 1; }
  bool Silent() const override { return true; }

  struct PlayCall {
    std::string clip;
    float volume;
    bool loop;
  };
  std::vector<PlayCall> plays;
  std::map<int, float> playing;
  // Channels count up from 0 and are not given again, so `plays[n]` describes the call that got
  // channel n.
  int next = 0;
};

class AudioSources : public ::testing::Test {
 protected:
  void SetUp() override { Audio::SetCurrent(&audio); }
  void TearDown() override {
    // The current output is shared by the whole program, while `audio` dies with the fixture, so
    // it is taken out of use first.
    Audio::SetCurrent(nullptr);
    // Group volumes are static and outlive a test; a Music volume of 0.25 left behind would
    // quarter what a later test expects.
    AudioSource::SetGroupVolume(AudioGroup::Fx, 1);
    AudioSource::SetGroupVolume(AudioGroup::Music, 1);
  }
  engine::FakeLoop loop;
  RecordingAudio audio;
};

TEST_F(AudioSources, PlayAtTheirVolumeTimesTheGroupsAndFollowIt) {
  AudioSource::SetGroupVolume(AudioGroup::Music, 0.5f);
  auto* music = loop.runtime.CreateObject("Crowd")->AddComponent<AudioSource>();
  music->clip = "sounds/crowd.wav";
  music->volume = 0.8f;
  music->loop = true;
  music->group = AudioGroup::Music;
  music->Play();
  ASSERT_EQ(audio.plays.size(), 1u);
  // 0.8 of the source times 0.5 of its group.
  EXPECT_FLOAT_EQ(audio.plays[0].volume, 0.4f);
  EXPECT_TRUE(audio.plays[0].loop);
  EXPECT_TRUE(music->IsPlaying());

  AudioSource::SetGroupVolume(AudioGroup::Music, 0.25f);
  AudioSource::SetGroupVolume(AudioGroup::Fx, 0);  // another group changes nothing here
  loop.Frame();
  // Read after a frame, in which the playing source can take up the new group volume: 0.8 times
  // 0.25 is 0.2. The Fx volume of 0 would give 0 if the groups were mixed up.
  EXPECT_FLOAT_EQ(audio.playing[0], 0.2f);

  music->Owner().SetActive(false);
  EXPECT_FALSE(music->IsPlaying()) << "a disabled source stops";
}

TEST_F(AudioSources, PlayOnAwakeStartsWithTheObjectAndOneShotsTakeTheirOwnChannel) {
  auto* whistle = loop.runtime.CreateObject("Referee")->AddComponent<AudioSource>();
  whistle->clip = "sounds/whistle.wav";
  whistle->playOnAwake = true;
  loop.Frame();
  // Play was not called, so this one entry can only come from `playOnAwake`.
  ASSERT_EQ(audio.plays.size(), 1u);
  whistle->PlayOneShot("sounds/foul.wav", 0.5f);
  ASSERT_EQ(audio.plays.size(), 2u);
  EXPECT_EQ(audio.plays[1].clip, "sounds/foul.wav");
  EXPECT_FALSE(audio.plays[1].loop);
  EXPECT_TRUE(whistle->IsPlaying()) << "the one-shot leaves the main clip playing";
}

}  // namespace
}  // namespace render
