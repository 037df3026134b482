/*
 * Makes a sine tone and measures how strong one frequency is in a run of samples, so that one can
 * check what became of the other.
 */
#include "platform/rtc_media/tone.h"

#include <cmath>
#include <numbers>

#include "platform/rtc_media/opus_codec.h"

namespace rtcmedia {

void ToneGenerator::Fill(std::span<int16_t> frame) {
  for (int16_t& s : frame) {
    // The count runs on between calls, so the phase does not jump where frames meet.
    const double t = static_cast<double>(sample_++) / kSampleRate;
    s = static_cast<int16_t>(std::lround(amplitude_ * std::sin(2 * std::numbers::pi * hertz_ * t)));
  }
}

double ToneStrength(std::span<const int16_t> samples, double hertz) {
  if (samples.empty()) return 0;
  const double w = 2 * std::numbers::pi * hertz / kSampleRate;
  const double coeff = 2 * std::cos(w);
  double s1 = 0, s2 = 0;
  for (int16_t x : samples) {
    const double s0 = x / 32768.0 + coeff * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  // Rounding can leave this slightly below zero, hence the max before the root.
  const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
  // A sine of amplitude A over N samples has magnitude A*N/2 here, so 2/N gives A back.
  return 2 * std::sqrt(std::max(0.0, power)) / static_cast<double>(samples.size());
}

}  // namespace rtcmedia
