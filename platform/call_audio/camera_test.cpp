/*
 * Checks the camera choice against made-up machines and the real one, and the colour conversion
 * against known values. Machine builds a CameraSystem from a map of names and widths, and
 * WidthFrom turns the source that comes back into a number, so one table can tell which camera was
 * picked or that none was.
 */
#include "platform/call_audio/camera.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// A camera that hands out one frame of a known size.
class StillCamera : public rtc::VideoSource {
 public:
  explicit StillCamera(int width) : width_(width) {}
  // Only the width tells one camera from another; the pixels are zeros, sized for two RGBA rows.
  bool Read(const rtc::MediaConfig&, rtc::Frame& out) override {
    out.Width = width_;
    out.Height = 2;
    out.Pixels.assign(static_cast<size_t>(width_) * 2 * 4, 0);
    return true;
  }

 private:
  int width_;
};

// A machine with the named devices; each opens as a camera of its own width, or not at all (0).
callaudio::CameraSystem Machine(std::map<std::string, int> devices) {
  callaudio::CameraSystem s;
  // The map iterates in name order, so the listed order does not depend on how a row is written.
  s.devices = [devices] {
    std::vector<std::string> names;
    for (const auto& [name, width] : devices) names.push_back(name);
    return names;
  };
  s.open = [devices](const std::string& device) -> std::unique_ptr<rtc::VideoSource> {
    const auto it = devices.find(device);
    // A width of 0 is still listed by `devices`, which makes it a camera that is present but fails
    // to open.
    if (it == devices.end() || it->second == 0) return nullptr;
    return std::make_unique<StillCamera>(it->second);
  };
  return s;
}

// Gives -1 for no source, 0 for a source whose Read fails, else the width, so a broken source is
// not mistaken for the bars.
int WidthFrom(const std::unique_ptr<rtc::VideoSource>& source) {
  if (!source) return -1;  // the call draws its colour bars
  rtc::Frame f;
  return source->Read({}, f) ? f.Width : 0;
}

TEST(CameraChoice, CamerasComeFirstAndTheBarsStandInForAnyThatIsMissingOrWillNotOpen) {
  const struct {
    const char* what;
    std::map<std::string, int> machine;
    std::vector<std::string> listed;
    std::string asked;
    int width;  // of the source given; -1: the bars
  } table[] = {
      {"no camera: the bars", {}, {"Test pattern"}, "", -1},
      {"no camera, one asked by name", {}, {"Test pattern"}, "/dev/video0", -1},
      {"the default is the first camera", {{"/dev/video0", 64}, {"/dev/video2", 32}}, {"/dev/video0", "/dev/video2", "Test pattern"}, "", 64},
      {"a camera by name", {{"/dev/video0", 64}, {"/dev/video2", 32}}, {"/dev/video0", "/dev/video2", "Test pattern"}, "/dev/video2", 32},
      {"the bars by name", {{"/dev/video0", 64}}, {"/dev/video0", "Test pattern"}, "Test pattern", -1},
      {"a camera that will not open", {{"/dev/video0", 0}}, {"/dev/video0", "Test pattern"}, "", -1},
      {"a device that is not listed", {{"/dev/video0", 64}}, {"/dev/video0", "Test pattern"}, "/etc/passwd", -1},
  };
  for (const auto& row : table) {
    const callaudio::CameraChoice choice = callaudio::ChooseCameras(Machine(row.machine));
    EXPECT_EQ(choice.devices, row.listed) << row.what;
    EXPECT_EQ(WidthFrom(choice.video(row.asked)), row.width) << row.what;
  }
}

TEST(CameraChoice, ThisMachinesDevicesAreCaptureDevicesWithTheBarsLast) {
  // Wherever this runs, whatever /dev holds: every device listed is a real capture device
  // and the bars come last.
  const callaudio::CameraChoice choice = callaudio::ChooseCameras(callaudio::V4l2Cameras());
  // Stops the test here if the list is empty, since back() below needs an element.
  ASSERT_FALSE(choice.devices.empty());
  EXPECT_EQ(choice.devices.back(), "Test pattern");
  // Stops short of the last entry, the pattern. On a machine without cameras the loop does not run
  // and the test still passes.
  for (size_t i = 0; i + 1 < choice.devices.size(); ++i) EXPECT_TRUE(choice.devices[i].starts_with("/dev/video"));
}

TEST(Yuyv, ConvertsStudioRangeColoursAndRefusesAShortPicture) {
  const struct {
    uint8_t y, u, v;
    uint8_t r, g, b;
  } table[] = {
      {16, 128, 128, 0, 0, 0},        // black
      {235, 128, 128, 255, 255, 255}, // white
      {81, 90, 240, 255, 0, 0},       // red
      {145, 54, 34, 0, 255, 0},       // green
      {41, 240, 110, 0, 0, 255},      // blue
  };
  for (const auto& row : table) {
    // One YUYV group with the same brightness twice, so both pixels must come out alike.
    const std::vector<uint8_t> two = {row.y, row.u, row.y, row.v};
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(callaudio::YuyvToRgba(two, 2, 1, rgba));
    ASSERT_EQ(rgba.size(), 8u);
    for (int px = 0; px < 2; ++px) {
      // Integer rounding leaves small errors: the green row gives a blue of 386 >> 8 = 1 rather
      // than 0.
      EXPECT_NEAR(rgba[px * 4 + 0], row.r, 3) << int(row.y);
      EXPECT_NEAR(rgba[px * 4 + 1], row.g, 3) << int(row.y);
      EXPECT_NEAR(rgba[px * 4 + 2], row.b, 3) << int(row.y);
      EXPECT_EQ(rgba[px * 4 + 3], 255);
    }
  }
  std::vector<uint8_t> rgba;
  EXPECT_FALSE(callaudio::YuyvToRgba(std::vector<uint8_t>(6, 128), 2, 2, rgba)) << "two rows need eight bytes";
  // Twelve bytes are just what 3x2 needs, so the odd width alone causes the refusal.
  EXPECT_FALSE(callaudio::YuyvToRgba(std::vector<uint8_t>(12, 128), 3, 2, rgba)) << "an odd width has no pairs";
}

}  // namespace
