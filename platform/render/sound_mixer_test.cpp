/*
 * Checks the mixer by exact sample values, using tiny clips written out by hand. The first test
 * runs a table of single Mix calls, the second follows one clip over two buffers, and the third
 * covers how channels are handed out, silenced and freed.
 */
#include "platform/render/sound_mixer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using render::SoundClip;
using render::SoundMixer;

std::shared_ptr<const SoundClip> ClipOf(SoundClip samples) { return std::make_shared<const SoundClip>(std::move(samples)); }

// A clip of `frames` stereo frames, every sample `level`.
std::shared_ptr<const SoundClip> Level(int16_t level, int frames) {
  return ClipOf(SoundClip(static_cast<size_t>(frames) * 2, level));
}

// Each case plays its clips on a fresh mixer and compares one whole buffer. For the half-volume
// case the gains are 256 and 128: (1000 * 256 - 400 * 128) / 256 = 800.
TEST(SoundMixer, MixesThePlayingClipsByTheirVolumesWithinTheSixteenBitLimits) {
  struct Played {
    std::shared_ptr<const SoundClip> clip;
    float volume;
    bool loop;
  };
  struct Case {
    const char* what;
    std::vector<Played> played;
    int frames;
    SoundClip want;
  };
  const Case cases[] = {
      {"nothing playing is silence", {}, 2, {0, 0, 0, 0}},
      {"one clip as it is", {{ClipOf({100, -100, 200, -200}), 1, false}}, 2, {100, -100, 200, -200}},
      {"two clips summed, one at half", {{Level(1000, 2), 1, false}, {Level(-400, 2), 0.5f, false}}, 2,
       {800, 800, 800, 800}},
      {"held at the top", {{Level(30000, 1), 1, false}, {Level(30000, 1), 1, false}}, 1, {32767, 32767}},
      {"held at the bottom", {{Level(-30000, 1), 1, false}, {Level(-30000, 1), 1, false}}, 1, {-32768, -32768}},
      {"a volume past 1 counts as 1", {{Level(1000, 1), 3, false}}, 1, {1000, 1000}},
      {"a clip ending early leaves silence after it", {{ClipOf({5, 6}), 1, false}}, 3, {5, 6, 0, 0, 0, 0}},
      {"a looped clip starts again", {{ClipOf({1, 1, 2, 2}), 1, true}}, 5, {1, 1, 2, 2, 1, 1, 2, 2, 1, 1}},
      {"a looped clip of one frame fills the whole buffer", {{ClipOf({7, -7}), 1, true}}, 3, {7, -7, 7, -7, 7, -7}},
      {"a clip's odd last sample is dropped", {{ClipOf({3, 4, 9}), 1, true}}, 2, {3, 4, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SoundMixer mixer(4);
    // A refused clip stops the test here, before it could pass for a mixing error.
    for (const Played& p : c.played) ASSERT_GE(mixer.Play(p.clip, p.volume, p.loop), 0);
    // Filled with a value no case expects, so a sample that Mix leaves unwritten shows up, even
    // where silence is wanted.
    SoundClip out(c.want.size(), 12345);
    mixer.Mix(out.data(), c.frames);
    EXPECT_EQ(out, c.want);
  }
}

TEST(SoundMixer, AClipPlaysOnAcrossBuffersAndFreesItsChannelAtItsEnd) {
  SoundMixer mixer(2);
  // Three frames against buffers of two: the clip has to keep its place between calls, and the
  // second buffer is half clip, half silence.
  const int channel = mixer.Play(ClipOf({1, 1, 2, 2, 3, 3}), 1, false);
  ASSERT_EQ(channel, 0);
  SoundClip out(4);
  mixer.Mix(out.data(), 2);
  EXPECT_EQ(out, (SoundClip{1, 1, 2, 2}));
  EXPECT_TRUE(mixer.Playing(channel));
  mixer.Mix(out.data(), 2);
  EXPECT_EQ(out, (SoundClip{3, 3, 0, 0}));
  EXPECT_FALSE(mixer.Playing(channel));
  EXPECT_EQ(mixer.Play(Level(1, 1), 1, false), 0) << "the freed channel is given again";
}

TEST(SoundMixer, ChannelsAreGivenWhileFreeAndStoppedOrTurnedDownByTheirNumber) {
  SoundMixer mixer(2);
  EXPECT_EQ(mixer.Play(nullptr, 1, false), -1);
  EXPECT_EQ(mixer.Play(ClipOf({}), 1, false), -1) << "an empty clip plays nothing";
  // Both clips loop, so the channels stay taken until the test itself stops them.
  const int a = mixer.Play(Level(100, 4), 1, true);
  const int b = mixer.Play(Level(10, 4), 1, true);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(mixer.Play(Level(1, 4), 1, false), -1) << "every channel plays";
  // Below the range, one past the last channel, and far beyond: all must be ignored without
  // disturbing channels 0 and 1, as the sum of 110 below confirms.
  for (int wrong : {-1, 2, 99}) {
    mixer.Halt(wrong);
    mixer.SetVolume(wrong, 0);
    EXPECT_FALSE(mixer.Playing(wrong));
  }
  SoundClip out(2);
  mixer.Mix(out.data(), 1);
  EXPECT_EQ(out, (SoundClip{110, 110}));
  mixer.SetVolume(a, 0);
  mixer.Mix(out.data(), 1);
  EXPECT_EQ(out, (SoundClip{10, 10}));
  EXPECT_TRUE(mixer.Playing(a)) << "turned down, not stopped";
  mixer.Halt(b);
  EXPECT_FALSE(mixer.Playing(b));
  // Channel 0 still counts as taken although it is silent, so the lowest free one is b.
  EXPECT_EQ(mixer.Play(Level(5, 1), 1, false), b);
  mixer.HaltAll();
  EXPECT_FALSE(mixer.Playing(a));
  EXPECT_FALSE(mixer.Playing(b));
  // The buffer still holds 10s from the last mix, so zeros prove that silence is written.
  mixer.Mix(out.data(), 1);
  EXPECT_EQ(out, (SoundClip{0, 0}));
}

}  // namespace
