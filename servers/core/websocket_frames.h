#pragma once
// WebSocket framing on the server's side of an open connection: the frames a
// client sends are read out of the bytes the socket brought, as many as are
// whole, and the server's own frames are written straight into one buffer, so
// that a connection's messages cost one read and one write between them
// however many there are.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace server::ws {

enum class Opcode : std::uint8_t { Continuation = 0, Text = 1, Binary = 2, Close = 8, Ping = 9, Pong = 10 };

// Close codes the server sends.
constexpr std::uint16_t kNormal = 1000, kGoingAway = 1001, kProtocolError = 1002, kInvalidData = 1007,
                        kPolicy = 1008, kTooBig = 1009, kInternalError = 1011;

// What the next whole frame (or the last frame of a fragmented message) meant.
struct Event {
  enum class Kind { None, Message, Ping, Pong, Close, Error } kind = Kind::None;
  bool binary = false;
  // A message, or a ping's or pong's payload; good until the next call of Next().
  std::string_view data;
  std::uint16_t code = 0;  // a close's code (kNormal when it named none), or the code an error closes with
  std::string reason;      // a close's reason, or what was wrong
};

// Reads the frames of one client connection. Client frames must be masked, carry
// no extension bits, and a message (whole or fragmented) is at most `maxMessage` bytes.
class FrameReader {
 public:
  explicit FrameReader(std::size_t maxMessage) : max_(maxMessage) {}

  // Takes the frame at the front of `bytes` if it is all there: returns how many
  // bytes it used (0: wait for more) and unmasks its payload in place. A fragment
  // that does not end its message uses its bytes and gives Kind::None. After an
  // Error the connection must be closed with `event.code`.
  std::size_t Next(std::span<std::uint8_t> bytes, Event& event);

  // The most bytes one frame can take: a read buffer this large always holds a whole frame.
  std::size_t LargestFrame() const { return max_ + 14; }

 private:
  std::size_t max_;
  bool inMessage_ = false;  // fragments of a message are being gathered
  bool binary_ = false;
  std::string gathered_;
};

// A frame as the server sends it (never masked) appended to `out`.
void AppendFrame(std::vector<std::uint8_t>& out, Opcode op, std::span<const std::uint8_t> payload);
// A close frame with its code and as much of `reason` as fits.
void AppendClose(std::vector<std::uint8_t>& out, std::uint16_t code, std::string_view reason);

}  // namespace server::ws
