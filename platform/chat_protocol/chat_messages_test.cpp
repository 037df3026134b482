/*
 * Checks the chat codec from both sides: each sample must survive encoding and decoding and be
 * refused when cut short or lengthened, and hand-written bad bytes must be refused with a telling
 * reason.
 */
#include "platform/chat_protocol/chat_messages.h"

#include <gtest/gtest.h>

namespace chat::proto {
namespace {

// BlockUsers appears twice to cover both values of Blocked and an empty list. The round-trip test
// sees only what is listed here, so a new message type needs a sample.
std::vector<Message> Samples() {
  return {Hello{"tok", "app", "1.0", kOnline}, Subscribe{{"Global", "Kenya"}, 3, -1, true}, Unsubscribe{{"Global"}},
          Publish{"Global", "hi"}, SendPrivate{"bob", "{\"type\":2,\"content\":\"x\"}"}, SetStatus{kAway, "brb"},
          WatchUsers{{"ann", "bob"}}, BlockUsers{{"mallory"}, true}, BlockUsers{{}, false}, Welcome{"ann", 42, 1767225600000}, Refused{codes::kBadToken, "no"},
          Subscribed{"Global", true, {"ann", "bob"}}, Unsubscribed{"Global"},
          Messages{"Global", {{1, "ann", 42, "hi"}, {2, "bob", 7, ""}}}, PrivateMessage{"ann", 42, "bob", "hi"},
          StatusUpdate{"bob", kOnline, ""}, UserSubscribed{"Global", "cat"}, UserUnsubscribed{"Global", "cat"},
          Failed{Publish::kType, codes::kRateLimited, "slow down"}};
}

TEST(ChatMessages, EveryMessageRoundTripsAndItsTruncationsAreRefused) {
  for (const Message& m : Samples()) {
    const std::vector<uint8_t> bytes = Encode(m);
    const Decoded d = Decode(bytes);
    ASSERT_TRUE(d.Value) << "type " << int(bytes[1]) << ": " << d.Error;
    // Structs such as Hello define no operator==, so equality is judged by encoding the decoded
    // value again.
    EXPECT_EQ(Encode(*d.Value), bytes) << "type " << int(bytes[1]);
    // Byte 1 is the message type; client types lie below 64.
    EXPECT_EQ(FromClient(m), bytes[1] < 64);
    for (size_t cut = 0; cut < bytes.size(); ++cut)
      EXPECT_FALSE(Decode(std::span(bytes).first(cut)).Value) << "type " << int(bytes[1]) << " cut at " << cut;
    std::vector<uint8_t> longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(Decode(longer).Value) << "type " << int(bytes[1]);
  }
}

TEST(ChatMessages, MalformedMessagesAreRefusedWithTheReason) {
  // In the Subscribe case two zero bytes are the empty channel list, four are LastId 0, and FE FF
  // FF FF is -2 in little-endian order.
  const struct {
    std::vector<uint8_t> bytes;
    const char* why;
  } cases[] = {
      {{kVersion, 99}, "unknown message type 99"},
      {{kVersion + 1, Hello::kType}, "protocol version"},
      {{kVersion, Subscribe::kType, 0, 0, 0, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 1}, "a history of -2"},
      {{kVersion, Publish::kType, 0xFF, 0xFF}, "a text of 65535 bytes"},
  };
  for (const auto& c : cases) {
    const Decoded d = Decode(c.bytes);
    EXPECT_FALSE(d.Value);
    EXPECT_NE(d.Error.find(c.why), std::string::npos) << d.Error;
  }
}

}  // namespace
}  // namespace chat::proto
