/*
 * Loads a whole WAV file through SDL, converts it in one pass when its form or rate differs, and
 * copies the result into a shared clip. SDL's own buffer is freed once the bytes are copied out,
 * so a later failure has nothing left to release.
 */
#include "platform/render/wav_clip.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace render {

std::shared_ptr<const SoundClip> LoadWavClip(const std::string& path, int rate, std::string* error) {
  auto fail = [&] {
    if (error) *error = SDL_GetError();
    return nullptr;
  };
  SDL_AudioSpec wav{};
  Uint8* data = nullptr;
  Uint32 bytes = 0;
  if (!SDL_LoadWAV(path.c_str(), &wav, &data, &bytes)) return fail();
  SDL_AudioCVT cvt{};
  if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_S16SYS, 2, rate) < 0) {
    SDL_FreeWAV(data);
    return fail();
  }
  // The conversion works in place and may need this many times the bytes it starts with.
  std::vector<Uint8> buffer(static_cast<size_t>(bytes) * static_cast<size_t>(std::max(cvt.len_mult, 1)));
  std::copy(data, data + bytes, buffer.begin());
  SDL_FreeWAV(data);
  size_t converted = bytes;
  if (cvt.needed) {
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(bytes);
    if (SDL_ConvertAudio(&cvt) != 0) return fail();
    converted = static_cast<size_t>(cvt.len_cvt);
  }
  // Sizes the clip in samples, not frames: 8 converted bytes make 4 samples, which are two stereo
  // frames.
  auto clip = std::make_shared<SoundClip>(converted / sizeof(int16_t));
  std::memcpy(clip->data(), buffer.data(), clip->size() * sizeof(int16_t));
  return clip;
}

}  // namespace render
