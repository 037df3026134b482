/*
 * Tests the WAV loader on real files. A small writer lays the WAV bytes out by hand, the fixture
 * gives the process a temporary folder that is removed after each test, and the tests compare
 * loaded samples, lengths and errors with values worked out beforehand.
 */
#include "platform/render/wav_clip.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A PCM WAV file of `bits` 8 or 16, with `samples` (interleaved when stereo).
std::string WriteWav(const fs::path& path, int rate, int channels, int bits, const std::vector<int>& samples) {
  std::vector<uint8_t> data;
  for (int s : samples) {
    // An 8-bit WAV sample is one unsigned byte; a 16-bit one is signed and goes low byte first, so
    // -1000 (0xFC18) is written as 18, then FC.
    if (bits == 8) {
      data.push_back(static_cast<uint8_t>(s));
    } else {
      data.push_back(static_cast<uint8_t>(s & 0xFF));
      data.push_back(static_cast<uint8_t>((s >> 8) & 0xFF));
    }
  }
  std::vector<uint8_t> file;
  auto text = [&](const char* t) { file.insert(file.end(), t, t + 4); };
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) file.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](uint32_t v) {
    for (int i = 0; i < 2; ++i) file.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  // Bytes in one frame over all channels: 16-bit stereo gives 2 * 16 / 8 = 4, which at 44100
  // frames a second makes a byte rate of 176400.
  const uint32_t blockAlign = static_cast<uint32_t>(channels * bits / 8);
  text("RIFF");
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for
  // the data chunk's header make 36, and the samples follow.
  u32(36 + static_cast<uint32_t>(data.size()));
  text("WAVE");
  text("fmt ");
  u32(16);
  u16(1);
  u16(static_cast<uint32_t>(channels));
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate) * blockAlign);
  u16(blockAlign);
  u16(static_cast<uint32_t>(bits));
  text("data");
  u32(static_cast<uint32_t>(data.size()));
  file.insert(file.end(), data.begin(), data.end());
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before a
  // caller can open the path.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                               static_cast<std::streamsize>(file.size()));
  return path.string();
}

class WavClip : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("wav_clip_test-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(WavClip, EveryFormIsTurnedIntoSixteenBitStereoAtTheOutputRate) {
  struct Case {
    const char* what;
    int channels, bits;
    std::vector<int> samples;
    render::SoundClip want;
    int within;  // a conversion may round by a step of the file's own samples
  };
  // Mono samples are expected twice, once for each side. Going from 8 to 16 bits takes off 128 and
  // multiplies by 256, so 255 becomes 127 * 256 = 32512 and 0 becomes -32768.
  const Case cases[] = {
      {"16-bit stereo as it is", 2, 16, {1000, -1000, 32767, -32768}, {1000, -1000, 32767, -32768}, 0},
      {"16-bit mono on both sides", 1, 16, {1200, -300}, {1200, 1200, -300, -300}, 1},
      {"8-bit mono, unsigned around 128", 1, 8, {128, 255, 0}, {0, 0, 127 * 256, 127 * 256, -32768, -32768}, 256},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = WriteWav(dir / "clip.wav", 44100, c.channels, c.bits, c.samples);
    std::string error;
    const auto clip = render::LoadWavClip(path, 44100, &error);
    ASSERT_NE(clip, nullptr) << error;
    ASSERT_EQ(clip->size(), c.want.size());
    for (size_t i = 0; i < c.want.size(); ++i) EXPECT_NEAR((*clip)[i], c.want[i], c.within) << "sample " << i;
  }
}

TEST_F(WavClip, AnotherRateIsResampledToTheOutputsLength) {
  // A tenth of a second of a steady level at 22,050 frames a second.
  const std::string path = WriteWav(dir / "slow.wav", 22050, 1, 16, std::vector<int>(2205, 8000));
  const auto clip = render::LoadWavClip(path, 44100);
  ASSERT_NE(clip, nullptr);
  const long frames = static_cast<long>(clip->size() / 2);
  // Doubling the rate should turn 2205 frames into 4410; the margin leaves room for what a
  // resampler adds or drops at the ends.
  EXPECT_NEAR(frames, 4410, 64);
  // Within the steady middle the level stays.
  for (long i = frames / 4; i < 3 * frames / 4; ++i) EXPECT_NEAR((*clip)[static_cast<size_t>(i) * 2], 8000, 80) << i;
}

TEST_F(WavClip, WhatIsNoWavIsRefusedWithAReason) {
  const fs::path text = dir / "text.wav";
  std::ofstream(text) << "not a sound at all";
  for (const fs::path& path : {dir / "missing.wav", text}) {
    std::string error;
    EXPECT_EQ(render::LoadWavClip(path.string(), 44100, &error), nullptr) << path;
    EXPECT_FALSE(error.empty()) << path;
  }
}

}  // namespace
