// The server's WebSocket framing: what a client's bytes come out as, however a
// socket cuts them, and which frames end the connection with which code.
#include "servers/core/http_message.h"
#include "servers/core/websocket_frames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using server::ws::Event;
using server::ws::FrameReader;
using server::ws::Opcode;

// A client's frame: masked, as a browser or our own client sends it.
std::vector<uint8_t> Client(uint8_t op, const std::string& payload, bool fin = true, uint8_t extraBits = 0) {
  // The first byte holds the final flag, the reserved bits and the opcode together: a whole binary
  // frame gives 0x80 | 2 = 0x82, and extraBits of 0x40 sets a reserved bit that the reader must
  // refuse.
  std::vector<uint8_t> out{static_cast<uint8_t>((fin ? 0x80 : 0) | extraBits | op)};
  const size_t n = payload.size();
  // The length goes out in its shortest form, high byte first: 125 sits in the second byte itself,
  // 300 becomes 126 followed by 0x01 0x2c, and 70000 becomes 127 followed by eight bytes. The 0x80
  // beside it is the mask flag.
  if (n < 126) {
    out.push_back(static_cast<uint8_t>(0x80 | n));
  } else if (n < 65536) {
    out.insert(out.end(), {0x80 | 126, static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)});
  } else {
    out.push_back(0x80 | 127);
    for (int i = 7; i >= 0; --i) out.push_back(static_cast<uint8_t>(static_cast<uint64_t>(n) >> (8 * i)));
  }
  // A fixed mask keeps the bytes the same on every run. Its use starts again at mask[0] with each
  // frame, so fragments are masked independently.
  const uint8_t mask[4] = {0x37, 0xfa, 0x21, 0x3d};
  out.insert(out.end(), mask, mask + 4);
  for (size_t i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(payload[i]) ^ mask[i & 3]);
  return out;
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// One reported event, with its data copied into a string so that it outlives the erasing and
// growing of the read buffer.
struct Seen {
  Event::Kind kind;
  std::string data;
  bool binary = false;
  uint16_t code = 0;
};

// Feeds `bytes` in reads of `chunk` bytes, as a socket might, and lists what came out.
std::vector<Seen> Read(FrameReader& reader, std::vector<uint8_t> bytes, size_t chunk) {
  std::vector<Seen> seen;
  std::vector<uint8_t> buffer;
  for (size_t fed = 0; fed < bytes.size();) {
    const size_t n = std::min(chunk, bytes.size() - fed);
    buffer.insert(buffer.end(), bytes.begin() + static_cast<std::ptrdiff_t>(fed), bytes.begin() + static_cast<std::ptrdiff_t>(fed + n));
    fed += n;
    size_t at = 0;
    // One read may complete several frames, so the reader is asked until it uses nothing, which
    // means that it needs more bytes.
    for (;;) {
      Event e;
      const size_t used = reader.Next({buffer.data() + at, buffer.size() - at}, e);
      if (used == 0) break;
      at += used;
      // Bytes can be used up without an event to list, as with a fragment that does not finish its
      // message.
      if (e.kind == Event::Kind::None) continue;
      seen.push_back({e.kind, std::string(e.data), e.binary, e.code});
      // Nothing is fed after an error, so an Error is the last entry of the list.
      if (e.kind == Event::Kind::Error) return seen;
    }
    // Only the used bytes go; the start of an unfinished frame stays at the front for the next
    // read to complete.
    buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(at));
  }
  return seen;
}

TEST(WebSocketFrames, EveryWholeFrameComesOutInOrderHoweverTheReadsCutThem) {
  const std::string big(70000, 'x'), mid(300, 'y');
  // Ten frames make eight events, because the three text fragments come out as one message, after
  // the pong that arrives between them.
  const auto bytes = Join({Client(2, std::string("\x01\x02", 2)), Client(1, "h\xc3\xa9llo"), Client(9, "are you there"),
                           Client(2, mid), Client(1, "frag", false), Client(10, ""), Client(0, "ment", false), Client(0, "ed"),
                           Client(2, big), Client(8, "\x03\xe8" "bye")});
  // Reads of one byte cut inside headers, masks and characters, while the last size delivers all
  // the frames in one buffer.
  for (size_t chunk : {size_t{1}, size_t{7}, size_t{4096}, bytes.size()}) {
    SCOPED_TRACE(chunk);
    FrameReader reader(128 * 1024);
    const auto seen = Read(reader, bytes, chunk);
    ASSERT_EQ(seen.size(), 8u);
    EXPECT_EQ(seen[0].data, std::string("\x01\x02", 2));
    EXPECT_TRUE(seen[0].binary);
    EXPECT_EQ(seen[1].data, "h\xc3\xa9llo");
    EXPECT_FALSE(seen[1].binary);
    EXPECT_EQ(seen[2].kind, Event::Kind::Ping);
    EXPECT_EQ(seen[2].data, "are you there");
    EXPECT_EQ(seen[3].data, mid);
    EXPECT_EQ(seen[4].kind, Event::Kind::Pong);  // a control frame may come between fragments
    EXPECT_EQ(seen[5].data, "fragmented");
    EXPECT_FALSE(seen[5].binary);
    EXPECT_EQ(seen[6].data, big);
    EXPECT_EQ(seen[7].kind, Event::Kind::Close);
    // The close payload begins with its code, high byte first: 0x03e8 is 1000.
    EXPECT_EQ(seen[7].code, 1000);
  }
}

