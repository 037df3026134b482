/*
 * Checks that the codec is exact in both directions. Sample messages are encoded, decoded and
 * encoded again, then cut short or lengthened; a table of hand-written bytes must be refused, each
 * with its own reason. In both, byte 0 is the protocol version and byte 1 the message type.
 */
#include "platform/rtc_protocol/signal_messages.h"

#include <gtest/gtest.h>

namespace rtc::proto {
namespace {

// Send appears with a payload and with an empty one, and the flags take both values, so those
// encodings are covered too.
std::vector<Message> Samples() {
  return {Hello{"tok"}, StartServer{"match-7"}, ConnectTo{"match-7"}, Send{1, true, {1, 2, 3}}, Send{9, false, {}},
          Disconnect{2}, StopServer{}, Welcome{"ann", 42}, Refused{codes::kBadToken, "no"}, ServerInitialized{"m"},
          ServerInitFailed{"m", codes::kRoomTaken, "taken"}, ServerClosed{"m"}, NewConnection{2, "bob", 7},
          ConnectionFailed{"m", codes::kNoSuchRoom, "none"}, Disconnected{3}, Received{1, true, {'h', 'i'}},
          Failed{Send::kType, codes::kRateLimited, "slow down"}, JoinConference{"match-7"}, LeaveConference{},
          ConferenceSend{2, false, {9, 8}}, ConferenceJoined{"match-7", 3, true}, MemberJoined{2, "ann", 42, false},
          MemberLeft{2}, ConferenceReceived{1, 0, true, {'h', 'i'}}, ConferenceFailed{"m", codes::kRoomFull, "full"}};
}

TEST(SignalMessages, EveryMessageRoundTripsAndItsTruncationsAreRefused) {
  for (const Message& m : Samples()) {
    const std::vector<uint8_t> bytes = Encode(m);
    const Decoded d = Decode(bytes);
    ASSERT_TRUE(d.Value) << "type " << int(bytes[1]) << ": " << d.Error;
    // Comparing bytes needs no equality operator on Message.
    EXPECT_EQ(Encode(*d.Value), bytes) << "type " << int(bytes[1]);
    EXPECT_EQ(FromClient(m), bytes[1] < 64);
    // Starts at 0, so the empty input must be refused as well.
    for (size_t cut = 0; cut < bytes.size(); ++cut)
      EXPECT_FALSE(Decode(std::span(bytes).first(cut)).Value) << "type " << int(bytes[1]) << " cut at " << cut;
    // Decode must use up its input: one spare zero byte is an error.
    std::vector<uint8_t> longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(Decode(longer).Value) << "type " << int(bytes[1]);
  }
}

// Lengths are little-endian: 01 00 01 00 is 65536 + 1 = 65537, and 01 04 is 4 * 256 + 1 = 1025.
// kPayloadKinds itself is the first kind out of range.
TEST(SignalMessages, MalformedMessagesAreRefusedWithTheReason) {
  const struct {
    std::vector<uint8_t> bytes;
    const char* why;
  } cases[] = {
      {{kVersion, 99}, "unknown message type 99"},
      {{kVersion + 1, Hello::kType}, "protocol version"},
      {{kVersion, Send::kType, 1, 0, 1, 0x01, 0x00, 0x01, 0x00}, "a payload of 65537 bytes"},
      {{kVersion, Send::kType, 1, 0, 2, 0, 0, 0, 0}, "a flag of 2"},
      {{kVersion, StartServer::kType, 0x01, 0x04}, "a text of 1025 bytes"},
      {{kVersion, ConferenceSend::kType, kPayloadKinds, 1, 0, 0, 0, 0}, "unknown payload kind 4"},
      {{kVersion, ConferenceSend::kType, 0xFF, 1, 0, 0, 0, 0}, "unknown payload kind 255"},
      {{kVersion, ConferenceReceived::kType, 1, 0, kPayloadKinds, 1, 0, 0, 0, 0}, "unknown payload kind 4"},
  };
  for (const auto& c : cases) {
    const Decoded d = Decode(c.bytes);
    EXPECT_FALSE(d.Value);
    EXPECT_NE(d.Error.find(c.why), std::string::npos) << d.Error;
  }
}

}  // namespace
}  // namespace rtc::proto
