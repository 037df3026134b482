#pragma once
// The camera of a call: a V4L2 capture device where the machine has one (/dev/video*),
// else the call's colour bars. Each camera listed is a device a call can pick; the
// bars are the last choice and what a camera that will not open falls back to.

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/rtc/call.h"

namespace callaudio {

inline constexpr char kTestPatternDevice[] = "Test pattern";

// What the choice sees of the machine: its capture devices and a way to open one.
struct CameraSystem {
  std::function<std::vector<std::string>()> devices;
  // Null when the device cannot be opened or does not capture.
  std::function<std::unique_ptr<rtc::VideoSource>(const std::string& device)> open;
};

// The machine's V4L2 capture devices (paths under /dev), opened for streaming.
CameraSystem V4l2Cameras();

// The cameras `system` lists, then the test pattern; `Video` gives null (the bars) for
// the pattern, a device not listed or one that fails to open.
struct CameraChoice {
  std::vector<std::string> devices;
  std::function<std::unique_ptr<rtc::VideoSource>(const std::string& device)> video;
};
CameraChoice ChooseCameras(const CameraSystem& system);

// Packed YUYV 4:2:2 (what webcams give) to RGBA; false when the sizes do not agree.
bool YuyvToRgba(std::span<const uint8_t> yuyv, int width, int height, std::vector<uint8_t>& rgba);

}  // namespace callaudio
