// The match's sounds in content/audio are what the mixer can play: WAV files of
// the length a sound of their kind has.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/render/recording_audio.h"

namespace render {
namespace {

// Length of a WAV file in seconds, or -1 when it does not load. As every minimum in the table
// below is above zero, a file that is missing or broken fails the lower bound without a check of
// its own.
double Seconds(const std::filesystem::path& file) {
  SDL_AudioSpec audioSpec;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(file.string().c_str(), &audioSpec, &buffer, &length)) return -1;
  // Only the format and the byte count are needed from here on, so the samples are released at
  // once.
  SDL_FreeWAV(buffer);
  // A frame holds one sample per channel: 16-bit stereo takes 16 / 8 * 2 = 4 bytes, so 88200 bytes
  // at 44100 Hz are 22050 frames, or 0.5 seconds.
  const int bytesPerFrame = SDL_AUDIO_BITSIZE(audioSpec.format) / 8 * audioSpec.channels;
  return static_cast<double>(length) / bytesPerFrame / audioSpec.freq;
}

// Needs DF_CONTENT_DIR set to the directory that holds audio.
TEST(SoundContentTest, EverySoundLoadsAndHasTheLengthOfItsKind) {
  const std::filesystem::path dir = std::filesystem::path(std::getenv("DF_CONTENT_DIR")) / "audio";
  struct Case {
    const char* name;
    double min, max;  // seconds
  };
  const Case cases[] = {{"disc_disc_soft", 0.05, 0.5},   {"disc_disc_medium", 0.05, 0.5}, {"disc_disc_hard", 0.05, 0.5},
                        {"disc_ball_hard", 0.05, 0.5},   {"disc_wall_hard", 0.05, 0.5},   {"ball_post_soft", 0.2, 1},
                        {"ball_post_hard", 0.2, 1},      {"ball_bounce_1", 0.05, 0.5},    {"crowd_cheer_1", 1.5, 3},
                        {"crowd_cheer_2", 1.5, 3},       {"crowd_boo_1", 1.5, 3},         {"goal_reaction_1", 1, 3},
                        {"goal_reaction_2", 1, 3},       {"whistle_kickoff", 0.3, 1},     {"whistle_final", 1, 3},
                        {"foul_whistle_1", 0.3, 1.5},    {"foul_whistle_2", 0.3, 1.5},    {"ui_click", 0.01, 0.2}};
  for (const Case& c : cases) {
    const double s = Seconds(dir / (std::string(c.name) + ".wav"));
    EXPECT_GE(s, c.min) << c.name;
    EXPECT_LE(s, c.max) << c.name;
  }
}

TEST(RecordingAudioTest, RecordsPlaysAndVolumesAndKnowsWhatStillPlays) {
  RecordingAudio audio;
  const int loop = audio.Play("audio/crowd_cheer_1.wav", 0.5f, true);
  const int shot = audio.Play("audio/whistle_short.wav", 1, false);
  audio.SetVolume(loop, 0.25f);
  EXPECT_TRUE(audio.IsPlaying(loop));
  EXPECT_TRUE(audio.IsPlaying(shot));
  // Finish stands for the sounds reaching their end: it ends the one-shot but not the loop, which
  // needs Stop.
  audio.Finish();
  EXPECT_TRUE(audio.IsPlaying(loop)) << "a loop plays on";
  EXPECT_FALSE(audio.IsPlaying(shot));
  audio.Stop(loop);
  EXPECT_FALSE(audio.IsPlaying(loop));
  EXPECT_EQ(audio.Played(), (std::vector<std::string>{"audio/crowd_cheer_1.wav", "audio/whistle_short.wav"}));
  // The last volume can still be read after the sound has been stopped.
  EXPECT_FLOAT_EQ(audio.VolumeOf(loop), 0.25f);
  // The four are two plays, the volume change and the stop, in that order; Finish and the
  // IsPlaying queries are not recorded, so index 2 is the volume.
  ASSERT_EQ(audio.Calls().size(), 4u);
  EXPECT_EQ(audio.Calls()[2].kind, RecordingAudio::Call::Kind::Volume);
}

}  // namespace
}  // namespace render
