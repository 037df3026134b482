#pragma once
// Whether a received picture is the colour-bar test pattern: the middle of each
// bar, half way down, in that bar's colour within what coding loses.

#include <cstdlib>

#include "platform/rtc_media/vp8_codec.h"

namespace callfakes {

inline bool ShowsTheBars(const rtcmedia::RgbaFrame& f) {
  if (f.Width < 16 || f.Pixels.size() != static_cast<size_t>(f.Width) * f.Height * 4) return false;
  for (int bar = 0; bar < 8; ++bar) {
    const int x = (2 * bar + 1) * f.Width / 16, y = f.Height / 2;
    const uint8_t* p = &f.Pixels[(static_cast<size_t>(y) * f.Width + x) * 4];
    for (int c = 0; c < 3; ++c)
      if (std::abs(p[c] - rtcmedia::kBarColours[bar][c]) > 40) return false;
  }
  return true;
}

}  // namespace callfakes