TEST(WebSocketFrames, AFrameAgainstTheRulesEndsTheConnectionWithItsCode) {
  const std::vector<uint8_t> unmasked{0x82, 0x01, 0x41};
  // The length 5 is written in the two-byte form although it fits the second byte. The last four
  // bytes are the mask; the payload is left out, so the refusal has to come from the header.
  const std::vector<uint8_t> longLengthForShort{0x82, 0x80 | 126, 0x00, 0x05, 1, 2, 3, 4};
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    uint16_t code;
  };
  // The byte values matter here: c0 af is an overlong encoding, ed a0 80 a surrogate, e2 82 the
  // first two bytes of a three-byte character, and 03 ed is 1005, a code that may not be sent in a
  // frame.
  const Case cases[] = {
      {"unmasked", unmasked, 1002},
      {"extension bits", Client(2, "a", true, 0x40), 1002},
      {"unknown data opcode", Client(3, "a"), 1002},
      {"unknown control opcode", Client(11, "a"), 1002},
      {"fragmented ping", Client(9, "a", false), 1002},
      {"long ping", Client(9, std::string(126, 'p')), 1002},
      {"length not in its shortest form", longLengthForShort, 1002},
      {"continuation without a message", Client(0, "a"), 1002},
      {"a message inside a fragmented one", Join({Client(2, "a", false), Client(2, "b")}), 1002},
      {"over the limit", Client(2, std::string(1025, 'z')), 1009},
      {"fragments over the limit together", Join({Client(2, std::string(600, 'a'), false), Client(0, std::string(600, 'b'))}), 1009},
      {"text that is not UTF-8", Client(1, "\xc0\xaf"), 1007},
      {"a surrogate in text", Client(1, "\xed\xa0\x80"), 1007},
      {"fragmented text cut inside a character", Join({Client(1, "\xe2\x82", false), Client(0, "")}), 1007},
      {"close of one byte", Client(8, "\x03"), 1002},
      {"close code not for the wire", Client(8, std::string("\x03\xed", 2)), 1002},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // With a limit of 1024, a frame of 1025 is one byte over, and two fragments of 600 each fit
    // alone but make 1200 together.
    FrameReader reader(1024);
    const auto seen = Read(reader, c.bytes, c.bytes.size());
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().kind, Event::Kind::Error);
    EXPECT_EQ(seen.back().code, c.code);
  }
}

TEST(WebSocketFrames, AnOversizedFrameIsRefusedOnItsHeaderBeforeItsBytesArrive) {
  FrameReader reader(1024);
  auto frame = Client(2, std::string(5000, 'z'));
  // A length of 5000 takes the two-byte form, so the header is 2 + 2 bytes and the mask 4 more.
  frame.resize(8);  // the header and the mask only
  Event e;
  EXPECT_EQ(reader.Next(frame, e), frame.size());
  EXPECT_EQ(e.kind, Event::Kind::Error);
  EXPECT_EQ(e.code, 1009);
}

TEST(WebSocketFrames, TheServersFramesAreUnmaskedWithTheShortestLengthAndACloseFitsAControlFrame) {
  // The sizes lie on both sides of the points where the length changes its form, 125/126 and
  // 65535/65536.
  for (size_t n : {size_t{0}, size_t{125}, size_t{126}, size_t{65535}, size_t{65536}}) {
    SCOPED_TRACE(n);
    std::vector<uint8_t> out;
    const std::vector<uint8_t> payload(n, 0x5a);
    server::ws::AppendFrame(out, Opcode::Binary, payload);
    const size_t header = n < 126 ? 2 : n < 65536 ? 4 : 10;
    ASSERT_EQ(out.size(), header + n);
    EXPECT_EQ(out[0], 0x82);
    EXPECT_EQ(out[1] & 0x80, 0);
    EXPECT_EQ(out[1] & 0x7f, n < 126 ? n : n < 65536 ? 126 : 127);
  }
  std::vector<uint8_t> close;
  // 200 two-byte characters: cut to what fits, and never inside a character.
  std::string reason;
  for (int i = 0; i < 200; ++i) reason += "\xc3\xa9";
  server::ws::AppendClose(close, 1008, reason);
  // A control frame carries at most 125 bytes. The code takes 2 and leaves 123, which holds 61
  // whole two-byte characters, or 122 bytes; a 62nd would be split.
  ASSERT_EQ(close[1], 2 + 122);
  EXPECT_EQ(close[2], 1008 >> 8);
  EXPECT_EQ(close[3], 1008 & 0xff);
  EXPECT_TRUE(server::IsValidUtf8({reinterpret_cast<const char*>(close.data()) + 4, close.size() - 4}));
}

}  // namespace
