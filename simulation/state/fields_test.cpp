/*
 * Pins the value hash, stream size and stream bytes of the game's records against stored numbers,
 * so an accidental change of layout, field order or seed fails a test. The Filled functions build
 * records from fixed values, Streamed and Fnv reduce them to bytes and a digest, and Pin gathers
 * expected and actual results into one table row. Two smaller tests cover padding and printing.
 * Changing a value in a Filled function invalidates the pinned numbers of each record built from
 * it.
 */
#include "simulation/state/fields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "simulation/state/components.h"
#include "simulation/state/records.h"

namespace {

// Records with every field set to a distinct value, for pinning their hashes and streams.
CurveShotState FilledCurveShotState() {
  CurveShotState r;
  r.TickCount = 7;
  r.ForceMultiplier = Fixed::FromRaw(65536 * 3 + 5);
  // The negative value covers sign extension: the upper half of -11 is all ones, so folding the
  // halves gives 10.
  r.ForceDirection = {Fixed::FromRaw(-11), Fixed::FromRaw(13)};
  return r;
}
GameplayInfo FilledGameplayInfo() {
  GameplayInfo r;
  r.CurrentMode = static_cast<Gameplay>(2);
  r.GameTurn = 17;
  r.P1Score = 3;
  r.P2Score = 4;
  return r;
}
GoalRelocationZone FilledGoalRelocationZone() {
  GoalRelocationZone r;
  r.Depth = 19;
  r.Direction = Fixed::FromRaw(23);
  r.YRange = {Fixed::FromRaw(29), Fixed::FromRaw(31)};
  // Two of the four rows are filled, yet the zone still streams 104 bytes: the list's spare rows
  // are part of the stream.
  r.RowOrigins.Add({Fixed::FromRaw(37), Fixed::FromRaw(41)});
  r.RowOrigins.Add({Fixed::FromRaw(43), Fixed::FromRaw(47)});
  return r;
}
// The offset k sets the two players of a match apart, so swapping them changes both hash and
// stream.
MatchPlayer FilledMatchPlayer(int32_t k) {
  MatchPlayer r;
  r.CurveShot = static_cast<uint8_t>(1 + k);
  r.FormationSelection = 2 + k;
  r.PlayerRef = 3 + k;
  r.Score = 5 + k;
  r.TurnDisconnects = 7 + k;
  r.TurnDuration = 11 + k;
  r.FormationSelected = true;
  r.HasPlayerData = k == 0;
  r.Ready = true;
  return r;
}
RoundData FilledRoundData() {
  RoundData r;
  r.FoulUIAnimationEndFrame = 53;
  r.GoalCelibrationEndFrame = 59;
  r.Number = 61;
  r.ScoringPlayer = PlayerRef{2};
  r.Foul = true;
  return r;
}
StadiumPlayer FilledStadiumPlayer(int32_t k) {
  StadiumPlayer r;
  // Player 0 gets disc indices 1 to 5 and player 1 gets 11 to 15, so no disc is mistaken for
  // another.
  for (size_t i = 0; i < r.DiscEntities.size(); ++i) r.DiscEntities[i] = EntityRef{static_cast<int32_t>(10 * k + i + 1), 2};
  r.FormationZoneEntity = EntityRef{67 + k, 1};
  r.GoalEntity = EntityRef{71 + k, 3};
  r.GoalTriggerEntity = EntityRef{73 + k, 4};
  return r;
}
TurnData FilledTurnData() {
  TurnData r;
  r.DeadlineTicks = 79;
  r.DiscSelection = 2;
  r.DisconnectTimerTicks = 83;
  r.Disconnects = 1;
  r.Number = 89;
  r.StartingPlayer = 1;
  r.TimerTicks = 97;
  r.TotalTimerTicks = 101;
  r.Player = PlayerRef{1};
  r.EndReason = static_cast<TurnEndReason>(1);
  return r;
}
Match FilledMatch() {
  Match m;
  m.InitData.TimerTicks = 103;
  m.FormationSelectCountdownTicks = 107;
  m.StartCountdownTicks = 109;
  m.EndReason = static_cast<MatchEndReason>(1);
  m.NextPhase = static_cast<MatchPhase>(2);
  m.Phase = static_cast<MatchPhase>(1);
  m.Winner = PlayerRef{2};
  // The record keeps game turn 17 while the current info is changed to 113 below, so mixing up the
  // two shows in the result.
  m.GameplayRecords.Add(FilledGameplayInfo());
  m.GameplayInfo = FilledGameplayInfo();
  m.GameplayInfo.GameTurn = 113;
  m.RoundData = FilledRoundData();
  m.Players = {FilledMatchPlayer(0), FilledMatchPlayer(1)};
  m.TurnData = FilledTurnData();
  return m;
}

Stadium FilledStadium() {
  Stadium s;
  s.BallEntity = EntityRef{5, 6};
  s.Players = {FilledStadiumPlayer(0), FilledStadiumPlayer(1)};
  return s;
}
Goal FilledGoal() {
  Goal g;
  g.Extents = {Fixed::FromRaw(3), Fixed::FromRaw(4)};
  // The other four zones stay at their defaults, which pins how empty zones stream.
  g.RelocationZones[0] = FilledGoalRelocationZone();
  return g;
}
CurveShotEffector FilledCurveShotEffector() {
  CurveShotEffector e;
  // Enabled stays false, so exchanging the two flags would alter the stream.
  e.Active = true;
  e.Config.Id = 12345;
  e.State = FilledCurveShotState();
  return e;
}

// Takes the record by value because Serialize needs a non-const reference; the caller's record is
// left alone.
template <class R>
std::vector<uint8_t> Streamed(R r) {
  std::vector<uint8_t> bytes;
  sim::StateStream s(&bytes);
  Serialize(s, r);
  return bytes;
}

// Exclusive or comes before the multiply, so the digest depends on byte order; the product wraps
// at 64 bits. The pinned digests rest on both constants, so neither can change alone.
uint64_t Fnv(const std::vector<uint8_t>& bytes) {
  uint64_t h = 1469598103934665603ull;
  for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

// One table row: the first four values are the expected ones, the rest are what the code produced.
struct Pinned {
  const char* record;
  int32_t hash;
  size_t bytes;
  uint64_t fnv;  // of the streamed bytes
  int32_t actualHash;
  std::vector<uint8_t> actualBytes;
  bool streamsAsMemory;  // a record without padding streams exactly its own bytes
};

template <class R>
Pinned Pin(const char* name, int32_t hash, size_t bytes, uint64_t fnv, const R& r) {
  std::vector<uint8_t> streamed = Streamed(r);
  bool asMemory = true;
  // A type with padding skips the comparison and keeps true, since its gap bytes have no defined
  // value to compare.
  if constexpr (std::has_unique_object_representations_v<R>)
    asMemory = streamed.size() == sizeof(R) && std::memcmp(streamed.data(), &r, sizeof(R)) == 0;
  return {name, hash, bytes, fnv, HashField(r), std::move(streamed), asMemory};
}

// Every record with each field set apart: its value hash and its stream are the
// ones the checksums of recorded matches were made with.
TEST(RecordFields, EveryRecordKeepsItsHashAndItsStream) {
  // A mismatch here means old recordings no longer match. The numbers can be worked out by hand:
  // for BotInput, LaunchDirection hashes to (17 * 31 + 10) * 31 + 11 = 16658, Unused is skipped,
  // and (337 * 31 + 16658) * 31 + 9 = 840264.
  const Pinned table[] = {
      Pin("CurveShotState", 28391171, 32, 0x08b42c9eb0d3e965ull, FilledCurveShotState()),
      Pin("GameplayInfo", 211562325, 16, 0x9881432661ba08a7ull, FilledGameplayInfo()),
      Pin("GoalRelocationZone", 233236126, 104, 0xad9c46c68265dfafull, FilledGoalRelocationZone()),
      Pin("MatchPlayer", 1829779120, 36, 0xf9eedcf2272f9834ull, FilledMatchPlayer(1)),
      Pin("RoundData", -1057906843, 20, 0x8e1eef1ab8dd5413ull, FilledRoundData()),
      Pin("StadiumPlayer", 1014487438, 64, 0x27df2983445ae3aaull, FilledStadiumPlayer(1)),
      Pin("TurnData", 315576620, 40, 0x69a0344303ef5100ull, FilledTurnData()),
      Pin("Match", 1676732456, 312, 0x7bc1e3c3603a847full, FilledMatch()),
      Pin("Stadium", 1733396543, 136, 0x066e103eae1d6801ull, FilledStadium()),
      Pin("Goal", -962069785, 536, 0x8955377327213d48ull, FilledGoal()),
      Pin("SmoothTransition", 325011864, 52, 0xb1ed93d234c5ed72ull,
          SmoothTransition{1, 2, true, Fixed::FromRaw(3), {Fixed::FromRaw(4), Fixed::FromRaw(5)},
                           {Fixed::FromRaw(6), Fixed::FromRaw(7)}}),
      Pin("Disc", 331574856, 16, 0x268eb32a17d7c472ull, Disc{1, 2, 3, true}),
      Pin("BotInput", 840264, 24, 0x25c230ed62c9b82bull,
          BotInput{9, {}, {Fixed::FromRaw(10), Fixed::FromRaw(11)}}),
      Pin("BotHelper", 318126, 8, 0x23ee7d9a8515bdd6ull, BotHelper{4, true}),
      Pin("CurveShotEffector", 365959719, 48, 0xee5da1b5fdf6866dull, FilledCurveShotEffector()),
      Pin("FormationZone", 876591, 32, 0x2d590fbc1013e107ull,
          FormationZone{{Fixed::FromRaw(1), Fixed::FromRaw(2)}, {Fixed::FromRaw(3), Fixed::FromRaw(4)}}),
      Pin("GoalTrigger", 11875, 4, 0xf15eee8fda36b811ull, GoalTrigger{PlayerRef{2}}),
      Pin("CustomDragEffector", 15657, 8, 0x5b870333aa4585efull, CustomDragEffector{{777}}),
  };
  // Expectations do not stop the loop, so one run reports each record that changed.
  for (const Pinned& p : table) {
    EXPECT_EQ(p.actualHash, p.hash) << p.record;
    // Checked apart from the digest to tell a change of length from a change of content.
    EXPECT_EQ(p.actualBytes.size(), p.bytes) << p.record;
    EXPECT_EQ(Fnv(p.actualBytes), p.fnv) << p.record;
    EXPECT_TRUE(p.streamsAsMemory) << p.record << " streams other bytes than it holds";
  }
}

TEST(RecordFields, PaddingIsStreamedButNotHashed) {
  MatchPlayer a = FilledMatchPlayer(0);
  MatchPlayer b = a;
  // Touches a padding byte alone, so the stream must differ while the hash stays equal.
  b.Unused[1] = 9;
  EXPECT_EQ(HashField(a), HashField(b));
  EXPECT_NE(Streamed(a), Streamed(b));
  // The counterpart: a real field must move the hash.
  b.Score += 1;
  EXPECT_NE(HashField(a), HashField(b));
}

TEST(RecordFields, ARecordPrintsItsFieldsInStreamOrder) {
  EXPECT_EQ(Describe(InitData{5}), "{TimerTicks=5}");
  EXPECT_EQ(Describe(FilledGameplayInfo()), "{CurrentMode=2, GameTurn=17, P1Score=3, P2Score=4}");
  // A record without fields prints just its braces.
  EXPECT_EQ(Describe(Ball{}), "{}");
  GoalTrigger t{PlayerRef{2}};
  EXPECT_EQ(Describe(t), "{PlayerOwner=" + PlayerRef{2}.ToString() + "}");
  BotHelper h{4, true};
  // Printing follows the stream, so SelectedDisc leads here although the hash takes IsBotTurn
  // first.
  EXPECT_EQ(Describe(h), "{SelectedDisc=4, IsBotTurn=true}");
  const std::string match = Describe(FilledMatch());
  EXPECT_NE(match.find("InitData={TimerTicks=103}"), std::string::npos) << match;
  // Padding is printed too, and its bytes appear as numbers because integers are widened before
  // output.
  EXPECT_NE(match.find("Players=[{CurveShot=1, Unused=[0, 0, 0], FormationSelection=2"), std::string::npos) << match;
  EXPECT_NE(match.find("GameplayRecords=[{CurrentMode=2, GameTurn=17"), std::string::npos) << match;
}

}  // namespace
