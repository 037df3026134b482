// The server decides an online match: it settles it by replaying the room's own
// inputs, pays from the pooled entries only what that replay says, voids what it
// cannot settle and gives the entries back once, judges a checksum mismatch by the
// replay, and takes identities from tokens alone. Honest sides play whole matches
// with the match runner's code; cheaters lie on the wire or over HTTP.

#include "tests/online_integrity/integrity_fixture.h"

#include <array>
#include <map>

#include "platform/sim/command.h"
#include "platform/sim/input.h"
#include "servers/observer/referee.h"
#include "simulation/autoplay/autopilot.h"
#include "simulation/messages/commands.h"
#include "simulation/room_steps/room_step.h"
#include "tests/server_harness/match_seats.h"

namespace integritytest {
namespace {

// The card each paid test buys. It costs 50, and the match's prize is 90, so from the 1000 an
// account starts with a winner ends at 1000 - 50 + 90 = 1040 and a loser at 950.
constexpr const char* kPaid = "oneonone-50";

// Two sides of one room are given the same seed, as both have to declare the same match. The first
// goal ends it; tests that need a lead or a longer match raise Goals after the call.
online::Options QuickMatch(int32_t seed) {
  online::Options o;
  o.Match.Seed = seed;
  o.Match.Goals = 1;
  o.StepsPerSecond = 0;  // as fast as the round trip lets it
  return o;
}

// Each checksum this side reports from `from` on is flipped; its inputs stay honest.
Rewrite ForgeChecksumsFrom(int32_t from) {
  // Bytes that do not decode go out as they came, so the rewrite adds no fault of its own to the
  // wire.
  return [from](std::vector<uint8_t> bytes) {
    proto::Decoded d = proto::Decode(bytes);
    if (!d.Value) return bytes;
    if (auto* in = std::get_if<proto::SendInput>(&*d.Value)) {
      // Entry i belongs to step ChecksumsFrom + i. With `from` 40 and four checksums starting at
      // step 38, entries 0 and 1 stay and entries 2 and 3 change. Flipping the lowest bit gives a
      // value that is sure to differ from the true one.
      for (size_t i = 0; i < in->Checksums.size(); ++i)
        if (in->ChecksumsFrom + static_cast<int32_t>(i) >= from) in->Checksums[i] ^= 1;
    } else if (auto* c = std::get_if<proto::SendChecksum>(&*d.Value)) {
      // A checksum also travels as a message of its own; it is altered by the same rule, so no
      // true one slips through from that step on.
      if (c->Step >= from) c->Checksum ^= 1;
    } else {
      // Every other message keeps its original bytes instead of being encoded a second time.
      return bytes;
    }
    return proto::Encode(*d.Value);
  };
}

TEST_F(Integrity, AClaimedWinTheReplayContradictsIsRefusedAndTheTrueWinnerIsPaidOnce) {
  const Account ann = SignUp("ann"), bob = SignUp("bob"), carl = SignUp("carl");
  Buy(ann, kPaid);
  Buy(bob, kPaid);
  Buy(carl, kPaid);
  // Both sides take their places before the match is made, because the server checks the two names
  // against the room's places. Ann comes first and holds slot 0, bob slot 1.
  Side& a = Join(ann, "paid-1", QuickMatch(7));
  Side& b = Join(bob, "paid-1", QuickMatch(7));

  // Money is made only for the two who hold the room's places, in their order, each with an entry.
  for (const auto& [one, two] : std::vector<std::pair<std::string, std::string>>{
           {"ann", "carl"}, {"ann", "ghost"}, {"bob", "ann"}, {"ann", "ann"}}) {
    // Each pair breaks one rule: carl has bought an entry but has no place in the room, ghost
    // never signed up, bob and ann are in the wrong order, and ann is named twice.
    const auto refused = MakeMatch(ann, one, two, "paid-1", kPaid);
    EXPECT_NE(refused.body.find("\"status\":false"), std::string::npos) << one << " v " << two << ": " << refused.body;
  }
  // Parsing with exceptions off turns a body that is not JSON into a discarded value. It contains
  // no "data", so the assertion below fails with a message where a throw would hide the reply.
  const Json made = Json::parse(MakeMatch(ann, "ann", "bob", "paid-1", kPaid).body, nullptr, false);
  ASSERT_TRUE(made.contains("data")) << made.dump();
  const std::string matchId = made["data"]["_id"].get<std::string>();
  // Asked again (the other player, a retry): the same match, no second entry taken.
  const Json again = Json::parse(MakeMatch(bob, "ann", "bob", "paid-1", kPaid).body, nullptr, false);
  ASSERT_TRUE(again.contains("data")) << again.dump();
  EXPECT_EQ(again["data"]["_id"], matchId);

  // A report before the match is over is not taken.
  const auto early = Report(ann, matchId, "ann", "bob", 1, 0);
  EXPECT_NE(early.body.find("\"status\":false"), std::string::npos) << early.body;
  // Nor does a void report end a match under way (a side cannot take its entry back by giving
  // up), and one who is not its player cannot report on it at all.
  const Json giveUp{{"matchId", matchId}, {"playerOneUserName", "ann"}, {"playerTwoUserName", "bob"}, {"playerOneGoal", 0},
                    {"playerTwoGoal", 0}, {"winnerName", ""}, {"matchDuration", 0}, {"isGameValid", false},
                    {"reason", "Player Connection"}};
  // Posted by hand, as Report has no parameter for isGameValid.
  const auto gaveUp = Post("/api/updateoneononmatch", giveUp, ann.token);
  EXPECT_NE(gaveUp.body.find("\"status\":false"), std::string::npos) << gaveUp.body;
  // Carl's token is good, so the answer is 403 for a match that is not his and not 401.
  EXPECT_EQ(Post("/api/updateoneononmatch", giveUp, carl.token).status, 403);
  EXPECT_EQ(LastMatch(ann, matchId)["matchStatus"], "pending");

  ASSERT_TRUE(Play(std::chrono::seconds(240)));
  ASSERT_TRUE(a.match->Ended() && b.match->Ended()) << a.match->Error() << " / " << b.match->Error();
  EXPECT_EQ(a.match->Result(), b.match->Result());
  // Outcome waits for the server to settle the match. The reports below need that: before it they
  // would be turned away as early, whatever they claim.
  EXPECT_EQ(Outcome(ann, "paid-1"), a.match->Result()) << "the server's replay agrees with the players";

  const ResultParts r = PartsOf(a.match->Result());
  // The winner is a slot number, 0 for ann and 1 for bob, and -1 when the line names none. The
  // choice of accounts below holds just for 0 or 1.
  ASSERT_GE(r.winner, 0) << a.match->Result();
  const Account& winner = r.winner == 0 ? ann : bob;
  const Account& loser = r.winner == 0 ? bob : ann;
  // The loser claims the win: refused, and nothing changes.
  const auto claim = Report(loser, matchId, "ann", "bob", r.winner == 0 ? 0 : 1, r.winner == 0 ? 1 : 0, loser.name);
  EXPECT_EQ(claim.status, 409) << claim.body;
  const auto truth = Report(winner, matchId, "ann", "bob", r.a, r.b, winner.name, r.reason);
  EXPECT_EQ(truth.status, 200) << truth.body;
  EXPECT_NE(truth.body.find("\"status\":true"), std::string::npos) << truth.body;
  EXPECT_EQ(Report(loser, matchId, "ann", "bob", r.a, r.b, winner.name, r.reason).status, 200) << "the loser's true report is taken too";
  // This is the third true report of one match. The balances below show that three accepted
  // reports still pay one prize.
  EXPECT_EQ(Report(winner, matchId, "ann", "bob", r.a, r.b, winner.name, r.reason).status, 200) << "a repeat is answered the same";

  EXPECT_DOUBLE_EQ(Balance(winner), 1040.0) << "one prize of 90 from the two entries of 50";
  EXPECT_DOUBLE_EQ(Balance(loser), 950.0);
  EXPECT_DOUBLE_EQ(Balance(carl), 950.0) << "carl's entry was never taken into a match";
  const Json stored = LastMatch(ann, matchId);
  EXPECT_EQ(stored["winnerName"], winner.name);
  // The record keeps goals as strings, so the numbers are converted before they are compared.
  EXPECT_EQ(stored["playerOneGoal"], std::to_string(r.a));
  EXPECT_EQ(stored["playerTwoGoal"], std::to_string(r.b));
}

TEST_F(Integrity, AReportWhoseWinnerContradictsItsGoalsOrWhoseLengthIsNoMatchsIsRefused) {
  const Account ann = SignUp("ann"), bob = SignUp("bob");
  Join(ann, "free-1", QuickMatch(3));
  Join(bob, "free-1", QuickMatch(3));
  const Json made = Json::parse(MakeMatch(ann, "ann", "bob", "free-1", "oneonone-free").body, nullptr, false);
  ASSERT_TRUE(made.contains("data")) << made.dump();
  const std::string id = made["data"]["_id"].get<std::string>();
  // One rule broken per body: 3-0 won by the side with none, a 1-1 draw with a winner, 100 goals,
  // a negative length and an enormous one. The last two carry a sound 1-0 win for ann, so their
  // length alone can be the cause.
  const Json bad[] = {
      {{"matchId", id}, {"playerOneGoal", 3}, {"playerTwoGoal", 0}, {"winnerName", "bob"}},
      {{"matchId", id}, {"playerOneGoal", 1}, {"playerTwoGoal", 1}, {"winnerName", "ann"}},
      {{"matchId", id}, {"playerOneGoal", 100}, {"playerTwoGoal", 0}, {"winnerName", "ann"}},
      {{"matchId", id}, {"playerOneGoal", 1}, {"playerTwoGoal", 0}, {"winnerName", "ann"}, {"matchDuration", -5}},
      {{"matchId", id}, {"playerOneGoal", 1}, {"playerTwoGoal", 0}, {"winnerName", "ann"}, {"playerOneMatchDuration", 1e12}},
  };
  for (const Json& body : bad) {
    // The match is real and ann is its player, so a 400 speaks of the body and not of her right to
    // report.
    const auto r = Post("/api/updateoneononmatch", body, ann.token);
    EXPECT_EQ(r.status, 400) << body.dump() << ": " << r.body;
  }
}

TEST_F(Integrity, AMatchTheServerCannotSettleIsVoidAndItsEntriesGoBackOnce) {
  const Account ann = SignUp("ann"), bob = SignUp("bob");
  Buy(ann, kPaid);
  Buy(bob, kPaid);
  Side& a = Join(ann, "gone-1", QuickMatch(5));
  Side& b = Join(bob, "gone-1", QuickMatch(5));
  const Json made = Json::parse(MakeMatch(ann, "ann", "bob", "gone-1", kPaid).body, nullptr, false);
  ASSERT_TRUE(made.contains("data")) << made.dump();
  const std::string matchId = made["data"]["_id"].get<std::string>();
  // The stop condition leaves both sides in the middle of the match, with their entries already
  // taken.
  ASSERT_TRUE(Play(std::chrono::seconds(60), [&] { return a.match->VerifiedSteps() >= 200; }));
  // Both leave for good mid-match: the room goes, and its match with it.
  a.client->LeaveRoom(false);
  b.client->LeaveRoom(false);
  // Leaving takes effect some time after the call, so the sides are polled until both clients say
  // they are out. Asking for the outcome comes after that.
  ASSERT_TRUE(PollSides(std::chrono::seconds(10), [&] { return !a.client->InRoom() && !b.client->InRoom(); }));
  // rfind with position 0 tests for a prefix: it gives 0 when the line starts with "void:" and
  // npos otherwise.
  EXPECT_EQ(Outcome(ann, "gone-1").rfind("void:", 0), 0u);
  EXPECT_DOUBLE_EQ(Balance(ann), 1000.0) << "the entry is back";
  EXPECT_DOUBLE_EQ(Balance(bob), 1000.0);
  const auto report = Report(ann, matchId, "ann", "bob", 1, 0);
  EXPECT_NE(report.body.find("void"), std::string::npos) << report.body;
  EXPECT_DOUBLE_EQ(Balance(ann), 1000.0) << "a report of a void match moves nothing";

  // A match the server loses in a restart is void at the next start, its entries back once.
  Buy(ann, kPaid);
  Buy(bob, kPaid);
  // Both balances stand at 1000 again here, so the second entries bring them to 950 and the
  // figures below start afresh.
  Side& c = Join(ann, "lost-1", QuickMatch(5));
  Join(bob, "lost-1", QuickMatch(5));
  const Json lost = Json::parse(MakeMatch(ann, "ann", "bob", "lost-1", kPaid).body, nullptr, false);
  ASSERT_TRUE(lost.contains("data")) << lost.dump();
  ASSERT_TRUE(Play(std::chrono::seconds(60), [&] { return c.match->VerifiedSteps() >= 100; }));
  EXPECT_DOUBLE_EQ(Balance(ann), 950.0);
  // The sides go before the server their clients are connected to. This also ends a, b and c,
  // which refer to elements of `sides` and must not be used from here on.
  sides.clear();
  server.Restart();
  EXPECT_DOUBLE_EQ(Balance(ann), 1000.0);
  EXPECT_DOUBLE_EQ(Balance(bob), 1000.0);
  // A second start finds the same void match in the records. A refund repeated at each start would
  // show as 1050.
  server.Restart();
  EXPECT_DOUBLE_EQ(Balance(ann), 1000.0) << "returned once";
  const Json record = LastMatch(ann, lost["data"]["_id"].get<std::string>());
  EXPECT_EQ(record["reason"].get<std::string>().rfind("void:", 0), 0u) << record.dump();
}

// The seats come before the server that is built on them.
struct SeatsFirst {
  // Kept in a base class because bases are built in the order they are listed and before members.
  // As a member of Refereed the seats would not exist yet when Integrity's constructor is handed
  // the modules that use them.
  std::shared_ptr<server::TestSeats> seats = std::make_shared<server::TestSeats>();
};

// Rooms the test seats, and a referee of its own on the backend's ledger: a room's whole
// log is handed in at once, so how the match is settled follows from the log alone.
class Refereed : protected SeatsFirst, public Integrity {
 protected:
  Refereed() : Integrity(server::WithSeats(server::AllModules, seats)) {}
  // Gives -1 when the reply is no JSON object with "data", a number no real count of games can be.
  int Played(const Account& a) {
    const Json j = Json::parse(Get("/api/playerProfile", a.token).body, nullptr, false);
    return j.is_object() && j.contains("data") ? j["data"]["matchesPlayed"].get<int>() : -1;
  }
};

// The confirmed steps of a match of `options` up to the replay's end of it: slot 0 played by
// the autopilot, slot 1 by the autopilot too or, when it never joins, absent at every step.
roomsrv::StepLog LogOf(const autoplay::MatchOptions& options, bool secondJoins) {
  std::string error;
  // Create gives null and fills `error` when the header is not accepted. The failure is recorded
  // with ADD_FAILURE, since an ASSERT cannot be used in a function that returns a value; the
  // caller then gets an empty log.
  const auto runner = replay::MatchRunner::Create(online::Header(options), error);
  roomsrv::StepLog log;
  if (!runner) {
    ADD_FAILURE() << error;
    return log;
  }
  const autoplay::Autopilot pilots[] = {autoplay::Autopilot(0, options.Seed), autoplay::Autopilot(1, options.Seed)};
  // The step limit keeps the loop finite if the autopilots do not bring the match to its end.
  while (runner->CurrentMatch().Phase != MatchPhase::MatchEnd && runner->StepsDone() < autoplay::kMaxSteps) {
    // Made anew for each step, so no command of the step before is carried over.
    rooms::proto::ConfirmedStep confirmed{};
    for (size_t slot = 0; slot < confirmed.size(); ++slot) {
      if (slot == 1 && !secondJoins) {
        confirmed[slot].Flags = rooms::proto::kFlagSlotAbsent;
        continue;
      }
      // The pilot reads the runner's state as it stands before this step. Its answer covers the
      // slots, and the one it plays for is picked out.
      const replay::SlotStep mine = pilots[slot](*runner)[slot];
      // The command flag is set just for a step that carries a command; otherwise the entry holds
      // the packed angle and power alone.
      confirmed[slot] = {sim::Input{{mine.Angle, mine.Power}}.Packed(), mine.Command.empty() ? sim::kInputNone : sim::kInputCommand,
                         mine.Command};
    }
    // Appended before the runner plays it, so the log includes the step that ends the match.
    // Runner and log are fed from the same confirmed step, which keeps the pilots' view equal to
    // what a replay of the log will see.
    log.Append(confirmed);
    if (!runner->Step(replay::FromConfirmedStep(confirmed), error)) {
      ADD_FAILURE() << error;
      break;
    }
  }
  return log;
}

TEST_F(Refereed, AMatchAPlayerNeverJoinedIsVoidAndNoGamePlayedWhereAPlayedOneIsPaid) {
  const Account ann = SignUp("ann"), bob = SignUp("bob");
  struct Case {
    const char* name;
    bool bobJoins;
  };
  const Case cases[] = {{"bob never joined", false}, {"both played it to its end", true}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A room of its own for each case, refereed-1 and refereed-2, since outcomes are looked up by
    // room name.
    const std::string room = "refereed-" + std::to_string(++n);
    seats->Seat(room, ann.id, bob.id);
    // Taken before the entries are bought. The second case starts from what the first left behind,
    // so everything below is compared with these and not with fixed sums.
    const double annBefore = Balance(ann), bobBefore = Balance(bob);
    const int annPlayed = Played(ann), bobPlayed = Played(bob);
    Buy(ann, kPaid);
    Buy(bob, kPaid);
    const Json made = Json::parse(MakeMatch(ann, "ann", "bob", room, kPaid).body, nullptr, false);
    ASSERT_TRUE(made.contains("data")) << made.dump();
    const std::string matchId = made["data"]["_id"].get<std::string>();
    ASSERT_DOUBLE_EQ(Balance(ann), annBefore - 50);

    const autoplay::MatchOptions options = QuickMatch(7).Match;
    // Both players declare the same header, so the difference between the two cases comes from the
    // log alone.
    const std::string declared = replay::DeclaredHeader(online::Header(options));
    const roomsrv::MatchStart start{room, {ann.id, bob.id}, {declared, declared}};
    const roomsrv::StepLog log = LogOf(options, c.bobJoins);
    // Settle gives the verdict from the start and the log without a ledger. The referee below
    // judges the same log and also moves the money, and its outcome is then compared with this
    // verdict.
    const auto settled = observersrv::Referee::Settle(start, log);
    observersrv::Referee referee(seats->ledger, [](const std::string&, int, int32_t, const observersrv::Referee::Checksums&) {});
    referee.Started(start, log);
    // The referee has to be done before its outcome, the match record and the balances are read.
    ASSERT_TRUE(referee.Drain(std::chrono::seconds(60)));
    const std::string outcome = referee.Outcome(room).value_or("");
    const Json record = LastMatch(ann, matchId);

    if (!c.bobJoins) {
      // The verdict is either a reason for not settling, as text, or a settled match. The message
      // prints whichever came, and takes the settled match out only when there is no text.
      const auto* why = std::get_if<std::string>(&settled);
      EXPECT_EQ(why ? *why : "settled: " + std::get<server::SettledMatch>(settled).line, "a player never joined the match");
      EXPECT_EQ(outcome, "void: a player never joined the match");
      EXPECT_DOUBLE_EQ(Balance(ann), annBefore) << "ann's entry is back and no prize paid from bob's";
      EXPECT_DOUBLE_EQ(Balance(bob), bobBefore) << "bob's entry is back";
      EXPECT_EQ(Played(ann), annPlayed) << "no game played";
      EXPECT_EQ(Played(bob), bobPlayed);
      EXPECT_EQ(record["matchStatus"], "invalid") << record.dump();
      EXPECT_EQ(record["isGameValid"], false) << record.dump();
      EXPECT_EQ(record["winnerName"], "") << record.dump();
      // A report on a void match is answered with the reason, in the words the outcome carries
      // after "void: ".
      const Json answer = Json::parse(Report(ann, matchId, "ann", "bob", 1, 0).body, nullptr, false);
      EXPECT_EQ(answer.value("message", ""), "The match was void: a player never joined the match") << answer.dump();
    } else {
      const auto* s = std::get_if<server::SettledMatch>(&settled);
      ASSERT_NE(s, nullptr) << std::get<std::string>(settled);
      ASSERT_GE(s->winnerSlot, 0) << s->line;
      EXPECT_EQ(outcome, s->line);
      const bool annWon = s->winnerSlot == 0;
      // The entry of 50 is already off `annBefore`'s account, so the winner stands 90 - 50 = 40
      // above it and the loser 50 below.
      EXPECT_DOUBLE_EQ(Balance(ann), annBefore + (annWon ? 40 : -50)) << "one prize of 90 from the two entries of 50";
      EXPECT_DOUBLE_EQ(Balance(bob), bobBefore + (annWon ? -50 : 40));
      EXPECT_EQ(Played(ann), annPlayed + 1);
      EXPECT_EQ(Played(bob), bobPlayed + 1);
      EXPECT_EQ(record["isGameValid"], true) << record.dump();
      EXPECT_EQ(record["winnerName"], annWon ? "ann" : "bob") << record.dump();
    }
  }
}

TEST_F(Integrity, AForgedChecksumLeavesTheHonestSidePlayingAndMarksTheForger) {
  const Account ann = SignUp("ann"), bob = SignUp("bob");
  Side& honest = Join(ann, "forged-1", QuickMatch(11));
  // Bob's simulation stays true and just the checksums he sends from step 40 on are false. That is
  // why his own result can still be held against ann's below.
  Side& forger = Join(bob, "forged-1", QuickMatch(11), ForgeChecksumsFrom(40));
  ASSERT_TRUE(Play(std::chrono::seconds(240)));
  ASSERT_TRUE(honest.match->Ended()) << honest.match->Error();
  EXPECT_EQ(honest.match->DesyncStep(), -1) << "the honest side is never told it went wrong";
  // The checksums before step 40 went out unaltered, so no earlier step can be the one he is told
  // of.
  EXPECT_GE(forger.match->DesyncStep(), 40) << "the forger is";
  EXPECT_EQ(forger.match->Result(), honest.match->Result()) << "its replay of the room's log is the honest one";
  EXPECT_EQ(Outcome(ann, "forged-1"), honest.match->Result());
}

TEST_F(Integrity, ASideWhoseSimulationWentWrongIsToldAloneAndFollowsTheRoomsLogAgain) {
  const Account ann = SignUp("ann"), bob = SignUp("bob");
  // The fault is set outside the Match part of the options, which stays equal to ann's, so both
  // still declare the same match.
  online::Options broken = QuickMatch(17);
  broken.AlterAtStep = 120;  // bob's own simulation goes wrong there, once
  Side& honest = Join(ann, "resync-1", QuickMatch(17));
  Side& wrong = Join(bob, "resync-1", broken);
  ASSERT_TRUE(Play(std::chrono::seconds(240)));
  ASSERT_TRUE(honest.match->Ended() && wrong.match->Ended()) << honest.match->Error() << " / " << wrong.match->Error();
  EXPECT_EQ(honest.match->DesyncStep(), -1);
  EXPECT_EQ(wrong.match->DesyncStep(), 120) << "told of the first step its checksum left the server's replay";
  // Being told is not enough: without at least one replay of the room's log bob's state would stay
  // wrong from step 120 on.
  EXPECT_GE(wrong.match->Resyncs(), 1);
  EXPECT_EQ(wrong.match->Result(), honest.match->Result()) << "after the replay of the room's log it plays the same match";
  EXPECT_EQ(Outcome(ann, "resync-1"), honest.match->Result());
}

TEST_F(Integrity, ALoggedOutTokenIsRefusedByTheRoutesAndTheRoomService) {
  const Account dave = SignUp("dave");
  // Shows that the token worked, so the 401 further down comes from the logout.
  EXPECT_EQ(Get("/api/wallet/walletBalance", dave.token).status, 200);
  EXPECT_EQ(Post("/api/auth/logout", Json::object(), dave.token).status, 200);
  EXPECT_EQ(Get("/api/wallet/walletBalance", dave.token).status, 401);
  EXPECT_EQ(Post("/api/auth/logout", Json::object(), dave.token).status, 401);
  // The room service takes the connection and answers with a message. Await would give nothing if
  // the connection just closed, so the code can be checked.
  Cheater c(server.Port(), "dave", dave.token);
  const auto refused = c.Await<proto::Refused>();
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->Code, rooms::codes::kInvalidAuthentication);
}

}  // namespace
}  // namespace integritytest

namespace integritytest {
namespace {

TEST_F(Integrity, APeersEndMatchIsItsLeavingNotAWinAndAStepZeroCommandChangesNothing) {
  const Account ann = SignUp("ann"), bob = SignUp("bob");
  // Bob ends the match at step 600 as if it were his to end: the server makes it his forfeit.
  Side& a = Join(ann, "ended-1", QuickMatch(21), InjectAt(0, CommandBytes(CommandEndMatch{})));
  Side& b = Join(bob, "ended-1", QuickMatch(21), InjectAt(600, CommandBytes(CommandEndMatch{})));
  ASSERT_TRUE(Play(std::chrono::seconds(240)));
  ASSERT_TRUE(a.match->Ended() && b.match->Ended()) << a.match->Error() << " / " << b.match->Error();
  EXPECT_EQ(a.match->Result(), b.match->Result());
  EXPECT_NE(a.match->Result().find("winner=0 reason=Forfeit"), std::string::npos) << a.match->Result();
  EXPECT_EQ(Outcome(ann, "ended-1"), a.match->Result());
}

TEST_F(Integrity, JunkPayloadsCloseTheirSenderAndAWatcherCannotWriteTheRoom) {
  const Account ann = SignUp("ann"), bob = SignUp("bob"), cid = SignUp("cid");
  Cheater a(server.Port(), "ann", ann.token), b(server.Port(), "bob", bob.token), w(server.Port(), "cid", cid.token);
  // Each connection must be welcomed before it asks for a room.
  for (Cheater* c : {&a, &b, &w}) ASSERT_TRUE(c->Await<proto::Welcome>());
  proto::EnterRoom enter;
  enter.Mode = proto::EnterMode::JoinOrCreate;
  enter.Name = "junk-1";
  enter.Options.PlayerTtlMs = 60000;
  // They enter one at a time, each waiting for its Joined, so ann is actor 1, bob actor 2 and cid
  // actor 3. The numbers used below rest on that order.
  for (Cheater* c : {&a, &b, &w}) {
    c->Send(enter);
    ASSERT_TRUE(c->Await<proto::Joined>());
  }
  // Once the two players declared their match, the third member is a watcher: it writes
  // nothing of the room. The watcher waits until it has seen both declarations.
  for (int32_t actor = 1; actor <= 2; ++actor) {
    proto::SetProperties declare;
    declare.Actor = actor;
    declare.Props = {{std::string(rooms::kMatchHeaderKey), std::string("00")}};
    (actor == 1 ? a : b).Send(declare);
    std::optional<proto::PropertiesChanged> seen;
    // Changes made by another actor are passed over. An empty answer, from a closed connection or
    // a time-out, ends the loop too, and the assertion below reports it.
    do seen = w.Await<proto::PropertiesChanged>();
    while (seen && seen->Actor != actor);
    ASSERT_TRUE(seen) << "the declaration of actor " << actor;
  }
  // With no actor named, the write is meant for the room's own properties and not for a member's.
  proto::SetProperties write;
  write.Props = {{"state", int32_t{66}}};
  w.Send(write);
  const auto refused = w.Await<proto::OpFailed>();
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->Code, rooms::codes::kInvalidOperation) << refused->Message;
  // Visibility is a second way to change the room, sent without any properties, and has to be
  // refused as well.
  proto::SetProperties hide;
  hide.Visible = false;
  w.Send(hide);
  EXPECT_TRUE(w.Await<proto::OpFailed>());
  // Its own properties are its own.
  proto::SetProperties mine;
  mine.Actor = 3;
  mine.Props = {{"TG", std::string("watcher")}};
  w.Send(mine);
  // The changes of actors 1 and 2 were read in the loop above, so this one answers the watcher's
  // own write.
  EXPECT_TRUE(w.Await<proto::PropertiesChanged>());

  // 2 KB of junk as an input's payload, with the command flag or without: the sender is closed.
  proto::SendInput junk;
  junk.Step = 3;
  junk.Payload.assign(2048, 0x5a);
  b.Send(junk);
  EXPECT_TRUE(b.Await<proto::Refused>());
  // The refusal arrives ahead of the connection's end, so reading goes on for up to 500 ms until
  // the end shows in Closed.
  b.Drain(std::chrono::milliseconds(500));
  EXPECT_TRUE(b.Closed());
  // The same junk again, now marked as a command, from the player whose connection is still open.
  junk.Flags = sim::kInputCommand;
  a.Send(junk);
  EXPECT_TRUE(a.Await<proto::Refused>());
  a.Drain(std::chrono::milliseconds(500));
  EXPECT_TRUE(a.Closed());
}

TEST_F(Integrity, ASideThatSendsJunkMidMatchIsClosedAndTheHonestSidePlaysToTheEnd) {
  const Account ann = SignUp("ann"), bob = SignUp("bob");
  Side& a = Join(ann, "junk-2", QuickMatch(23));
  Side& b = Join(bob, "junk-2", QuickMatch(23), InjectAt(300, std::vector<uint8_t>(2048, 0x5a)));
  // Bob is cut off and may not reach an end, so waiting for every side could use up the whole
  // limit. The run stops when ann ends or fails, and the next line tells which it was.
  ASSERT_TRUE(Play(std::chrono::seconds(240), [&] { return a.match->Ended() || !a.match->Error().empty(); }));
  ASSERT_TRUE(a.match->Ended()) << a.match->Error();
  EXPECT_FALSE(b.client->IsConnectedAndReady()) << "the junk's sender is closed";
  // Bob may still have confirmed steps to play when he is cut off, so the bound is 900 and not
  // exactly 300.
  EXPECT_LT(b.match->VerifiedSteps(), 300 + 600) << "and goes no further";
  EXPECT_NE(a.match->Result().find("winner=0"), std::string::npos) << a.match->Result();
  EXPECT_EQ(Outcome(ann, "junk-2"), a.match->Result());
}

TEST_F(Integrity, OneAccountCannotTakeTheRoomsOfEveryoneElse) {
  const Account mal = SignUp("mallory"), ann = SignUp("ann");
  Cheater m(server.Port(), "mallory", mal.token);
  ASSERT_TRUE(m.Await<proto::Welcome>());
  proto::EnterRoom create;
  create.Mode = proto::EnterMode::Create;
  create.Options.EmptyRoomTtlMs = INT32_MAX;  // asked for ever: kept minutes at most
  int made = 0;
  // More tries than the limit allows, so the loop is ended by a refusal and not by its own count.
  for (int i = 0; i < 40; ++i) {
    m.Send(create);
    // A create that is not granted brings no Joined; the wait of at most 2 seconds then gives
    // nothing and the count stops.
    const auto joined = m.Await<proto::Joined>(std::chrono::milliseconds(2000));
    if (!joined) break;
    ++made;
    // Mallory leaves each room before making the next. The empty rooms live on for the time asked,
    // and so still count against the account.
    m.Send(proto::LeaveRoom{false});
    ASSERT_TRUE(m.Await<proto::Left>());
  }
  EXPECT_EQ(made, 16) << "rooms per account";
  Cheater a(server.Port(), "ann", ann.token);
  ASSERT_TRUE(a.Await<proto::Welcome>());
  // The same request as mallory's, so the account is the one thing that differs.
  a.Send(create);
  EXPECT_TRUE(a.Await<proto::Joined>()) << "another player still makes rooms";
}

}  // namespace
}  // namespace integritytest

