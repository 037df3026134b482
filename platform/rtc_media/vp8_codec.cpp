/*
 * Turns RGBA frames into VP8 packets and back through the function table Vpx() returns. Encoding
 * converts a frame to I420 in one image that is reused, hands it to the codec and gathers the
 * packets that come out; decoding checks the size, decodes and converts back. Both codec objects
 * note in their Impl how far construction got, and the later calls and the destructors go by that.
 * A generated picture of colour bars can stand in for a camera.
 */
#include "platform/rtc_media/vp8_codec.h"

#include <algorithm>

#include "platform/rtc_media/media_libraries.h"

namespace rtcmedia {

namespace {

// The integer conversions can go slightly past either end of a byte, and a plain cast would wrap
// bright to dark.
uint8_t Clamp(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// Studio-range BT.601, in integers.
void ToI420(const RgbaFrame& f, vpx_image_t& img) {
  // White (255, 255, 255) gives luma (56100 + 128 >> 8) + 16 = 235, and black gives 16.
  for (int y = 0; y < f.Height; ++y)
    for (int x = 0; x < f.Width; ++x) {
      const uint8_t* p = &f.Pixels[(static_cast<size_t>(y) * f.Width + x) * 4];
      const int r = p[0], g = p[1], b = p[2];
      img.planes[0][y * img.stride[0] + x] = Clamp(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16);
      // Colour is stored once per 2x2 block and taken from its top left pixel, not averaged.
      if ((x & 1) || (y & 1)) continue;
      img.planes[1][(y / 2) * img.stride[1] + x / 2] = Clamp(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128);
      img.planes[2][(y / 2) * img.stride[2] + x / 2] = Clamp(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
    }
}

RgbaFrame FromI420(const vpx_image_t& img) {
  RgbaFrame f;
  f.Width = static_cast<int>(img.d_w);
  f.Height = static_cast<int>(img.d_h);
  // The buffer follows the picture's visible size, while the planes are read by stride, as their
  // rows may be padded.
  f.Pixels.resize(static_cast<size_t>(f.Width) * f.Height * 4);
  for (int y = 0; y < f.Height; ++y)
    for (int x = 0; x < f.Width; ++x) {
      // Undoes the offsets of ToI420: luma 235 with neutral colour gives c = 219, and (298 * 219 +
      // 128) >> 8 = 255, white again.
      const int c = img.planes[0][y * img.stride[0] + x] - 16;
      const int d = img.planes[1][(y / 2) * img.stride[1] + x / 2] - 128;
      const int e = img.planes[2][(y / 2) * img.stride[2] + x / 2] - 128;
      uint8_t* p = &f.Pixels[(static_cast<size_t>(y) * f.Width + x) * 4];
      p[0] = Clamp((298 * c + 409 * e + 128) >> 8);
      p[1] = Clamp((298 * c - 100 * d - 208 * e + 128) >> 8);
      p[2] = Clamp((298 * c + 516 * d + 128) >> 8);
      p[3] = 255;
    }
  return f;
}

}  // namespace

// Two flags, because construction can stop after the codec is open but before the image exists;
// the destructor releases just what was made.
struct Vp8Encoder::Impl {
  vpx_codec_ctx_t codec{};
  vpx_image_t image{};
  bool open = false, imageMade = false;
};

// Odd sizes are rounded down to even ones, 177 to 176, and Encode takes only the rounded size, so
// callers should size frames by Width() and Height(). Any early return leaves Ok() false.
Vp8Encoder::Vp8Encoder(int width, int height, int fps) : impl_(std::make_unique<Impl>()), width_(width & ~1), height_(height & ~1) {
  const VpxLibrary* vpx = Vpx();
  if (!vpx || width_ < 16 || height_ < 16 || width_ > 1920 || height_ > 1920) return;
  vpx_codec_enc_cfg_t cfg;
  if (vpx->enc_config_default(vpx->vp8_cx(), &cfg, 0) != VPX_CODEC_OK) return;
  cfg.g_w = static_cast<unsigned>(width_);
  cfg.g_h = static_cast<unsigned>(height_);
  // One tick is one frame, which is why Encode passes a duration of 1 and raises pts_ by one.
  cfg.g_timebase = {1, std::clamp(fps, 1, 60)};
  cfg.rc_target_bitrate = 300;  // kbit/s
  cfg.rc_end_usage = VPX_CBR;
  // With no lag the packet for a frame comes out of the same Encode call.
  cfg.g_lag_in_frames = 0;
  cfg.g_error_resilient = VPX_ERROR_RESILIENT_DEFAULT;
  cfg.kf_mode = VPX_KF_AUTO;
  // At 15 fps this is 30 frames, two seconds.
  cfg.kf_max_dist = static_cast<unsigned>(2 * std::clamp(fps, 1, 60));
  cfg.g_threads = 1;
  if (vpx->enc_init_ver(&impl_->codec, vpx->vp8_cx(), &cfg, 0, VPX_ENCODER_ABI_VERSION) != VPX_CODEC_OK) return;
  impl_->open = true;
  // Favours speed over quality; a control needs an opened codec, so it comes after the init.
  vpx->control(&impl_->codec, VP8E_SET_CPUUSED, 12);
  if (!vpx->img_alloc(&impl_->image, VPX_IMG_FMT_I420, static_cast<unsigned>(width_), static_cast<unsigned>(height_), 16)) return;
  impl_->imageMade = true;
  ok_ = true;
}

Vp8Encoder::~Vp8Encoder() {
  if (impl_->imageMade) Vpx()->img_free(&impl_->image);
  if (impl_->open) Vpx()->destroy(&impl_->codec);
}

std::vector<uint8_t> Vp8Encoder::Encode(const RgbaFrame& frame) {
  if (!ok_ || frame.Width != width_ || frame.Height != height_ || frame.Pixels.size() != static_cast<size_t>(width_) * height_ * 4) return {};
  ToI420(frame, impl_->image);
  const VpxLibrary& vpx = *Vpx();  // there, or the encoder would not be ok
  // pts_ moves on even when encoding fails, since libvpx wants timestamps that rise; a frame
  // refused above uses none.
  if (vpx.encode(&impl_->codec, &impl_->image, pts_++, 1, 0, VPX_DL_REALTIME) != VPX_CODEC_OK) return {};
  std::vector<uint8_t> out;
  vpx_codec_iter_t it = nullptr;
  // The codec may also hand out packets that are not picture data, and those are skipped.
  while (const vpx_codec_cx_pkt_t* pkt = vpx.get_cx_data(&impl_->codec, &it))
    if (pkt->kind == VPX_CODEC_CX_FRAME_PKT) {
      const auto* b = static_cast<const uint8_t*>(pkt->data.frame.buf);
      out.insert(out.end(), b, b + pkt->data.frame.sz);
    }
  return out;
}

struct Vp8Decoder::Impl {
  vpx_codec_ctx_t codec{};
  bool open = false;
};

Vp8Decoder::Vp8Decoder() : impl_(std::make_unique<Impl>()) {
  const VpxLibrary* vpx = Vpx();
  impl_->open = vpx && vpx->dec_init_ver(&impl_->codec, vpx->vp8_dx(), nullptr, 0, VPX_DECODER_ABI_VERSION) == VPX_CODEC_OK;
}

Vp8Decoder::~Vp8Decoder() {
  if (impl_->open) Vpx()->destroy(&impl_->codec);
}

std::optional<RgbaFrame> Vp8Decoder::Decode(std::span<const uint8_t> packet, int64_t maxPixels) {
  if (!impl_->open || packet.empty()) return std::nullopt;
  const VpxLibrary& vpx = *Vpx();
  // The size a key frame declares is read before the decoder allocates for it.
  vpx_codec_stream_info_t info{};
  // libvpx reads this size field to know the struct, so it is set before the peek.
  info.sz = sizeof(info);
  if (vpx.peek_stream_info(vpx.vp8_dx(), packet.data(), static_cast<unsigned>(packet.size()), &info) == VPX_CODEC_OK &&
      info.is_kf && static_cast<int64_t>(info.w) * info.h > maxPixels)
    return std::nullopt;
  // Packets other than key frames declare no size and come here unchecked; they rely on the
  // earlier key frame, so packets must arrive in order.
  if (vpx.decode(&impl_->codec, packet.data(), static_cast<unsigned>(packet.size()), nullptr, 0) != VPX_CODEC_OK) return std::nullopt;
  vpx_codec_iter_t it = nullptr;
  std::optional<RgbaFrame> out;
  // If several pictures come out, the last one that fits is returned; the size is tested again on
  // the decoded picture itself.
  while (const vpx_image_t* img = vpx.get_frame(&impl_->codec, &it))
    if (img->fmt == VPX_IMG_FMT_I420 && static_cast<int64_t>(img->d_w) * img->d_h <= maxPixels) out = FromI420(*img);
  return out;
}

RgbaFrame TestPattern(int width, int height, int64_t frame) {
  RgbaFrame f;
  f.Width = width;
  f.Height = height;
  f.Pixels.resize(static_cast<size_t>(width) * height * 4);
  const int square = std::max(4, height / 8);
  // The square moves 4 pixels a frame and wraps before the right edge: at 320x240 it is 30 wide,
  // so frame 10 puts it at 40 and frame 73 at 292 % 290 = 2.
  const int at = width > square ? static_cast<int>(frame * 4 % (width - square)) : 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &f.Pixels[(static_cast<size_t>(y) * width + x) * 4];
      const bool mark = y >= height - square && x >= at && x < at + square;
      // At width 320 each bar is 40 pixels: x = 39 is bar 0 and x = 40 is bar 1.
      const uint8_t* c = kBarColours[mark ? 0 : std::min(7, x * 8 / std::max(1, width))];
      p[0] = mark ? 128 : c[0];
      p[1] = mark ? 128 : c[1];
      p[2] = mark ? 128 : c[2];
      p[3] = 255;
    }
  return f;
}

}  // namespace rtcmedia
