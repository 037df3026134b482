#pragma once
// A WAV file turned into the mixer's frames (interleaved 16-bit stereo) at the output's
// rate, whatever its own rate, sample format and channel count.

#include <memory>
#include <string>

#include "platform/render/sound_mixer.h"

namespace render {

// Null with `error` set when the file is no WAV SDL can read or convert.
std::shared_ptr<const SoundClip> LoadWavClip(const std::string& path, int rate, std::string* error = nullptr);

}  // namespace render