namespace integritytest {
namespace {

// Two hand-written players in a room: the relay runs once both places are held.
struct RawPair {
  // Checks here are EXPECT, as ASSERT cannot be used in a constructor. The first account enters
  // before the second, which gives it slot 0 and the other slot 1.
  RawPair(Integrity& t, std::uint16_t port, const Account& one, const Account& two, const std::string& room)
      : a(port, one.name, one.token), b(port, two.name, two.token) {
    EXPECT_TRUE(a.Await<proto::Welcome>());
    EXPECT_TRUE(b.Await<proto::Welcome>());
    proto::EnterRoom enter;
    enter.Mode = proto::EnterMode::JoinOrCreate;
    enter.Name = room;
    enter.Options.PlayerTtlMs = 60000;
    a.Send(enter);
    EXPECT_TRUE(a.Await<proto::Joined>());
    b.Send(enter);
    EXPECT_TRUE(b.Await<proto::Joined>());
    (void)t;
  }
  Cheater a, b;
};

TEST_F(Integrity, AShotSentAfterItsStepWasConfirmedIsPlayedWithTheNextOpenStep) {
  const Account ann = SignUp("ann"), bob = SignUp("bob");
  RawPair pair(*this, server.Port(), ann, bob, "late-1");
  // Ann keeps the pace; bob is held up past his steps' time-out, then sends his shot for step 2.
  proto::SendInput ahead;
  // One message holds the input for step 0 and 19 more in `Then`, so ann has sent steps 0 to 19
  // and the relay waits for bob alone.
  ahead.Step = 0;
  ahead.Then.resize(19);
  pair.a.Send(ahead);
  int32_t confirmed = 0;
  while (confirmed < 6) {
    const auto steps = pair.a.Await<proto::Steps>();
    ASSERT_TRUE(steps) << "the relay confirms ann's steps with bob marked not present";
    // The first step still open: a batch from step 4 with two entries gives 6, so steps 0 to 5 are
    // confirmed. Once this reaches 6, step 2 is surely past.
    confirmed = steps->First + static_cast<int32_t>(steps->Entries.size());
  }
  proto::SendInput shot;
  shot.Step = 2;
  shot.Flags = proto::kFlagCommand;
  shot.Payload = CommandBytes(CommandReleaseDisc{});
  pair.b.Send(shot);
  std::optional<int32_t> playedAt;
  for (int i = 0; i < 40 && !playedAt; ++i) {
    const auto steps = pair.a.Await<proto::Steps>();
    ASSERT_TRUE(steps);
    // Index 1 is bob's slot, and entry k of a batch is step First + k. The payload is compared
    // whole, so an empty input cannot pass for the shot.
    for (size_t k = 0; k < steps->Entries.size(); ++k)
      if (steps->Entries[k][1].Payload == shot.Payload) playedAt = steps->First + static_cast<int32_t>(k);
  }
  ASSERT_TRUE(playedAt) << "the late shot is not lost";
  // A confirmed step is not rewritten: the shot may land on the first open step or later, not on
  // step 2.
  EXPECT_GE(*playedAt, confirmed);
}

TEST_F(Integrity, ASideThatStopsSendingCannotHoldTheMatchPastItsDeadlineByTheServersClock) {
  const Account ann = SignUp("ann"), bob = SignUp("bob");
  online::Options o = QuickMatch(13);
  // Ten goals, so that the deadline and not the score ends the match.
  o.Match.Goals = 10;
  o.Match.DeadlineSeconds = 4;
  // The match counts 60 steps to a second, so its own deadline falls at step 240. An end before
  // that step must come from the server's clock.
  const int32_t deadlineSteps = 4 * 60;
  Side& a = Join(ann, "deadline-1", o);
  Side& b = Join(bob, "deadline-1", o);
  // Bob declares the match and plays a few steps, then sends nothing more and stays: each
  // step waits its time-out for him, far slower than the match's own clock.
  b.silentFrom = 10;
  ASSERT_TRUE(Play(std::chrono::seconds(120), [&] { return a.match->Ended() || !a.match->Error().empty(); }));
  ASSERT_TRUE(a.match->Ended()) << a.match->Error();
  const ResultParts r = PartsOf(a.match->Result());
  EXPECT_EQ(r.reason, "Normal") << "the server's end, not the match's own deadline step: " << a.match->Result();
  EXPECT_LT(a.match->VerifiedSteps(), deadlineSteps) << a.match->Result();
  EXPECT_EQ(Outcome(ann, "deadline-1"), a.match->Result());
}

TEST_F(Integrity, AVanishedOpponentLeavesTheOtherPlayingAtTheGamesPaceToTheMatchsEnd) {
  const Account ann = SignUp("ann"), bob = SignUp("bob");
  Side& a = Join(ann, "vanish-1", QuickMatch(9));
  Side& b = Join(bob, "vanish-1", QuickMatch(9));
  ASSERT_TRUE(Play(std::chrono::seconds(60), [&] { return a.match->VerifiedSteps() >= 300; }));
  // Bob's game is gone without a word: his connection drops, he never comes back.
  (void)b;
  // Bob joined last, so this destroys his side together with its connection, and `b` refers to
  // nothing afterwards.
  sides.pop_back();
  const int32_t before = a.match->VerifiedSteps();
  ASSERT_TRUE(Play(std::chrono::seconds(120))) << "at step " << a.match->VerifiedSteps() << " of " << before;
  ASSERT_TRUE(a.match->Ended()) << a.match->Error();
  EXPECT_NE(a.match->Result().find("winner=0"), std::string::npos) << a.match->Result();
  EXPECT_EQ(Outcome(ann, "vanish-1"), a.match->Result());
}

}  // namespace
}  // namespace integritytest

