/*
 * Checks that a pair gets the same room name in either order and that admission to it goes by
 * exact names.
 */
#include "platform/rtc_protocol/private_call_room.h"

#include <gtest/gtest.h>

namespace rtc::proto {
namespace {

TEST(PrivateCallRoom, OnePairOneRoomWhoeverCalls) {
  EXPECT_EQ(PrivateCallRoom("bob", "ann"), "call/ann/bob");
  EXPECT_EQ(PrivateCallRoom("ann", "bob"), "call/ann/bob");
  // A slash in a name would make the split between the two players ambiguous.
  for (const auto& [a, b] : {std::pair{"", "bob"}, {"ann", ""}, {"a/b", "bob"}, {"ann", "x/"}})
    EXPECT_EQ(PrivateCallRoom(a, b), "") << a << " " << b;
}

TEST(PrivateCallRoom, OnlyThePairGetsIntoItsRoom) {
  // "an" shows that part of a name is not enough, and "call/" that an empty player gets in nowhere
  // private. "calls/" and "Call/" do not match the prefix, so they count as ordinary rooms, open
  // to anyone here.
  const struct {
    const char* room;
    const char* player;
    bool admitted;
  } cases[] = {
      {"call/ann/bob", "ann", true},    {"call/ann/bob", "bob", true},     {"call/ann/bob", "carol", false},
      {"call/ann/bob", "an", false},    {"call/ann/bob", "ann/bob", false}, {"call/bob/ann", "ann", false},
      {"call/ann/ann", "ann", false},   {"call/ann", "ann", false},        {"call/ann/bob/x", "ann", false},
      {"call//ann", "ann", false},      {"call/", "", false},              {"match-9", "carol", true},
      {"calls/ann/bob", "carol", true}, {"Call/ann/bob", "carol", true},
  };
  for (const auto& c : cases) EXPECT_EQ(PrivateCallAdmits(c.room, c.player), c.admitted) << c.room << " " << c.player;
}

}  // namespace
}  // namespace rtc::proto
