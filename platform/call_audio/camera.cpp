/*
 * Finds V4L2 cameras, streams YUYV pictures from one and converts them to RGBA. V4l2Cameras wraps
 * the system calls in two functions, and ChooseCameras builds the device list and the opener on
 * top of them, so the choice can run against a made-up machine. An opened camera must get through
 * Start before Read yields anything; after that each Read takes one filled buffer from the driver,
 * converts it and gives the buffer back.
 */
#include "platform/call_audio/camera.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "platform/log/log.h"

namespace callaudio {

namespace {

// A signal can interrupt an ioctl before it is done; that is no failure, so the call is repeated.
// Other errors go to the caller with errno intact.
int Ioctl(int fd, unsigned long request, void* arg) {
  int r;
  do r = ioctl(fd, request, arg);
  while (r == -1 && errno == EINTR);
  return r;
}

bool Captures(int fd) {
  v4l2_capability cap{};
  if (Ioctl(fd, VIDIOC_QUERYCAP, &cap) != 0) return false;
  // `capabilities` covers the whole device, `device_caps` just this node. One webcam may have a
  // second node for metadata, which the wider set would wrongly pass as a capture node.
  const uint32_t caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
  return (caps & V4L2_CAP_VIDEO_CAPTURE) && (caps & V4L2_CAP_STREAMING);
}

// One capture device streaming YUYV through mapped buffers, at the size the driver
// settled on nearest the asked one.
class V4l2Camera : public rtc::VideoSource {
 public:
  explicit V4l2Camera(int fd) : fd_(fd) {}
  // Also cleans up after a Start that stopped halfway: streaming_ is then still false, and
  // buffers_ holds just the mappings that were made. Streaming stops before the buffers are
  // unmapped, and the descriptor, owned since construction, is closed last.
  ~V4l2Camera() override {
    if (streaming_) {
      v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
      Ioctl(fd_, VIDIOC_STREAMOFF, &type);
    }
    for (const Mapped& m : buffers_) munmap(m.start, m.length);
    close(fd_);
  }
  V4l2Camera(const V4l2Camera&) = delete;
  V4l2Camera& operator=(const V4l2Camera&) = delete;

  bool Read(const rtc::MediaConfig&, rtc::Frame& out) override {
    if (!streaming_) return false;
    v4l2_buffer b{};
    b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    b.memory = V4L2_MEMORY_MMAP;
    if (Ioctl(fd_, VIDIOC_DQBUF, &b) != 0) return false;  // none ready (EAGAIN) or a lost frame
    bool made = false;
    if (b.index < buffers_.size()) {
      const auto* start = static_cast<const uint8_t*>(buffers_[b.index].start);
      // The driver's byte count is held to the mapped length, so the conversion cannot read past
      // the buffer. A picture shorter than the agreed size makes YuyvToRgba return false.
      const size_t used = std::min<size_t>(b.bytesused, buffers_[b.index].length);
      made = YuyvToRgba({start, used}, width_, height_, out.Pixels);
      out.Width = width_, out.Height = height_, out.Rotation = 0, out.Format = rtc::PixelFormat::Rgba;
    }
    // The buffer goes back even when no picture was made; otherwise each bad frame would cost the
    // driver one buffer until none were left to fill.
    Ioctl(fd_, VIDIOC_QBUF, &b);
    return made;
  }

  bool Start(int width, int height) {
    v4l2_format f{};
    f.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    f.fmt.pix.width = static_cast<uint32_t>(width);
    f.fmt.pix.height = static_cast<uint32_t>(height);
    f.fmt.pix.pixelformat = V4L2_PIX_FMT_YUYV;
    f.fmt.pix.field = V4L2_FIELD_NONE;
    // The driver may change the request and still report success, so the pixel format is checked
    // and the size is read back below.
    if (Ioctl(fd_, VIDIOC_S_FMT, &f) != 0 || f.fmt.pix.pixelformat != V4L2_PIX_FMT_YUYV) {
      dflog::Info("call: the camera gives no YUYV pictures, the test pattern instead");
      return false;
    }
    width_ = static_cast<int>(f.fmt.pix.width) & ~1;
    height_ = static_cast<int>(f.fmt.pix.height) & ~1;
    // YuyvToRgba reads the picture as one unbroken run, so lines with padding are turned down: a
    // width of 320 must come with exactly 640 bytes per line.
    if (width_ <= 0 || height_ <= 0 || f.fmt.pix.bytesperline != f.fmt.pix.width * 2) return false;
    v4l2_requestbuffers req{};
    req.count = 4;
    req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    req.memory = V4L2_MEMORY_MMAP;
    // The driver may grant a different count than asked. With a single buffer it would have
    // nothing to fill while Read holds that one.
    if (Ioctl(fd_, VIDIOC_REQBUFS, &req) != 0 || req.count < 2) return false;
    for (uint32_t i = 0; i < req.count; ++i) {
      v4l2_buffer b{};
      b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
      b.memory = V4L2_MEMORY_MMAP;
      b.index = i;
      if (Ioctl(fd_, VIDIOC_QUERYBUF, &b) != 0) return false;
      void* start = mmap(nullptr, b.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, b.m.offset);
      if (start == MAP_FAILED) return false;
      buffers_.push_back({start, b.length});
      // Each buffer is queued before streaming starts, so the driver has somewhere to put the
      // first pictures.
      if (Ioctl(fd_, VIDIOC_QBUF, &b) != 0) return false;
    }
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (Ioctl(fd_, VIDIOC_STREAMON, &type) != 0) return false;
    streaming_ = true;
    return true;
  }


