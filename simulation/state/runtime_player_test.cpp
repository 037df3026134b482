/*
 * Checks the player record's byte form: exact sizes, round trips, refusal of bad or oversized
 * data, and the log lines that go with them. Records are written with ToByteArray and read back
 * with FromByteArray, and failures are recognised by an empty result together with a captured
 * error.
 */
#include "simulation/state/runtime_player.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"

namespace {

TEST(RuntimePlayerBytes, RoundTripsAndKeepsNullApartFromEmpty) {
  struct Case {
    std::optional<std::string> id;
    std::optional<std::string> nickname;
    size_t bits;
  };
  // Sizes are in bits. A null string takes 1 bit; a present one takes 17 plus 8 per byte, so empty
  // and null differ in size. The first case is 131 bits, rounded up to 17 bytes. "Zoë" counts as 4
  // bytes because ë takes two in UTF-8.
  const Case cases[] = {
      {std::nullopt, std::nullopt, 1 + 32 + 1 + 32 + 64 + 1},
      {std::string(), std::string(), 17 + 32 + 17 + 32 + 64 + 1},
      {std::string("p-17"), std::string("Zoë"), 17 + 32 + 32 + 32 + 17 + 32 + 64 + 1},
  };
  for (const auto& c : cases) {
    RuntimePlayer p;
    p.ID = c.id;
    p.Nickname = c.nickname;
    p.Player = 3;
    p.Prize = 2.5f;
    // Negative and wider than 32 bits, so both the sign and the upper half are tested.
    p.KeelsonUserId = -(int64_t{1} << 35);
    p.IsBot = true;
    const auto bytes = RuntimePlayer::ToByteArray(p);
    EXPECT_EQ(bytes.size(), (c.bits + 7) / 8);
    const auto back = RuntimePlayer::FromByteArray(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ID, c.id);
    EXPECT_EQ(back->Nickname, c.nickname);
    EXPECT_EQ(back->Player, 3);
    EXPECT_EQ(back->Prize, 2.5f);
    EXPECT_EQ(back->KeelsonUserId, p.KeelsonUserId);
    EXPECT_TRUE(back->IsBot);
  }
}

TEST(RuntimePlayerBytes, ANewRecordHasNoStringsAndZeros) {
  const auto back = RuntimePlayer::FromByteArray(RuntimePlayer::ToByteArray(RuntimePlayer{}));
  ASSERT_TRUE(back);
  EXPECT_FALSE(back->ID);
  EXPECT_FALSE(back->Nickname);
  EXPECT_FALSE(back->IsBot);
  EXPECT_EQ(RuntimePlayer{}.Dump(), "");
}

TEST(RuntimePlayerBytes, BadDataIsRejectedWithALoggedError) {
  RuntimePlayer p;
  p.Nickname = "long enough";
  const auto good = RuntimePlayer::ToByteArray(p);
  struct Case { const char* what; std::vector<uint8_t> bytes; const char* log; };
  const std::vector<Case> cases = {
      {"empty", {}, "could not be read"},
      {"cut inside the nickname", std::vector<uint8_t>(good.begin(), good.begin() + 8), "could not be read"},
      {"string length past the data", {0xFE, 0xFF, 0x01}, "past the end"},
      {"oversized", std::vector<uint8_t>(9000, 0), "larger than 8192"},
  };
  for (const auto& c : cases) {
    dflog::Capture capture;
    EXPECT_FALSE(RuntimePlayer::FromByteArray(c.bytes)) << c.what;
    EXPECT_TRUE(capture.Contains(dflog::Level::Error, c.log)) << c.what;
  }
}

TEST(RuntimePlayerBytes, ARecordTooBigForTheBufferIsNotWritten) {
  RuntimePlayer p;
  // 9000 would still fit a 16-bit length; it is the 8192-byte buffer that is too small.
  p.Nickname = std::string(9000, 'n');
  dflog::Capture capture;
  // Empty can only mean failure, as even a default record takes 17 bytes.
  EXPECT_TRUE(RuntimePlayer::ToByteArray(p).empty());
  EXPECT_TRUE(capture.Contains(dflog::Level::Error, "overflow"));
}

TEST(RuntimePlayerBytes, SerializeLogsItsDebugLine) {
  dflog::Capture capture;
  // The bytes are discarded; the call is made for the log line written during Serialize.
  RuntimePlayer::ToByteArray(RuntimePlayer{});
  EXPECT_TRUE(capture.Contains(dflog::Level::Debug, "[DEBUG] RuntimePlayer"));
}

}  // namespace
