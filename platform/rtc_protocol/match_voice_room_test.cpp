/*
 * Checks that a match's voice room name is built and read back as one spelling. Names are made
 * from an id and a label, parsed back to the number, and then a table of near misses is tried
 * against both the prefix test and the parser.
 */
#include "platform/rtc_protocol/match_voice_room.h"

#include <gtest/gtest.h>

namespace rtc::proto {
namespace {

TEST(MatchVoiceRoom, OneNamePerMatchAndOnlyItsSpellingNamesTheMatch) {
  EXPECT_EQ(MatchVoiceRoom("17", "Nairobi"), "voice/17/Nairobi");
  EXPECT_EQ(MatchOfVoiceRoom(MatchVoiceRoom("17", "Nairobi")), 17);
  // The first slash after the prefix ends the id, so slashes in the label do no harm.
  EXPECT_EQ(MatchOfVoiceRoom(MatchVoiceRoom("17", "a/b c")), 17) << "the label is free text";
  // A zone's label may hold spaces, which no room name of the relay does.
  for (const auto& [label, room] : {std::pair{"Nairobi Chill", "voice/17/Nairobi_Chill"}, {" a\tb\x7f", "voice/17/_a_b_"},
                                    {"Mji wa Kale\u00e9", "voice/17/Mji_wa_Kale\u00e9"}})
    EXPECT_EQ(MatchVoiceRoom("17", label), room) << label;
  // The last id has 19 digits, one over the limit; "017" would be a second spelling of 17.
  for (const auto& [id, label] : {std::pair{"", "brand"}, {"17", ""}, {"017", "brand"}, {"m-17", "brand"}, {"-3", "brand"},
                                  {"1234567890123456789", "brand"}})
    EXPECT_EQ(MatchVoiceRoom(id, label), "") << id << " " << label;
  // The two answers differ on purpose: `voice` looks at the prefix alone and is case sensitive,
  // while `match` also needs a well-formed id and a label that is not empty.
  const struct {
    const char* room;
    bool voice;
    std::optional<std::int64_t> match;
  } cases[] = {
      {"voice/17/brand", true, 17},  {"voice/017/brand", true, std::nullopt}, {"voice/17", true, std::nullopt},
      {"voice/17/", true, std::nullopt}, {"voice//brand", true, std::nullopt}, {"voice/+17/brand", true, std::nullopt},
      {"voice/ 17/brand", true, std::nullopt}, {"voice/", true, std::nullopt}, {"voice/0/brand", true, std::nullopt},
      {"Voice/17/brand", false, std::nullopt}, {"brand_17", false, std::nullopt}, {"match-9", false, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsMatchVoiceRoom(c.room), c.voice) << c.room;
    EXPECT_EQ(MatchOfVoiceRoom(c.room), c.match) << c.room;
  }
}

}  // namespace
}  // namespace rtc::proto
