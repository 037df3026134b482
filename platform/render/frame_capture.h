#pragma once
// The game's own last drawn frame, for what shares it (a call's screen sharing): the
// surface the game renders into, never the desktop around it. The view that draws
// installs the capture while it stands; tests install their own.

#include <cstdint>
#include <functional>
#include <vector>

namespace render {

struct CapturedFrame {
  int Width = 0, Height = 0;
  std::vector<uint8_t> Rgba;  // rows top to bottom
};

// `maxWidth` x `maxHeight` bounds the frame, scaled down with its shape kept.
using FrameCapture = std::function<bool(int maxWidth, int maxHeight, CapturedFrame& out)>;
void SetFrameCapture(FrameCapture capture);
// False when nothing draws, or the frame could not be read.
bool CaptureFrame(int maxWidth, int maxHeight, CapturedFrame& out);

// `rgba` (width x height) averaged down into `out`, whose size fits the bounds with the shape kept.
void ScaleDown(const uint8_t* rgba, int width, int height, int pitch, int maxWidth, int maxHeight, CapturedFrame& out);

}  // namespace render
