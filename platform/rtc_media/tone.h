#pragma once
// A generated tone for a call without a microphone: a sine of a known frequency,
// in 20 ms frames of mono 48 kHz, continuous across frames.

#include <cstdint>
#include <span>

namespace rtcmedia {

class ToneGenerator {
 public:
  explicit ToneGenerator(double hertz, int16_t amplitude = 8000) : hertz_(hertz), amplitude_(amplitude) {}
  void Fill(std::span<int16_t> frame);

 private:
  double hertz_;
  int16_t amplitude_;
  int64_t sample_ = 0;
};

// The strength of one frequency in mono 48 kHz samples (a Goertzel filter),
// normalised so a full-scale sine of that frequency gives about 1.
double ToneStrength(std::span<const int16_t> samples, double hertz);

}  // namespace rtcmedia