namespace integritytest {
namespace {

// This side's next input carries `command` (once) as soon as `when` says so.
Rewrite InjectWhen(std::function<bool()> when, std::vector<uint8_t> command) {
  // Shared and not held by value, because std::function copies what it holds; all copies then
  // agree that the command has been sent.
  auto done = std::make_shared<bool>(false);
  return [when = std::move(when), command = std::move(command), done](std::vector<uint8_t> bytes) {
    if (*done) return bytes;
    proto::Decoded d = proto::Decode(bytes);
    auto* in = d.Value ? std::get_if<proto::SendInput>(&*d.Value) : nullptr;
    // `when` is asked last, and just for a message that can carry the command. It may record its
    // yes, as the one used below does, so a yes must be acted on at once.
    if (!in || !when()) return bytes;
    *done = true;
    in->Flags |= sim::kInputCommand;
    in->Payload = command;
    return proto::Encode(*d.Value);
  };
}

TEST_F(Integrity, ASideAheadThatEndsTheMatchOrGoesGainsNothingAndTheOtherIsPaid) {
  const Account ann = SignUp("ann"), bob = SignUp("bob");
  // The sums expected after each case, carried from the first way into the second.
  std::map<std::string, double> balance{{"ann", 1000.0}, {"bob", 1000.0}};
  struct Way {
    const char* name;
    bool endMatch;  // sends the end-match; otherwise its game goes without a word
  };
  for (const Way way : {Way{"an end-match", true}, Way{"a dropped connection", false}}) {
    SCOPED_TRACE(way.name);
    const std::string room = std::string("ahead-") + (way.endMatch ? "end" : "gone");
    Buy(ann, kPaid);
    Buy(bob, kPaid);
    // Whichever side leads first is the cheater: it ends its part there.
    std::array<Side*, 2> at{};
    // The slot of the side that led first, -1 until one does. Both sides' checks share it, so at
    // most one of them becomes the cheater.
    auto cheater = std::make_shared<int>(-1);
    const auto ahead = [&at, cheater](int slot) {
      return [&at, cheater, slot] {
        // The slot's pointer is still null while Join runs, and messages sent during that time ask
        // this too.
        if (*cheater >= 0 || !at[static_cast<size_t>(slot)]) return false;
        const Match& m = at[static_cast<size_t>(slot)]->match->CurrentMatch();
        // Strictly ahead: 0-0 or 1-1 does not count, while 1-0 makes slot 0 the cheater.
        if (m.Players[static_cast<size_t>(slot)].Score <= m.Players[static_cast<size_t>(1 - slot)].Score) return false;
        *cheater = slot;
        return true;
      };
    };
    online::Options o = QuickMatch(31);
    // With one goal the leader would already have won. Three leave a match under way at 1-0.
    o.Match.Goals = 3;
    const std::vector<uint8_t> end = CommandBytes(CommandEndMatch{});
    at[0] = &Join(ann, room, o, way.endMatch ? InjectWhen(ahead(0), end) : Rewrite{});
    at[1] = &Join(bob, room, o, way.endMatch ? InjectWhen(ahead(1), end) : Rewrite{});
    const Json made = Json::parse(MakeMatch(ann, "ann", "bob", room, kPaid).body, nullptr, false);
    ASSERT_TRUE(made.contains("data")) << made.dump();
    const std::string matchId = made["data"]["_id"].get<std::string>();
    Side* honest = nullptr;
    if (way.endMatch) {
      ASSERT_TRUE(Play(std::chrono::seconds(240)));
      ASSERT_GE(*cheater, 0) << "someone led";
      honest = at[static_cast<size_t>(1 - *cheater)];
      EXPECT_EQ(at[0]->match->Result(), at[1]->match->Result());
    } else {
      const auto check0 = ahead(0), check1 = ahead(1);
      // The checks look from outside here, between frames, and the first yes stops the run with
      // the cheater's slot recorded.
      ASSERT_TRUE(Play(std::chrono::seconds(240), [&] { return check0() || check1(); }));
      ASSERT_GE(*cheater, 0) << "someone led";
      honest = at[static_cast<size_t>(1 - *cheater)];
      // Destroys the leader's side and so drops its connection. Its pointer in `at` must not be
      // followed any more; `honest` was taken before.
      std::erase_if(sides, [&](const std::unique_ptr<Side>& s) { return s.get() == at[static_cast<size_t>(*cheater)]; });
      ASSERT_TRUE(Play(std::chrono::seconds(240)));
    }
    ASSERT_TRUE(honest->match->Ended()) << honest->match->Error();
    const ResultParts r = PartsOf(honest->match->Result());
    EXPECT_EQ(r.winner, 1 - *cheater) << honest->match->Result();
    EXPECT_NE(r.reason, "Normal") << "ended as the cheater's leaving: " << honest->match->Result();
    EXPECT_EQ(Outcome(ann, room), honest->match->Result()) << "the server settles the same";

    const Account& winner = r.winner == 0 ? ann : bob;
    const Account& loser = r.winner == 0 ? bob : ann;
    // The score the leader claims: 1-0 if slot 0 led, 0-1 if slot 1 did, each in keeping with the
    // winner it names.
    const int lead0 = *cheater == 0 ? 1 : 0;
    const auto claim = Report(loser, matchId, "ann", "bob", lead0, 1 - lead0, loser.name);
    EXPECT_EQ(claim.status, 409) << "the leader's claim of a win: " << claim.body;
    const auto truth = Report(winner, matchId, "ann", "bob", r.a, r.b, winner.name, r.reason);
    EXPECT_EQ(truth.status, 200) << truth.body;
    // The winner gets 90 for an entry of 50, so it gains 40. If one account wins both ways it ends
    // at 1080 and the other at 900.
    balance[winner.name] += 40;
    balance[loser.name] -= 50;
    EXPECT_DOUBLE_EQ(Balance(ann), balance["ann"]);
    EXPECT_DOUBLE_EQ(Balance(bob), balance["bob"]);
    // The rewrites refer to `at`, which ends with this pass of the loop, so the sides holding them
    // go first.
    sides.clear();
  }
}

TEST_F(Integrity, ASideStalledMidTurnStillHasItsShotPlayedAndBothFinishTheSameMatch) {
  const Account ann = SignUp("ann"), bob = SignUp("bob");
  Side& a = Join(ann, "stall-1", QuickMatch(19));
  Side& b = Join(bob, "stall-1", QuickMatch(19));
  // Bob's phone freezes for 150 ms in one of his turns, his shot still to take: the
  // steps go on without him meanwhile, and what he sends after is late.
  int32_t stallTurn = -1, stallStep = -1;
  b.stallFor = std::chrono::milliseconds(150);
  // Asked before each frame until it says yes, so the step and turn recorded here are those of the
  // one stall. Disc selection in bob's own turn means his shot has not been taken yet.
  b.stallWhen = [&](online::OnlineMatch& m) {
    const Match& now = m.CurrentMatch();
    if (now.TurnData.Number < 2 || now.TurnData.Player != PlayerRef::FromSlot(1) || now.Phase != MatchPhase::DiscSelect) return false;
    stallTurn = now.TurnData.Number;
    stallStep = m.VerifiedSteps();
    return true;
  };
  // Where ann's match leaves that turn.
  int32_t turnLeft = -1;
  // The condition is used to watch and not to stop: it returns false each time, and the run lasts
  // until both sides have ended.
  ASSERT_TRUE(Play(std::chrono::seconds(240), [&] {
    if (stallTurn >= 0 && turnLeft < 0 && a.match->CurrentMatch().TurnData.Number > stallTurn) turnLeft = a.match->VerifiedSteps();
    return false;
  }));
  ASSERT_GE(stallTurn, 0) << "bob had a turn";
  ASSERT_TRUE(a.match->Ended() && b.match->Ended()) << a.match->Error() << " / " << b.match->Error();
  EXPECT_EQ(a.match->Result(), b.match->Result());
  // Equal checksums say more than equal result lines: the final states match, not just the score.
  EXPECT_EQ(a.match->Checksum(), b.match->Checksum());
  EXPECT_EQ(Outcome(ann, "stall-1"), a.match->Result());
  // Bob's shot of that turn is in the room's steps, before the turn was over.
  const auto& played = a.match->Played();
  // If the match ended within that turn, ann never saw a later one, and the search runs to her
  // last step.
  const size_t until = turnLeft < 0 ? played.size() : static_cast<size_t>(turnLeft);
  const std::vector<uint8_t> release = CommandBytes(CommandReleaseDisc{});
  bool shot = false;
  // The index is the step and [1] is bob's slot. The search starts where bob stood when he froze,
  // so a shot from an earlier turn of his is not taken for this one.
  for (size_t s = static_cast<size_t>(stallStep); s < until && !shot; ++s) shot = played[s][1].Command == release;
  EXPECT_TRUE(shot) << "bob's shot between steps " << stallStep << " and " << until << " of turn " << stallTurn;
}

}  // namespace
}  // namespace integritytest
