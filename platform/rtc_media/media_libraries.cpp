/*
 * Loads libvpx and libopus at run time into tables of function pointers, so the program can run
 * without them. Vpx() and Opus() give the table, or null when the library could not be opened, and
 * callers must test for that.
 */
#include "platform/rtc_media/media_libraries.h"

#include <mutex>

#include "platform/lazy_library/lazy_library.h"
#include "platform/log/log.h"

namespace rtcmedia {
namespace {

void FillVpx(lazylib::Opener& o, VpxLibrary& v) {
  // The compiler cannot check a name against its field, so a mismatched pair would call the wrong
  // function.
  o.Find("vpx_codec_vp8_cx", v.vp8_cx);
  o.Find("vpx_codec_vp8_dx", v.vp8_dx);
  o.Find("vpx_codec_enc_config_default", v.enc_config_default);
  // The _ver names are the real exported functions; vpx_codec_enc_init and vpx_codec_dec_init are
  // header macros, which a symbol lookup cannot find.
  o.Find("vpx_codec_enc_init_ver", v.enc_init_ver);
  o.Find("vpx_codec_dec_init_ver", v.dec_init_ver);
  o.Find("vpx_codec_control_", v.control);
  o.Find("vpx_codec_encode", v.encode);
  o.Find("vpx_codec_get_cx_data", v.get_cx_data);
  o.Find("vpx_codec_peek_stream_info", v.peek_stream_info);
  o.Find("vpx_codec_decode", v.decode);
  o.Find("vpx_codec_get_frame", v.get_frame);
  o.Find("vpx_codec_destroy", v.destroy);
  o.Find("vpx_img_alloc", v.img_alloc);
  o.Find("vpx_img_free", v.img_free);
}

void FillOpus(lazylib::Opener& o, OpusLibrary& l) {
  o.Find("opus_encoder_create", l.encoder_create);
  o.Find("opus_encoder_ctl", l.encoder_ctl);
  o.Find("opus_encode", l.encode);
  o.Find("opus_encoder_destroy", l.encoder_destroy);
  o.Find("opus_decoder_create", l.decoder_create);
  o.Find("opus_decode", l.decode);
  o.Find("opus_decoder_destroy", l.decoder_destroy);
}

// The library's table; a missing one is logged once, calls going on without it.
template <class Table, class Fill>
const Table* Opened(const char* soname, const char* what, Fill fill, std::string* error) {
  // One flag for each Table and Fill pair, so each library gets its own single warning.
  static std::once_flag logged;
  std::string why;
  const Table* table = lazylib::OpenOnce<Table>(soname, what, fill, &why);
  if (!table) {
    std::call_once(logged, [&] { dflog::Warning("calls go on without a codec: " + why); });
    // Set on each failed call, though the warning comes once; left untouched on success.
    if (error) *error = why;
  }
  return table;
}

}  // namespace

// The sonames are the ABI the headers (and their version checks) were built against.
const VpxLibrary* Vpx(std::string* error) {
  return Opened<VpxLibrary>("libvpx.so.7", "the video codec library libvpx", FillVpx, error);
}

const OpusLibrary* Opus(std::string* error) {
  return Opened<OpusLibrary>("libopus.so.0", "the voice codec library libopus", FillOpus, error);
}

}  // namespace rtcmedia
