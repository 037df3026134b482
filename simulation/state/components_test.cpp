/*
 * Checks the components as a running frame sees them: registration order and flags, singleton
 * access, value hashes, asset references, and a save and restore of a whole frame. Tests that need
 * a frame build it from GameContext, which passes RegisterGameComponents to the simulation. The
 * hash tests write out the arithmetic by hand, so a changed seed or field order shows up as a
 * wrong number.
 */
#include "simulation/state/components.h"

#include <gtest/gtest.h>

#include "platform/sim/session.h"
#include "platform/sim/snapshot.h"
#include "simulation/state/runtime_config.h"
#include "simulation/state/runtime_player.h"
#include "simulation/state/value_hash.h"

namespace {

// Each call builds a new context, so frames in different tests, and the two frames of the snapshot
// test, do not share one.
std::shared_ptr<sim::SimulationContext> GameContext() {
  sim::SimulationSetup setup;
  setup.RuntimeConfig = std::make_shared<RuntimeConfig>();
  setup.RegisterComponents = &RegisterGameComponents;
  setup.NewRuntimePlayer = [] { return std::make_shared<RuntimePlayer>(); };
  return std::make_shared<sim::SimulationContext>(std::move(setup));
}

TEST(GameComponents, AreRegisteredAfterTheEnginesInTheirFixedOrder) {
  Frame f(GameContext());
  const auto& registry = sim::ComponentRegistry::Instance();
  // The order is by character code, which puts BTAgent before Ball: a capital T sorts ahead of a
  // lowercase a.
  const std::vector<std::string> expected = {
      "Transform2D", "AIBlackboardComponent", "BTAgent", "Ball", "BotHelper", "BotInput", "CompoundBTAgent",
      "CurveShotEffector", "CustomDragEffector", "Disc", "FormationZone", "GOAPAgent", "Goal", "GoalTrigger",
      "Grounded", "HFSMAgent", "Match", "SmoothTransition", "Stadium", "UTAgent"};
  // At least this many, so types registered after these do not break the test.
  ASSERT_GE(registry.Count(), static_cast<int>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(registry.Info(static_cast<int>(i)).Name, expected[i]);
  for (const char* singleton : {"BotHelper", "BotInput", "Match", "Stadium"}) {
    // Stays false when the name is missing too, so a renamed singleton also fails.
    bool found = false;
    for (int i = 0; i < registry.Count(); ++i) {
      if (registry.Info(i).Name == singleton) found = registry.Info(i).Singleton;
    }
    EXPECT_TRUE(found) << singleton;
  }
  // Only the holders of heap lists drop them on removal.
  EXPECT_NE(registry.Info(sim::ComponentTypeId<BTAgent>::Value).OnRemoved, nullptr);
  EXPECT_EQ(registry.Info(sim::ComponentTypeId<Goal>::Value).OnRemoved, nullptr);
  EXPECT_EQ(registry.Info(sim::ComponentTypeId<Disc>::Value).OnRemoved, nullptr);
}

TEST(GameComponents, SingletonsComeFromGetInstanceExceptTheMapsStadium) {
  Frame f(GameContext());
  // Asked first, while the frame is empty, to show that the lookup adds nothing.
  EXPECT_EQ(Stadium::GetInstance(f), nullptr);
  Match* m = Match::GetInstance(f);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(Match::GetInstance(f), m);
  EXPECT_NE(BotHelper::GetInstance(f), nullptr);
  EXPECT_NE(BotInput::GetInstance(f), nullptr);
  // One entity each for Match, BotHelper and BotInput. The stadium lookup and the second Match
  // call created none.
  EXPECT_EQ(f.EntityCount(), 3);
}

TEST(GameComponents, ADiscFromItsPrototypeIsAllZero) {
  const Disc d{};
  EXPECT_EQ(d.CollisionPriority, 0);
  EXPECT_EQ(d.Index, 0);
  EXPECT_EQ(d.Player, 0);
  // The marker is -1 because zero is not "none": a zero-filled selection would not read as empty.
  EXPECT_EQ(TurnData::DiscSelection_None, -1);
}

TEST(ValueHashes, FollowSeedsAndOrdinalFieldOrder) {
  // A record without fields hashes to its bare seed.
  EXPECT_EQ(HashField(Ball{}), 317);
  EXPECT_EQ(HashField(Grounded{}), 389);
  EXPECT_EQ(HashField(InitData{5}), 241 * 31 + 5);
  // Each step multiplies by 31 and adds the next field: 223 * 31 + 90 = 7003, then 7003 * 31 + 30
  // = 217123.
  EXPECT_EQ(HashField(DiscLaunchInput{90, 30}), (223 * 31 + 90) * 31 + 30);
  // A nested record adds its finished hash as one value; its fields are not spliced into the outer
  // record.
  EXPECT_EQ(HashField(Input{{90, 30}}), 251 * 31 + HashField(DiscLaunchInput{90, 30}));
  // IsBotTurn sorts before SelectedDisc.
  BotHelper b;
  b.SelectedDisc = 4;
  b.IsBotTurn = true;
  EXPECT_EQ(HashField(b), (331 * 31 + 1) * 31 + 4);
  // Fixed folds its halves; vectors fold from 17; entities are index * 59209 + version.
  const Fixed big = Fixed::FromRaw((int64_t{3} << 32) | 5);
  // The halves 3 and 5 are combined by exclusive or, giving 6 where a sum would give 8.
  EXPECT_EQ(HashField(big), 6);
  EXPECT_EQ(HashField(FixedVector2{Fixed::FromRaw(1), Fixed::FromRaw(2)}), (17 * 31 + 1) * 31 + 2);
  EXPECT_EQ(HashField(EntityRef{2, 3}), 2 * 59209 + 3);
  GoalTrigger t;
  t.PlayerOwner = PlayerRef::FromSlot(1);
  EXPECT_EQ(HashField(t), 383 * 31 + 2);
  // Wrapping arithmetic: large records do not overflow into undefined behaviour.
  Match m;
  m.TurnData.TotalTimerTicks = INT32_MAX;
  // Tests for a difference and not a number, since the sum wraps around 32 bits.
  EXPECT_NE(HashField(m), HashField(Match{}));
}

TEST(AssetReferences, CompareHashPrintAndStreamByTheirId) {
  EXPECT_EQ(AssetRefFormation::FromAsset(nullptr), AssetRefFormation{});
  const AssetRefFormation formation{42};
  const AssetRefFormationList list{42};
  // Both hold id 42, so the type alone makes them unequal, whichever side comes first.
  EXPECT_FALSE(ObjectEquals(formation, list));
  EXPECT_FALSE(ObjectEquals(list, formation));
  EXPECT_TRUE(ObjectEquals(formation, AssetRefFormation{42}));
  EXPECT_EQ(formation.GetHashCode(), 42 + 4061);
  EXPECT_EQ(list.GetHashCode(), 42 + 4247);
  EXPECT_EQ(AssetRefCurveShotConfig{0}.GetHashCode(), 3503);
  EXPECT_EQ(AssetRefCustomDragConfig{1}.GetHashCode(), 3938);
  EXPECT_EQ(formation.ToString(), "Id: 42");
  // Zero and a negative id both take the full 64 bits, so the encoding has no short form for an
  // empty reference.
  for (int64_t id : {int64_t{0}, int64_t{-5}}) {
    AssetRefFormation r{id};
    sim::BitStream bits;
    r.Serialize(bits);
    EXPECT_EQ(bits.BitPosition(), 64u);
    std::vector<uint8_t> bytes;
    {
      sim::StateStream state(&bytes);
      Serialize(state, r);
    }
    EXPECT_EQ(bytes.size(), 8u);
  }
  BitSet2 players;
  players.Set(0);
  players.Set(1);
  players.Set(2);  // ignored: a match has two players
  // Bits 0 and 1 give 1 + 2 = 3, and the hash adds 1333 to the folded word.
  EXPECT_EQ(players.Word, 3u);
  EXPECT_EQ(players.GetHashCode(), 1336);
}

TEST(GameState, ASnapshotCarriesListsPlayersAndRecords) {
  Frame f(GameContext());
  Match* m = Match::GetInstance(f);
  m->Phase = MatchPhase::TurnStart;
  m->Players[1].Score = 2;
  m->TurnData.DiscSelection = TurnData::DiscSelection_None;
  m->GameplayRecords.Add({Gameplay::RegularTime, 0, 1, 2});
  const EntityRef g = f.Create();
  Goal goal;
  // Uses a zone other than the first, so a restore that kept just the start of the array would
  // fail below.
  goal.RelocationZones[2].RowOrigins.Add(FixedVector2::FromInt(-8, 1));
  f.Add(g, goal);
  // Both hold their lists inline, so the store copies, streams and hashes them as bytes.
  const auto& registry = sim::ComponentRegistry::Instance();
  EXPECT_TRUE(registry.Info(sim::ComponentTypeId<Goal>::Value).StreamIsBytes);
  EXPECT_TRUE(registry.Info(sim::ComponentTypeId<Match>::Value).StreamIsBytes);
  RuntimePlayer p;
  p.Nickname = "ann";
  sim::StepInput in;
  in.Slots[0].Value = Input{{90, 30}};
  in.Slots[1].Value = Input{};
  // Player data arrives as a payload of the step, here with actor id 12, and is read back from the
  // restored frame.
  in.Slots[0].Payload = {sim::PayloadKind::PlayerData, sim::EncodePlayerDataPayload(p, 12)};
  f.Step(in);

  // A frame with its own context, so what it holds after Restore comes from the saved bytes.
  Frame restored(GameContext());
  ASSERT_TRUE(sim::SnapshotCodec::Restore(restored, sim::SnapshotCodec::Save(f)));
  // Compares the whole state at once; the checks after it show which part differs if this fails.
  EXPECT_EQ(restored.CalculateChecksum(), f.CalculateChecksum());
  const Match* rm = Match::GetInstance(restored);
  EXPECT_EQ(rm->Phase, MatchPhase::TurnStart);
  EXPECT_EQ(rm->Players[1].Score, 2);
  ASSERT_EQ(rm->GameplayRecords.Count(), 1);
  EXPECT_EQ(rm->GameplayRecords[0].P2Score, 2);
  ASSERT_EQ(restored.Get<Goal>(g)->RelocationZones[2].RowOrigins.Count(), 1);
  EXPECT_EQ(restored.Get<Goal>(g)->RelocationZones[2].RowOrigins[0], FixedVector2::FromInt(-8, 1));
  EXPECT_EQ(GetPlayerData(restored, 0)->Nickname, "ann");
  EXPECT_EQ(restored.PlayerToActorId(0), 12);
  // The step's input has to survive the snapshot as well as the components.
  EXPECT_EQ(ClampedPower(restored.GetPlayerInput(0).DiscLaunch), Fixed::FromInt(25));
}

}  // namespace
