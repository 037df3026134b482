/*
 * Tests the room message codec from both ends. Samples supplies well-formed messages that must
 * survive encoding and decoding, and must be refused once shortened or lengthened. Hand-written
 * byte strings then check that malformed input fails for the expected reason, and badly shaped
 * predicates are sent through the codec. The last test covers the wrapping clock difference, which
 * needs no message.
 */
#include "platform/rooms_protocol/messages.h"

#include <gtest/gtest.h>

namespace rooms::proto {
namespace {

// SendInput appears three times because its layout varies: with neither list, with checksums and
// their first step, and with further inputs. A new message type needs a sample here to be covered
// by the round trip.
std::vector<Message> Samples() {
  RoomOptions o;
  o.MaxPlayers = 2;
  o.PlayerTtlMs = 450000;
  // Holds one value of each PropertyValue alternative, with a negative number and an empty text
  // among them.
  o.Props = {{"C0", int32_t{-3}}, {"C1", std::string("game")}, {"d", 2.5}, {"list", std::vector<std::string>{"a", ""}}, {"f", true}};
  o.Listed = {"C0", "C1"};
  o.Lobby = "Public";
  o.Type = LobbyType::Sql;
  o.Plugins = {"QuantumPlugin"};
  JoinRandom jr{"lobby", LobbyType::Default, {{"C0", Predicate::Op::Range, {int32_t{0}, int32_t{5}}}, {"C2", Predicate::Op::NotIn, {std::string("x")}}},
                MatchMode::Serial, true, "r", o};
  Joined j{true, "room", 2, 1, 2, 450000, true, false, o.Props, {"C0"}, {{1, "ann", true, {}}, {2, "bob", false, {{"TG", std::string("player")}}}}, 7};
  // Fills both slots, one with a payload and one without.
  Steps s{5, {ConfirmedStep{SlotStep{0x00190020u, 0, {1, 2, 3}}, SlotStep{7, 2, {}}}}};
  return {Hello{"ann", "tok", "1.0"}, JoinLobby{"Public", LobbyType::Sql}, LeaveLobby{}, EnterRoom{EnterMode::JoinOrCreate, "r", o}, jr,
          LeaveRoom{true}, SetProperties{0, {{"state", int32_t{64}}}, {{"StartTime", 1.0}}, std::vector<std::string>{"players"}, false, std::nullopt, {"ServerTime"}},
          FindFriends{{"a", "b"}}, SendInput{9, 0xFFFFFFFFu, 4, {9}, 0, {}, {}}, SendInput{10, 1, 0, {}, 7, {1, ~0ull}, {}},
          SendInput{11, 2, 0, {}, 0, {}, {SlotStep{3, 4, {5, 6}}, SlotStep{7, 0, {}}}}, SendChecksum{3, ~0ull}, Ping{-5}, Welcome{"local", INT32_MIN},
          Refused{DisconnectCause::AuthTicketExpired, codes::kInvalidAuthentication, "no"}, LobbyJoined{"lobby", LobbyType::Default}, LobbyLeft{},
          RoomList{{{"r", 1, 2, true, true, false, {{"C0", int32_t{0}}}}}}, j, OpFailed{Operation::JoinRandom, codes::kNoRandomRoom, "none"},
          MemberJoined{{3, "obs", true, {}}, true}, MemberLeft{2, true}, MasterChanged{2},
          PropertiesChanged{0, 1, {{"k", std::string("v")}}, std::nullopt, true, true}, Left{}, FriendList{{{"a", true, "r"}}}, s,
          Desync{12, {1, 2}}, Pong{1, 2}};
}

TEST(RoomMessages, EveryMessageRoundTripsAndItsTruncationsAreRefused) {
  for (const Message& m : Samples()) {
    const std::vector<uint8_t> bytes = Encode(m);
    const Decoded d = Decode(bytes);
    // An assertion rather than an expectation, because the next line dereferences Value. Byte 1 is
    // the type, after the version, and int() prints it as a number instead of a character.
    ASSERT_TRUE(d.Value) << "type " << int(bytes[1]) << ": " << d.Error;
    // Compares bytes, so the messages need no equality operator. A change of field order in the
    // shared description would still pass here.
    EXPECT_EQ(Encode(*d.Value), bytes) << "type " << int(bytes[1]);
    EXPECT_EQ(FromClient(m), bytes[1] < 64);
    // Tries each proper prefix, from no bytes up to all but the last one. A message without a body
    // is covered too: one byte leaves it without a type.
    for (size_t cut = 0; cut < bytes.size(); ++cut)
      EXPECT_FALSE(Decode(std::span(bytes).first(cut)).Value) << "type " << int(bytes[1]) << " cut at " << cut;
    // One byte too many must also be refused, so the decoder has to consume the message exactly.
    std::vector<uint8_t> longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(Decode(longer).Value) << "type " << int(bytes[1]);
  }
}

TEST(RoomMessages, MalformedMessagesAreRefusedWithTheReason) {
  // Joins a header and a body, so that each case below shows its fields apart from the version and
  // type.
  const auto with = [](std::vector<uint8_t> head, std::vector<uint8_t> body) {
    head.insert(head.end(), body.begin(), body.end());
    return head;
  };
  // Integers are little-endian. A SendInput body starts with step (4 bytes), input (4), flags (1)
  // and payload length (4), then two-byte counts of checksums and further inputs. So 1, eight zero
  // bytes after its own three, flags included, then FF FF 00 00 claims a payload of 65535 bytes.
  struct Case {
    std::vector<uint8_t> Bytes;
    const char* Reason;
  } cases[] = {
      {{}, "no header"},
      {{9, 1, 0, 0, 0, 0, 0, 0}, "protocol version 9"},
      {{kVersion, 200}, "unknown message type 200"},
      {with({kVersion, JoinLobby::kType, 0, 0}, {9}), "unknown lobby type 9"},
      {with({kVersion, LeaveRoom::kType}, {2}), "a flag of 2"},
      {with({kVersion, Hello::kType}, {0xFF, 0xFF}), "a text of 65535 bytes"},
      {with({kVersion, SendInput::kType}, {0xFF, 0xFF, 0xFF, 0xFF}), "step -1"},
      {with({kVersion, SendInput::kType}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0}), "a payload of 65535 bytes"},
      {with({kVersion, SendInput::kType}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}),
       "checksums from step -1"},
      {with({kVersion, SendInput::kType}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F}),
       "checksums from step 2147483647"},
      {with({kVersion, SendInput::kType}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0}), "5 checksums in 0 bytes"},
      {with({kVersion, SendInput::kType}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 65, 0}), "65 inputs (at most 64)"},
      {with({kVersion, SendInput::kType}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0}),
       "a payload of 65535 bytes"},
      {with({kVersion, SendInput::kType}, {0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
       "inputs from step 2147483647"},
      {with({kVersion, FindFriends::kType}, {0xFF, 0x00}), "255 texts in 0 bytes"},
      {with({kVersion, SetProperties::kType}, {0, 0, 0, 0, 1, 0, 1, 0, 'k', 9}), "an unknown property type"},
      {with({kVersion, SetProperties::kType}, {0, 0, 0, 0, 2, 0, 1, 0, 'k', 5, 0, 1, 0, 'k', 5, 1}), "a property given twice"},
  };
  for (const Case& c : cases) {
    const Decoded d = Decode(c.Bytes);
    EXPECT_FALSE(d.Value) << c.Reason;
    // Looks for the reason as a part of the error, so the words around it may change. It also
    // shows that the intended check refused the bytes, not an earlier one.
    EXPECT_NE(d.Error.find(c.Reason), std::string::npos) << d.Error;
  }
}

TEST(RoomMessages, FilterPredicatesMustHaveTheirShape) {
  // An equality without a value, a range with one bound, and a range whose second bound is text.
  for (const Predicate& p : {Predicate{"C0", Predicate::Op::Equals, {}}, Predicate{"C0", Predicate::Op::Range, {int32_t{1}}},
                             Predicate{"C0", Predicate::Op::Range, {int32_t{1}, std::string("9")}}}) {
    JoinRandom m;
    m.Where = {p};
    // Encode is given the bad predicate as it stands; what counts is that the receiving side
    // refuses it.
    EXPECT_FALSE(Decode(Encode(m)).Value);
  }
}

TEST(RoomTime, DifferencesHoldAcrossTheWrap) {
  // Four ticks reach INT32_MAX, one wraps to INT32_MIN and five more follow, which makes 10. A
  // plain signed subtraction would overflow here.
  EXPECT_EQ(TimestampDiff(INT32_MIN + 5, INT32_MAX - 4), 10);
  EXPECT_EQ(TimestampDiff(INT32_MAX - 4, INT32_MIN + 5), -10);
  EXPECT_EQ(TimestampDiff(100, 40), 60);
}

}  // namespace
}  // namespace rooms::proto
