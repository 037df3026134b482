#pragma once
// libvpx and libopus opened the first time a call needs a codec instead of linked: a
// player who never calls does not load them at the game's start.

// No typed control helpers: each would call the library's own vpx_codec_control_.
#define VPX_DISABLE_CTRL_TYPECHECKS 1

#include <opus/opus.h>
#include <vpx/vp8cx.h>
#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>
#include <vpx/vpx_encoder.h>

#include <string>

namespace rtcmedia {

struct VpxLibrary {
  decltype(&vpx_codec_vp8_cx) vp8_cx = nullptr;
  decltype(&vpx_codec_vp8_dx) vp8_dx = nullptr;
  decltype(&vpx_codec_enc_config_default) enc_config_default = nullptr;
  decltype(&vpx_codec_enc_init_ver) enc_init_ver = nullptr;
  decltype(&vpx_codec_dec_init_ver) dec_init_ver = nullptr;
  decltype(&vpx_codec_control_) control = nullptr;
  decltype(&vpx_codec_encode) encode = nullptr;
  decltype(&vpx_codec_get_cx_data) get_cx_data = nullptr;
  decltype(&vpx_codec_peek_stream_info) peek_stream_info = nullptr;
  decltype(&vpx_codec_decode) decode = nullptr;
  decltype(&vpx_codec_get_frame) get_frame = nullptr;
  decltype(&vpx_codec_destroy) destroy = nullptr;
  decltype(&vpx_img_alloc) img_alloc = nullptr;
  decltype(&vpx_img_free) img_free = nullptr;
};

struct OpusLibrary {
  decltype(&opus_encoder_create) encoder_create = nullptr;
  decltype(&opus_encoder_ctl) encoder_ctl = nullptr;
  decltype(&opus_encode) encode = nullptr;
  decltype(&opus_encoder_destroy) encoder_destroy = nullptr;
  decltype(&opus_decoder_create) decoder_create = nullptr;
  decltype(&opus_decode) decode = nullptr;
  decltype(&opus_decoder_destroy) decoder_destroy = nullptr;
};

// Each library, opened once (safe from any thread); null, with the reason logged once
// and put in `error`, when it is not installed or lacks a function we call.
const VpxLibrary* Vpx(std::string* error = nullptr);
const OpusLibrary* Opus(std::string* error = nullptr);

}  // namespace rtcmedia