 private:
  struct Mapped {
    void* start = nullptr;
    size_t length = 0;
  };
  int fd_;
  bool streaming_ = false;
  int width_ = 0, height_ = 0;
  std::vector<Mapped> buffers_;
};

uint8_t Clamp(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

}  // namespace

bool YuyvToRgba(std::span<const uint8_t> yuyv, int width, int height, std::vector<uint8_t>& rgba) {
  // Extra bytes are accepted, missing ones are not; on false, `rgba` is left as it was. A 320x240
  // picture needs 153600 bytes and gives 307200.
  if (width <= 0 || height <= 0 || width % 2 != 0 || yuyv.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 2)
    return false;
  rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  uint8_t* o = rgba.data();
  const size_t pairs = static_cast<size_t>(width) * static_cast<size_t>(height) / 2;
  for (size_t i = 0; i < pairs; ++i) {
    // Four bytes, Y0 U Y1 V, make two pixels that share one colour pair, which is why the width
    // must be even.
    const uint8_t* p = &yuyv[i * 4];
    // BT.601 studio range, in integers (x256).
    const int d = p[1] - 128, e = p[3] - 128;
    for (const int y : {p[0], p[2]}) {
      // For Y 81, U 90, V 240: c = 19370, d = -38, e = 112. Red is 65306 >> 8 = 255, green 2 >> 8
      // = 0, blue -110 >> 8 = -1, clamped to 0. The 128 added to each sum rounds to the nearest
      // value.
      const int c = 298 * (y - 16);
      *o++ = Clamp((c + 409 * e + 128) >> 8);
      *o++ = Clamp((c - 100 * d - 208 * e + 128) >> 8);
      *o++ = Clamp((c + 516 * d + 128) >> 8);
      *o++ = 255;
    }
  }
  return true;
}

CameraSystem V4l2Cameras() {
  CameraSystem s;
  s.devices = [] {
    std::vector<std::string> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev", error)) {
      const std::string name = entry.path().filename().string();
      if (!name.starts_with("video")) continue;
      const int fd = open(entry.path().c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0) continue;
      if (Captures(fd)) found.push_back(entry.path().string());
      close(fd);
    }
    // Directory order is unspecified, and ChooseCameras takes the first entry as the default. The
    // order is by text, so /dev/video10 comes before /dev/video2.
    std::sort(found.begin(), found.end());
    return found;
  };
  s.open = [](const std::string& device) -> std::unique_ptr<rtc::VideoSource> {
    const int fd = open(device.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    if (!Captures(fd)) {
      close(fd);
      return nullptr;
    }
    // The camera owns the descriptor from here on, so a failed Start closes it through the
    // destructor.
    auto camera = std::make_unique<V4l2Camera>(fd);
    // The size a call asks by default; a camera that will not stream is no camera.
    if (!camera->Start(320, 240)) return nullptr;
    return camera;
  };
  return s;
}

CameraChoice ChooseCameras(const CameraSystem& system) {
  CameraChoice c;
  if (system.devices) c.devices = system.devices();
  // Copied before the pattern is added, so the opener's list holds real cameras only and asking
  // for the pattern finds nothing, which gives null. The list is a snapshot: a camera plugged in
  // later is not found until ChooseCameras runs again.
  std::vector<std::string> cameras = c.devices;
  c.devices.push_back(kTestPatternDevice);
  c.video = [cameras, open = system.open](const std::string& device) -> std::unique_ptr<rtc::VideoSource> {
    // The default (no name) is the first camera there is.
    const std::string wanted = device.empty() && !cameras.empty() ? cameras.front() : device;
    if (!open || std::find(cameras.begin(), cameras.end(), wanted) == cameras.end()) return nullptr;
    std::unique_ptr<rtc::VideoSource> source = open(wanted);
    if (!source) dflog::Info("call: the camera " + wanted + " does not open, the test pattern instead");
    return source;
  };
  return c;
}

}  // namespace callaudio
