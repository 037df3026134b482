// The audio output on a device (SDL's dummy device, which takes frames as a sound card
// would): every sound of the game plays on a channel of its own until stopped.

#include "platform/render/audio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

TEST(DeviceAudio, EverySoundOfTheGamePlaysOnAChannelOfItsOwnUntilStopped) {
  const char* content = std::getenv("DF_CONTENT_DIR");
  // The sounds come from the directory this variable names; without it the test fails rather than
  // being skipped.
  ASSERT_NE(content, nullptr);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The driver name must be in the environment before this call, because SDL reads it when its
  // audio subsystem starts.
  std::unique_ptr<render::Audio> audio = render::CreateAudio(content);
  ASSERT_NE(audio, nullptr);
  ASSERT_FALSE(audio->Silent()) << "the dummy device opened";
  std::vector<std::string> clips;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(content) / "audio"))
    if (entry.path().extension() == ".wav") clips.push_back("audio/" + entry.path().filename().string());
  ASSERT_GE(clips.size(), 16u);
  std::vector<int> channels;
  for (size_t i = 0; i < 16; ++i) {
    // Looped, so that no clip runs out while the later ones start and each channel stays taken.
    const int channel = audio->Play(clips[i], 0.5f, true);
    ASSERT_GE(channel, 0) << clips[i];
    for (int other : channels) EXPECT_NE(channel, other) << clips[i];
    EXPECT_TRUE(audio->IsPlaying(channel)) << clips[i];
    channels.push_back(channel);
  }
  // With sixteen looping clips holding the channels, a further sound is turned down with -1
  // instead of cutting one off.
  EXPECT_EQ(audio->Play(clips[16], 1, false), -1) << "every channel plays";
  EXPECT_EQ(audio->Play("audio/no_such_sound.wav", 1, false), -1);
  audio->SetMasterVolume(0.25f);
  EXPECT_FLOAT_EQ(audio->MasterVolume(), 0.25f);
  audio->Stop(channels[3]);
  EXPECT_FALSE(audio->IsPlaying(channels[3]));
  // The other fifteen channels still loop, so the one just stopped is the only possible answer.
  EXPECT_EQ(audio->Play(clips[16], 1, true), channels[3]) << "the stopped channel is given again";
  audio->StopAll();
  for (int channel : channels) EXPECT_FALSE(audio->IsPlaying(channel));
  // The output is released while the subsystem it plays through is still up.
  audio.reset();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace
