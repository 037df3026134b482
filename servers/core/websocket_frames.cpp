/*
 * Reads client WebSocket frames out of a byte buffer and writes server frames into one.
 * FrameReader::Next checks a frame's header as far as it has arrived, waits until the frame is
 * whole, unmasks it in place and reports an event; only the fragments of an unfinished message are
 * carried from call to call. The caller drops the bytes used and calls again until it gets 0.
 * AppendFrame and AppendClose build on FrameHeader, and each frame they write is complete in
 * itself.
 */
#include "servers/core/websocket_frames.h"

#include "servers/core/http_message.h"

#include <algorithm>
#include <cstring>

namespace server::ws {

namespace {

// The event of a frame that ends the connection; what it used hardly matters then.
std::size_t Fail(Event& e, std::uint16_t code, const char* why, std::size_t used) {
  // Resetting first drops what Next had already filled in, such as the bad code of a close frame.
  e = {};
  e.kind = Event::Kind::Error;
  e.code = code;
  e.reason = why;
  return used;
}

// 1004 to 1006 are left out because they are reserved and may not appear in a frame; 3000 to 4999
// belong to libraries and applications.
bool ValidCloseCode(std::uint16_t c) {
  return (c >= 1000 && c <= 1003) || (c >= 1007 && c <= 1014) || (c >= 3000 && c <= 4999);
}

// The frame's header alone, for a payload of `size` bytes that follows it.
std::size_t FrameHeader(std::uint8_t (&out)[10], Opcode op, std::size_t size) {
  // The top bit marks a final frame, as the server never fragments. The mask bit of the second
  // byte stays clear in all three forms.
  out[0] = static_cast<std::uint8_t>(0x80 | static_cast<std::uint8_t>(op));
  if (size < 126) {
    out[1] = static_cast<std::uint8_t>(size);
    return 2;
  }
  // A payload of 300 bytes gives 126, 0x01, 0x2C after the first byte; 126 and 127 announce a
  // longer length field, high byte first.
  if (size < 65536) {
    out[1] = 126;
    out[2] = static_cast<std::uint8_t>(size >> 8);
    out[3] = static_cast<std::uint8_t>(size);
    return 4;
  }
  out[1] = 127;
  for (int i = 0; i < 8; ++i) out[2 + i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(size) >> (8 * (7 - i)));
  return 10;
}

}  // namespace

// Until the frame is whole, a return of 0 leaves the bytes and the gathered message untouched, so
// the next call can start over at the same front with more bytes behind it.
std::size_t FrameReader::Next(std::span<std::uint8_t> bytes, Event& event) {
  event = {};
  if (bytes.size() < 2) return 0;
  const std::uint8_t b0 = bytes[0], b1 = bytes[1];
  const bool fin = (b0 & 0x80) != 0;
  const auto op = static_cast<Opcode>(b0 & 0x0f);
  std::size_t at = 2;
  std::uint64_t length = b1 & 0x7f;
  if ((b0 & 0x70) != 0) return Fail(event, kProtocolError, "a frame with extension bits", bytes.size());
  if ((b1 & 0x80) == 0) return Fail(event, kProtocolError, "an unmasked client frame", bytes.size());
  const bool control = (b0 & 0x08) != 0;
  if (control) {
    if (op != Opcode::Close && op != Opcode::Ping && op != Opcode::Pong) return Fail(event, kProtocolError, "an unknown control frame", bytes.size());
    // Control frames may arrive between the fragments of a message, so they must be whole
    // themselves; they never touch gathered_.
    if (!fin || length > 125) return Fail(event, kProtocolError, "a fragmented or long control frame", bytes.size());
  } else if (op != Opcode::Continuation && op != Opcode::Text && op != Opcode::Binary) {
    return Fail(event, kProtocolError, "an unknown data frame", bytes.size());
  }
  if (length == 126) {
    if (bytes.size() < at + 2) return 0;
    length = static_cast<std::uint64_t>(bytes[at]) << 8 | bytes[at + 1];
    at += 2;
    // A length of 100 sent in the two-byte form is refused, because each length has just one
    // permitted form.
    if (length < 126) return Fail(event, kProtocolError, "a length not in its shortest form", bytes.size());
  } else if (length == 127) {
    if (bytes.size() < at + 8) return 0;
    length = 0;
    for (int i = 0; i < 8; ++i) length = length << 8 | bytes[at + static_cast<std::size_t>(i)];
    at += 8;
    if (length < 65536 || length >> 63) return Fail(event, kProtocolError, "a length not in its shortest form", bytes.size());
  }
  // Refused before its bytes are waited for: nobody makes the server hold more than a message.
  const std::size_t held = inMessage_ ? gathered_.size() : 0;
  // The subtraction cannot wrap below zero: with max_ 1000 and 900 bytes gathered, 100 more are
  // allowed and 101 are refused. It also bounds length before the sum below uses it.
  if (!control && length > max_ - std::min(max_, held)) return Fail(event, kTooBig, "a message over the size limit", bytes.size());
  // The 4 is the masking key, which stands between the length and the payload.
  if (bytes.size() < at + 4 + length) return 0;
  std::uint8_t mask[4];
  std::memcpy(mask, bytes.data() + at, 4);
  at += 4;
  std::uint8_t* payload = bytes.data() + at;
  // Unmasking is its own inverse, so a second pass over the same bytes would mask them again; the
  // caller must move past them once used is returned.
  for (std::size_t i = 0; i < length; ++i) payload[i] ^= mask[i & 3];
  const std::size_t used = at + static_cast<std::size_t>(length);
  const std::string_view data(reinterpret_cast<const char*>(payload), static_cast<std::size_t>(length));

  if (control) {
    if (op == Opcode::Ping || op == Opcode::Pong) {
      event.kind = op == Opcode::Ping ? Event::Kind::Ping : Event::Kind::Pong;
      event.data = data;
      return used;
    }
    // A close payload is empty or starts with a two-byte code, so one byte alone cannot be read.
    if (data.size() == 1) return Fail(event, kProtocolError, "a close frame of one byte", used);
    event.kind = Event::Kind::Close;
    event.code = kNormal;
    if (data.size() >= 2) {
      // The code comes high byte first: 0x03 0xE8 is 1000.
      event.code = static_cast<std::uint16_t>(static_cast<std::uint8_t>(data[0]) << 8 | static_cast<std::uint8_t>(data[1]));
      if (!ValidCloseCode(event.code)) return Fail(event, kProtocolError, "a close code not allowed on the wire", used);
      const std::string_view reason = data.substr(2);
      if (!IsValidUtf8(reason)) return Fail(event, kInvalidData, "a close reason that is not UTF-8", used);
      event.reason = std::string(reason);
    }
    return used;
  }

  if (op == Opcode::Continuation) {
    if (!inMessage_) return Fail(event, kProtocolError, "a continuation with no message begun", used);
    gathered_.append(data);
    if (!fin) return used;
    // gathered_ keeps its bytes, because event.data points into it; the next fragmented message
    // replaces them.
    inMessage_ = false;
    event.data = gathered_;
    event.binary = binary_;
  } else {
    if (inMessage_) return Fail(event, kProtocolError, "a new message inside a fragmented one", used);
    if (!fin) {
      inMessage_ = true;
      // Only the first fragment tells text from binary, so the kind is kept for the event of the
      // last one.
      binary_ = op == Opcode::Binary;
      gathered_.assign(data);
      return used;
    }
    event.data = data;
    event.binary = op == Opcode::Binary;
  }
  // Text is checked once it is complete, since a fragment may end in the middle of a character.
  if (!event.binary && !IsValidUtf8(event.data)) return Fail(event, kInvalidData, "a text message that is not UTF-8", used);
  event.kind = Event::Kind::Message;
  return used;
}

void AppendFrame(std::vector<std::uint8_t>& out, Opcode op, std::span<const std::uint8_t> payload) {
  std::uint8_t head[10];
  const std::size_t n = FrameHeader(head, op, payload.size());
  out.insert(out.end(), head, head + n);
  out.insert(out.end(), payload.begin(), payload.end());
}

void AppendClose(std::vector<std::uint8_t>& out, std::uint16_t code, std::string_view reason) {
  // A control frame carries at most 125 bytes: the code and 123 of the reason, cut at a character.
  std::size_t n = std::min<std::size_t>(reason.size(), 123);
  while (n > 0 && !IsValidUtf8(reason.substr(0, n))) --n;
  // The code goes out high byte first, as Next reads it, and with the shortened reason the payload
  // stays within 125 bytes.
  std::vector<std::uint8_t> payload{static_cast<std::uint8_t>(code >> 8), static_cast<std::uint8_t>(code)};
  payload.insert(payload.end(), reason.begin(), reason.begin() + static_cast<std::ptrdiff_t>(n));
  AppendFrame(out, Opcode::Close, payload);
}

}  // namespace server::ws
