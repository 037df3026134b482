#pragma once
// One frame of a shared screen as it travels through a call: a header (a mark, the
// width and height, the picture's length) and the picture as a JPEG. What a peer sends
// is checked whole before anything is decoded: a length no share has, another mark, a
// size past what a share is, a picture of another size than its header says or one
// that does not decode is refused with the reason, and nothing of it is shown.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/render/frame_capture.h"
#include "platform/rtc_protocol/signal_messages.h"

namespace screenshare {

inline constexpr int kMaxSide = 640;
inline constexpr size_t kHeaderBytes = 12;
// A frame is one payload of the relay.
inline constexpr size_t kMaxBytes = 60 * 1024;
static_assert(kMaxBytes <= rtc::proto::kMaxBytes);

// Empty, with `error` set, when the frame cannot be encoded (or is larger than a share).
std::vector<uint8_t> Encode(const render::CapturedFrame& frame, int quality, std::string* error = nullptr);
// Empty when the header of `bytes` is a share's and their length its picture's (the cheap
// part of the checks: nothing is decoded), else why they are refused.
std::string CheckHeader(std::span<const uint8_t> bytes);
// Empty when `bytes` are a whole frame (then in `out`), else why they are refused.
std::string Decode(std::span<const uint8_t> bytes, render::CapturedFrame& out);

}  // namespace screenshare
