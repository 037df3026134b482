// The tournament service as players and cheaters meet it over HTTP and in its match
// rooms: the fee is taken once per sign-up whatever is replayed, identities are the
// tokens' and never a sent id, parties take only who the rules let in, results come
// only from the server's own settlement of a room's inputs (a claimed result has no
// road in, a room played by outsiders does not count), deadlines decide matches
// nobody finished, and a 64-player tournament runs to its winner on real matches.

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "servers/tournaments/tournament_book.h"
#include "simulation/messages/commands.h"
#include "simulation/replay/match_runner.h"
#include "tests/online_integrity/integrity_fixture.h"

namespace integritytest {
namespace {

std::atomic<std::int64_t> gClock{1'900'000'000};
tournamentsrv::TournamentsModule* gModule = nullptr;

server::ModuleFactory WithClock() {
  return [](const server::ServerConfig& c) {
    tournamentsrv::ModuleOptions o;
    o.now = [] { return gClock.load(); };
    o.seed = false;
    o.ticker = false;
    auto modules = server::AllModulesWith(c, std::move(o));
    for (auto& m : modules)
      if (m->Name() == "tournaments") gModule = static_cast<tournamentsrv::TournamentsModule*>(m.get());
    return modules;
  };
}

online::Options Quick(int32_t seed) {
  online::Options o;
  o.Match.Seed = seed;
  o.Match.Goals = 1;
  o.StepsPerSecond = 0;
  return o;
}

class Tournaments : public Integrity {
 protected:
  // Many accounts from one address, hashed at a test's cost.
  Tournaments()
      : Integrity(WithClock(), [](server::ServerConfig& c) {
          c.registrationsPerHour = 1000;
          c.maxConnectionsPerAddress = 1000;  // 64 bots on one address
          c.passwordPasses = 1;
          c.passwordMemoryKiB = 64;
        }) {}

  tournamentsrv::Book& Book() { return *gModule->State(); }
  std::int64_t Make(Json def) {
    def["invitationOpensAt"] = gClock.load();
    if (!def.contains("startsAt")) def["startsAt"] = gClock.load() + 600;
    if (!def.contains("name")) def["name"] = "Cup";
    return Book().Create(tournamentsrv::ReadDefinition(def, gClock.load()));
  }
  Json Call(const Account& a, const std::string& method, const std::string& path, const Json& body = Json::object()) {
    const auto r = method == "GET" ? Get(path, a.token) : Post(path, body, a.token);
    const Json j = Json::parse(r.body, nullptr, false);
    return j.is_object() ? j : Json{{"status", false}, {"raw", r.body}, {"http", r.status}};
  }
  Json Of(const Account& a, std::int64_t id) { return Call(a, "GET", Tp(id))["data"]; }
  static std::string Tp(std::int64_t id, const std::string& rest = "") { return "/tournaments/" + std::to_string(id) + rest; }
  void StartAt(std::int64_t id, const Account& asking) {
    gClock = Of(asking, id)["startsAt"].get<std::int64_t>();
    Book().Advance();
  }
  // A fresh tournament of two players (named from `tag`), started: their match under way.
  struct Duel {
    Account a, b;
    std::int64_t id = 0;
    Json match;
  };
  Duel StartDuel(const std::string& tag) {
    Duel d;
    d.a = SignUp(tag + "a");
    d.b = SignUp(tag + "b");
    d.id = Make({});
    for (const Account* who : {&d.a, &d.b}) EXPECT_EQ(Call(*who, "POST", Tp(d.id, "/signup"))["status"], true);
    StartAt(d.id, d.a);
    d.match = Of(d.a, d.id)["activeMatch"];
    return d;
  }
  // The referee's word on a room, as it hands it in.
  void Settle(const std::string& room, std::int64_t p0, std::int64_t p1, int winnerSlot) {
    server::SettledMatch m;
    m.room = room;
    m.players = {p0, p1};
    m.goals = {winnerSlot == 0 ? 1 : 0, winnerSlot == 1 ? 1 : 0};
    m.winnerSlot = winnerSlot;
    m.reason = "Normal";
    Book().Settled(m);
  }
};

TEST_F(Tournaments, TheFeeIsTakenOncePerSignUpAndReturnedOnceWhenItIsCancelled) {
  const Account ann = SignUp("ann"), bob = SignUp("bob");
  const double start = Balance(ann);
  const std::int64_t id = Make({{"entryFee", 5000}});
  // A replayed sign-up (twice, and once more with another id in the body) charges once.
  for (int i = 0; i < 3; ++i) {
    Json r = Call(ann, "POST", Tp(id, "/signup"), {{"playerId", bob.id}, {"userId", bob.id}});
    EXPECT_EQ(r["status"], true) << r.dump();
    EXPECT_EQ(r["data"]["inviteStatus"], 1);
  }
  EXPECT_DOUBLE_EQ(Balance(ann), start - 50);
  EXPECT_DOUBLE_EQ(Balance(bob), start) << "the sent id signed nobody else up";
  EXPECT_TRUE(Of(bob, id)["invite"].is_null());
  // Out and in again: the fee back, then taken again; and out once more.
  EXPECT_EQ(Call(ann, "POST", Tp(id, "/signout"))["status"], true);
  EXPECT_EQ(Call(ann, "POST", Tp(id, "/signout"))["code"], "notSignedUp") << "a replayed sign-out returns nothing twice";
  EXPECT_DOUBLE_EQ(Balance(ann), start);
  EXPECT_EQ(Call(ann, "POST", Tp(id, "/signup"))["status"], true);
  EXPECT_DOUBLE_EQ(Balance(ann), start - 50);
  // Alone at the start: cancelled, the fee back once.
  StartAt(id, ann);
  EXPECT_EQ(Of(ann, id)["status"], 4);
  Book().Advance();
  EXPECT_DOUBLE_EQ(Balance(ann), start);
  EXPECT_EQ(Call(ann, "POST", Tp(id, "/signup"))["code"], "regClosed");
  // Without the token nothing answers.
  EXPECT_EQ(Post(Tp(id, "/signup"), Json::object()).status, 401);
}

// A tournament's game on the game backend: its ticket is the sign-up's entry, paid once.
// Asking for it, buying it again and again, or skipping it moves no money; someone out of
// the tournament, or out of its matches, gets none and can buy none.
TEST_F(Tournaments, ATournamentsTicketIsTheSignUpsEntryAndIsNeverPaidForAgain) {
  const Account ann = SignUp("ann"), bob = SignUp("bob"), cat = SignUp("cat");
  const double start = Balance(ann);
  const std::int64_t id = Make({{"entryFee", 5000}});
  for (const Account* a : {&ann, &bob}) ASSERT_EQ(Call(*a, "POST", Tp(id, "/signup"))["status"], true);
  const std::string sdk = "/api/tournament/sdk/gameId/";
  const std::string game = Call(ann, "GET", sdk + std::to_string(id))["data"]["_id"];
  EXPECT_EQ(game, "tournament-" + std::to_string(id));
  // Garbled, unknown or unsigned requests for the game id.
  EXPECT_EQ(Get(sdk + "x1", ann.token).status, 400);
  EXPECT_EQ(Get(sdk + "-1", ann.token).status, 400);
  EXPECT_EQ(Get(sdk + std::to_string(id + 100), ann.token).status, 404);
  EXPECT_EQ(Get(sdk + std::to_string(id), "").status, 401);
  const auto held = [&](const Account& a) { return Call(a, "GET", "/api/getBetAvailability?gameId=" + game)["data"]["remaining"]; };
  const auto buy = [&](const Account& a, const std::string& gameId, const std::string& amount) {
    const auto r = st::Call(server.Port(), "POST", "/api/purchaseBet", "mode=wallet&gameId=" + gameId + "&amount=" + amount,
                            {{"Authorization", a.token}, {"Content-Type", "application/x-www-form-urlencoded"}});
    return Json::parse(r.body, nullptr, false);
  };
  // Before the start nobody has a match to play.
  EXPECT_EQ(held(ann), 0);
  StartAt(id, ann);
  EXPECT_EQ(held(ann), 1);
  EXPECT_EQ(held(bob), 1);
  EXPECT_EQ(held(cat), 0) << "cat never signed up";
  // Bought again, replayed, with a claimed amount: held already, nothing taken.
  for (const std::string amount : {"0", "0", "5000", "-5000"}) EXPECT_EQ(buy(ann, game, amount)["status"], true);
  EXPECT_DOUBLE_EQ(Balance(ann), start - 50);
  EXPECT_EQ(held(ann), 1);
  // An outsider buys no way in, and pays nothing for trying; nor for another spelling.
  EXPECT_EQ(buy(cat, game, "0")["status"], false);
  EXPECT_EQ(buy(cat, "tournament-0" + std::to_string(id), "0")["status"], false);
  EXPECT_EQ(held(cat), 0);
  EXPECT_DOUBLE_EQ(Balance(cat), start);
  EXPECT_EQ(Call(cat, "GET", "/api/getBetAvailability?gameId=tournament-" + std::to_string(id + 100))["status"], false);
  // Skipping the ticket: the match's session opens all the same (the fee is paid), for
  // the match's players only.
  const std::string match = "/tournaments/match/" + std::to_string(Of(ann, id)["activeMatch"]["id"].get<std::int64_t>());
  ASSERT_EQ(Call(ann, "POST", match + "/join")["status"], true);
  ASSERT_EQ(Call(bob, "POST", match + "/join")["status"], true);
  EXPECT_EQ(Call(ann, "POST", match + "/session")["status"], true);
  EXPECT_EQ(Call(cat, "POST", match + "/session")["code"], "notInMatch");
  // The final settled: nobody has a match left, and no ticket is sold for one.
  Settle(Of(ann, id)["activeMatch"]["room"], ann.id, bob.id, 0);
  for (const Account* a : {&ann, &bob}) {
    EXPECT_EQ(held(*a), 0);
    EXPECT_EQ(buy(*a, game, "0")["status"], false);
  }
  EXPECT_DOUBLE_EQ(Balance(bob), start - 50);
}

TEST_F(Tournaments, ASignUpThePurseRefusesTakesNothingAndSaysWhy) {
  const Account ann = SignUp("ann");
  const double start = Balance(ann);
  const std::int64_t id = Make({{"entryFee", static_cast<std::int64_t>(start * 100) + 1}});
  Json r = Call(ann, "POST", Tp(id, "/signup"));
  EXPECT_EQ(r["status"], false);
  EXPECT_EQ(r["code"], "failed");
  EXPECT_EQ(Of(ann, id)["invite"]["status"], 5) << "sign-up failed";
  EXPECT_DOUBLE_EQ(Balance(ann), start);
}

TEST_F(Tournaments, PartiesTakeOnlyWhoTheRulesLetIn) {
  const Account ann = SignUp("ann"), bob = SignUp("bob"), cat = SignUp("cat"), dan = SignUp("dan");
  const std::int64_t id = Make({{"partySize", 2}});
  const std::int64_t solo = Make({{"partySize", 1}});
  EXPECT_EQ(Call(ann, "POST", Tp(id, "/party/code"))["code"], "notSignedUp");
  for (const Account* a : {&ann, &bob, &cat}) ASSERT_EQ(Call(*a, "POST", Tp(id, "/signup"))["status"], true);
  ASSERT_EQ(Call(ann, "POST", Tp(solo, "/signup"))["status"], true);
  EXPECT_EQ(Call(ann, "POST", Tp(solo, "/party/code"))["code"], "other") << "a tournament played alone has no parties";
  Json code = Call(ann, "POST", Tp(id, "/party/code"));
  ASSERT_EQ(code["status"], true) << code.dump();
  const std::string c = code["data"]["code"];
  EXPECT_EQ(c.size(), 6u);
  EXPECT_EQ(Call(ann, "POST", Tp(id, "/party/code"))["data"]["code"], c) << "asked again: the same code";
  struct Case {
    const Account* who;
    std::string code, expected;
  };
  const std::string other = c[0] == 'A' ? "B" + c.substr(1) : "A" + c.substr(1);
  for (const Case& k : std::vector<Case>{{&dan, c, "notSignedUp"}, {&bob, "abc", "malformed"}, {&bob, c + "X", "malformed"},
                                         {&bob, "a" + c.substr(1), "malformed"}, {&bob, other, "notExist"}, {&bob, c, "ok"},
                                         {&cat, c, "full"}}) {
    Json r = Call(*k.who, "POST", Tp(id, "/party/join"), {{"code", k.code}});
    EXPECT_EQ(r["code"], k.expected) << k.who->name << " with " << k.code << ": " << r.dump();
  }
  Json party = Of(bob, id)["party"];
  ASSERT_EQ(party["users"].size(), 2u);
  EXPECT_EQ(party["users"][0]["id"], ann.id);
  EXPECT_EQ(party["isLeader"], false);
  // Only the leader removes another; a member may leave; nobody removes a stranger.
  EXPECT_EQ(Call(bob, "POST", Tp(id, "/party/remove"), {{"userId", ann.id}})["code"], "notLeader");
  EXPECT_EQ(Call(cat, "POST", Tp(id, "/party/remove"), {{"userId", bob.id}})["code"], "other");
  EXPECT_EQ(Call(ann, "POST", Tp(id, "/party/remove"), {{"userId", bob.id}})["status"], true);
  EXPECT_EQ(Of(ann, id)["party"]["users"].size(), 1u);
  // Invitations: by name and id together, answered only by the one invited, never twice.
  EXPECT_EQ(Call(ann, "POST", Tp(id, "/party/invite"), {{"nick", "cat"}, {"hash", bob.id}})["code"], "notFound");
  Json inv = Call(ann, "POST", Tp(id, "/party/invite"), {{"nick", "cat"}, {"hash", cat.id}});
  ASSERT_EQ(inv["status"], true) << inv.dump();
  const std::int64_t inviteId = inv["data"]["inviteId"];
  Json notes = Call(cat, "GET", "/tournaments/notifications")["data"];
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0]["fromNick"], "ann");
  EXPECT_EQ(Call(bob, "GET", "/tournaments/notifications")["data"].size(), 0u);
  EXPECT_EQ(Call(bob, "POST", "/tournaments/invites/" + std::to_string(inviteId) + "/accept")["status"], false) << "not bob's invitation";
  EXPECT_EQ(Call(cat, "POST", "/tournaments/invites/" + std::to_string(inviteId) + "/accept")["status"], true);
  EXPECT_EQ(Call(cat, "POST", "/tournaments/invites/" + std::to_string(inviteId) + "/accept")["status"], false) << "used once";
  EXPECT_EQ(Of(cat, id)["party"]["users"][0]["id"], ann.id);
  // Once it starts, parties are fixed.
  StartAt(id, ann);
  EXPECT_EQ(Call(ann, "POST", Tp(id, "/party/remove"), {{"userId", cat.id}})["code"], "regClosed");
}

TEST_F(Tournaments, AFloodOfInvitationsStopsAtTheLimit) {
  const Account ann = SignUp("ann");
  const std::int64_t id = Make({{"partySize", 2}});
  ASSERT_EQ(Call(ann, "POST", Tp(id, "/signup"))["status"], true);
  std::vector<Account> others;
  for (int i = 0; i < 21; ++i) {
    others.push_back(SignUp("player" + std::to_string(i)));
    ASSERT_EQ(Call(others.back(), "POST", Tp(id, "/signup"))["status"], true);
  }
  int taken = 0;
  for (const Account& o : others) taken += Call(ann, "POST", Tp(id, "/party/invite"), {{"nick", o.name}, {"hash", o.id}})["status"] == true;
  EXPECT_EQ(taken, 20);
}

TEST_F(Tournaments, OnlyTheServersSettlementOfTheMatchsOwnPlayersDecidesAndTheDeadlineEndsTheRest) {
  const Account ann = SignUp("ann"), bob = SignUp("bob"), cat = SignUp("cat"), dan = SignUp("dan"), eve = SignUp("eve");
  const std::int64_t id = Make({{"prizes", Json::array({{{"fromPlace", 1}, {"amount", 10000}}})}});
  for (const Account* a : {&ann, &bob, &cat, &dan}) ASSERT_EQ(Call(*a, "POST", Tp(id, "/signup"))["status"], true);
  StartAt(id, ann);
  Json t = Of(ann, id);
  ASSERT_EQ(t["status"], 5);
  Json mine = t["activeMatch"];
  ASSERT_TRUE(mine.is_object());
  const std::string room = mine["room"];
  EXPECT_EQ(room, mine["sharedKey"].get<std::string>() + "_0");
  // Only the match's own players are told its room.
  Json seen = Call(eve, "GET", "/tournaments/match/" + std::to_string(mine["id"].get<std::int64_t>()))["data"];
  EXPECT_FALSE(seen.contains("room"));
  EXPECT_FALSE(seen.contains("sharedKey"));
  // No road takes a claimed result.
  EXPECT_EQ(Post(Tp(id, "/result"), {{"winner", ann.id}}, ann.token).status, 404);
  EXPECT_EQ(Post("/tournaments/match/" + std::to_string(mine["id"].get<std::int64_t>()), {{"winner", ann.id}}, ann.token).status, 405);
  // A room played by an outsider, by one side twice, or a room of no match: nothing counts.
  std::int64_t opponent = 0;
  for (const Json& u : mine["users"])
    if (u["id"] != ann.id) opponent = u["id"];
  Settle(room, ann.id, eve.id, 0);
  Settle(room, ann.id, ann.id, 0);
  Settle("nobody_0", ann.id, opponent, 0);
  EXPECT_EQ(Of(ann, id)["activeMatch"]["curGame"], 0);
  // The real settlement, in either slot order: the opponent won it.
  Settle(room, ann.id, opponent, 1);
  EXPECT_TRUE(Of(ann, id)["activeMatch"].is_null()) << "ann is out";
  Settle(room, ann.id, opponent, 0);  // replayed: the finished match stays as it was
  Json page = Call(ann, "GET", Tp(id, "/matches?phase=1&from=1&to=1"))["data"];
  ASSERT_EQ(page["total"], 2);
  // The other semifinal runs out: nobody came, so the first seed goes on.
  gClock += 901;
  Book().Advance();
  Json final = Call(ann, "GET", Tp(id, "/matches?phase=1&from=2&to=2"))["data"]["items"];
  ASSERT_EQ(final.size(), 1u);
  int endedByDeadline = 0;
  Json semis = Call(ann, "GET", Tp(id, "/matches?phase=1&from=1&to=1"));
  for (Json& m : semis["data"]["items"]) endedByDeadline += m["endReason"] == "deadline";
  EXPECT_EQ(endedByDeadline, 1);
  // The final's two players settle it; the winner is paid the prize once.
  std::array<std::int64_t, 2> finalists{};
  for (const Json& u : final[0]["users"]) finalists[u["team"].get<size_t>()] = u["id"];
  std::map<std::int64_t, const Account*> byId{{ann.id, &ann}, {bob.id, &bob}, {cat.id, &cat}, {dan.id, &dan}};
  const Account& champ = *byId[finalists[0]];
  const double before = Balance(champ);
  const std::string finalRoom = Of(champ, id)["activeMatch"]["room"];
  Settle(finalRoom, finalists[0], finalists[1], 0);
  Json done = Of(champ, id);
  EXPECT_EQ(done["status"], 3);
  EXPECT_EQ(done["winners"][0]["users"][0]["id"], finalists[0]);
  EXPECT_DOUBLE_EQ(Balance(champ), before + 100);
  Book().Advance();
  EXPECT_DOUBLE_EQ(Balance(champ), before + 100);
}

// Each player's figures of a phase (his places, points, losses, rounds) are the server's
// reckoning of his own settled matches: a loser who claims a win, replays the winner's
// room, plays it with an outsider or sends figures of his own moves none of them, and
// nobody reads another's figures as his own.
TEST_F(Tournaments, APlayersPhaseFiguresComeFromHisSettledMatchesAndNoClaimMovesThem) {
  const Account ann = SignUp("ann"), bob = SignUp("bob"), cat = SignUp("cat"), dan = SignUp("dan"), eve = SignUp("eve");
  const std::int64_t id = Make({{"phases", Json::array({{{"type", 2}, {"roundSeconds", 900}}})}});
  for (const Account* a : {&ann, &bob, &cat, &dan}) ASSERT_EQ(Call(*a, "POST", Tp(id, "/signup"))["status"], true);
  StartAt(id, ann);
  const Json mine = Of(ann, id)["activeMatch"];
  ASSERT_TRUE(mine.is_object());
  std::int64_t opponentId = 0;
  for (const Json& u : mine["users"])
    if (u["id"] != ann.id) opponentId = u["id"];
  std::map<std::int64_t, const Account*> byId{{bob.id, &bob}, {cat.id, &cat}, {dan.id, &dan}};
  ASSERT_TRUE(byId.contains(opponentId));
  const Account& loser = *byId[opponentId];
  // Before any game: all four share the places, nobody has points.
  struct Want {
    int top, bottom, points, losses, rounds;
  };
  const auto expect = [&](const Account& who, Want w, const char* when) {
    SCOPED_TRACE(std::string(when) + ": " + who.name);
    const Json p = Of(who, id)["phases"][0];
    EXPECT_EQ(p["participates"], true);
    EXPECT_EQ(p["positionTop"], w.top);
    EXPECT_EQ(p["positionBottom"], w.bottom);
    EXPECT_EQ(p["points"], w.points);
    EXPECT_EQ(p["losses"], w.losses);
    EXPECT_EQ(p["roundsPlayed"], w.rounds);
    EXPECT_EQ(p["maxLosses"], 1) << "a knockout puts a team out at its first loss";
  };
  expect(loser, {1, 4, 0, 0, 0}, "at the start");
  // The loser's claims: figures sent with his requests, a room of his played with an outsider.
  const std::string room = mine["room"];
  const Json claim{{"positionTop", 1}, {"positionBottom", 1}, {"points", 99}, {"losses", 0}, {"roundsPlayed", 9}, {"winner", loser.id}};
  Call(loser, "POST", Tp(id, "/signup"), claim);
  Call(loser, "POST", "/tournaments/match/" + std::to_string(mine["id"].get<std::int64_t>()) + "/join", claim);
  EXPECT_EQ(Post(Tp(id, "/scores"), claim, loser.token).status, 405);
  Settle(room, loser.id, eve.id, 0);
  expect(loser, {1, 4, 0, 0, 0}, "after the claims");
  // The real settlement: ann won; the loser is out alone in the first round, ann among three still in.
  Settle(room, ann.id, loser.id, 0);
  Settle(room, loser.id, ann.id, 0);  // replayed with him first: the finished match stays as it was
  expect(ann, {1, 3, 3, 0, 1}, "after the game");
  expect(loser, {4, 4, 0, 1, 1}, "after the game");
  Call(loser, "POST", Tp(id, "/signup"), claim);
  expect(loser, {4, 4, 0, 1, 1}, "after a claim on the settled match");
  // An outsider reads no figures of his own, nor anyone's.
  const Json outsider = Of(eve, id)["phases"][0];
  EXPECT_EQ(outsider["participates"], false);
  EXPECT_EQ(outsider["positionTop"], 0);
  EXPECT_EQ(outsider["points"], 0);
  // The other semifinal runs out by its deadline (its first seed goes on): the two put
  // out in the first round share places 3-4, the finalists 1-2.
  gClock += 901;
  Book().Advance();
  expect(loser, {3, 4, 0, 1, 1}, "after the other semifinal");
  expect(ann, {1, 2, 3, 0, 1}, "after the other semifinal");
}

// An older phone's deadline guard ended a game itself two minutes before the match's deadline,
// and the relay takes that end as the sender's forfeit. So late, the game's goals decide, not
// which phone came first, and a level game decides the match as its deadline would (nobody came
// to the hub: the first seed goes on); a forfeit earlier is a leaving and stands.
TEST_F(Tournaments, AGameEndedByTheDeadlineGuardIsDecidedByItsGoalsNotByWhoEndedIt) {
  struct Case {
    const char* what;
    std::int64_t secondsBeforeDeadline;
    std::array<std::int32_t, 2> goals;  // the forfeiting side's, then the other's
    std::string winner;                 // "forfeiter", "other" or "first seed"
  };
  const Case cases[] = {
      {"a leaving mid-round, ahead", 600, {2, 1}, "other"},
      {"the guard's end, the ender ahead", 120, {2, 1}, "forfeiter"},
      {"the guard's end a little late, the ender behind", 100, {0, 1}, "other"},
      {"the guard's end, level", 120, {1, 1}, "first seed"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Duel d = StartDuel("dl" + std::to_string(n++));
    const Account &a = d.a, &b = d.b;
    const std::int64_t id = d.id;
    const Json& match = d.match;
    ASSERT_TRUE(match.is_object());
    const std::int64_t forfeiter = a.id, other = b.id;
    gClock = match["deadline"].get<std::int64_t>() - c.secondsBeforeDeadline;
    server::SettledMatch m;
    m.room = match["room"];
    m.players = {forfeiter, other};
    m.goals = c.goals;
    m.winnerSlot = 1;  // the referee's word: the forfeiting slot lost
    m.reason = "Forfeit";
    Book().Settled(m);
    const Json done = Of(a, id);
    ASSERT_EQ(done["status"], 3) << done.dump();
    std::int64_t firstSeed = 0;
    for (const Json& u : match["users"])
      if (u["team"] == 0) firstSeed = u["id"];
    EXPECT_EQ(done["winners"][0]["users"][0]["id"], c.winner == "forfeiter" ? forfeiter : c.winner == "other" ? other : firstSeed);
  }
}

// A game still played at its match's deadline less the guard is ended there by the room
// service's own clock, as a time-out: the same end on both phones and in the server's record
// (no side's leaving), and the match is decided as at its deadline. A side that sends the
// server's time-out itself has it taken off its input: the game goes on to the server's end.
TEST_F(Tournaments, AGameUnderWayAtTheGuardIsEndedByTheServerAsATimeOutOnBothSides) {
  struct Case {
    const char* what;
    std::int32_t cheatAt;  // the step at which ann's side sends the time-out itself (-1: never)
  };
  const Case cases[] = {{"both honest", -1}, {"ann sends the time-out early", 30}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Duel d = StartDuel("to" + std::to_string(n++));
    const Account &a = d.a, &b = d.b;
    const std::int64_t id = d.id;
    const Json& match = d.match;
    ASSERT_TRUE(match.is_object());
    const std::string room = match["room"];
    gClock = match["deadline"].get<std::int64_t>() - tournamentsrv::Book::kGuardSeconds - 3;
    online::Options o = Quick(41);
    o.Match.Goals = 10;
    o.StepsPerSecond = 60;  // the game's own pace: nothing ends it before the server does
    sides.clear();
    Side& sa = Join(a, room, o, c.cheatAt < 0 ? Rewrite{} : InjectAt(c.cheatAt, CommandBytes(CommandTimeOut{})));
    Side& sb = Join(b, room, o);
    ASSERT_TRUE(Play(std::chrono::seconds(120)));
    ASSERT_TRUE(sa.match->Ended() && sb.match->Ended()) << sa.match->Error() << " / " << sb.match->Error();
    EXPECT_EQ(sa.match->Result(), sb.match->Result());
    EXPECT_EQ(PartsOf(sa.match->Result()).reason, "Timeout") << sa.match->Result();
    if (c.cheatAt >= 0) {
      EXPECT_GT(sa.match->VerifiedSteps(), 2 * c.cheatAt) << "the cheater's own time-out ended nothing";
    }
    EXPECT_EQ(Outcome(a, room), sa.match->Result());
    const Json done = Call(a, "GET", "/tournaments/match/" + std::to_string(match["id"].get<std::int64_t>()))["data"];
    ASSERT_EQ(done["games"].size(), 1u) << done.dump();
    EXPECT_EQ(done["games"][0]["reason"], "deadline") << "decided by its goals, not as anyone's leaving";
    EXPECT_EQ(Of(a, id)["status"], 3) << "the match is decided as at its deadline";
  }
  sides.clear();
}

// The match hub: only a player of the match says he is there, and the token says who;
// a game session opens only once both sides are there, asked again it is the same one,
// and it names the room of the match's next game; nobody's absence is papered over.
TEST_F(Tournaments, TheMatchHubHearsOnlyTheMatchsPlayersAndOpensASessionOnlyWithBothThere) {
  const Account ann = SignUp("ann"), bob = SignUp("bob"), eve = SignUp("eve");
  const std::int64_t id = Make({});
  for (const Account* a : {&ann, &bob}) ASSERT_EQ(Call(*a, "POST", Tp(id, "/signup"))["status"], true);
  StartAt(id, ann);
  const Json mine = Of(ann, id)["activeMatch"];
  ASSERT_TRUE(mine.is_object());
  const std::string match = "/tournaments/match/" + std::to_string(mine["id"].get<std::int64_t>());
  const auto said = [&](const Account& asking, std::int64_t who, const char* field) {
    const Json m = Call(asking, "GET", match);
    for (const Json& u : m["data"]["users"])
      if (u["id"] == who) return u[field].get<bool>();
    return false;
  };
  const auto connected = [&](const Account& asking, std::int64_t who) { return said(asking, who, "connected"); };
  const auto came = [&](const Account& asking, std::int64_t who) { return said(asking, who, "cameToHub"); };
  // An outsider, with or without another player's id in the body, is no one at this match.
  struct Refused {
    const Account* who;
    std::string path;
    Json body;
    std::string code;
  };
  const std::vector<Refused> refused{
      {&eve, match + "/join", Json::object(), "notInMatch"},
      {&eve, match + "/join", {{"playerId", ann.id}, {"userId", ann.id}}, "notInMatch"},
      {&eve, match + "/session", {{"playerId", ann.id}}, "notInMatch"},
      {&eve, match + "/leave", {{"playerId", ann.id}}, "notInMatch"},
      {&ann, "/tournaments/match/999999/join", Json::object(), "invalidMatch"},
      {&ann, "/tournaments/match/999999/leave", Json::object(), "invalidMatch"},
      {&ann, "/tournaments/match/x/session", Json::object(), "invalidMatch"},
  };
  for (const Refused& r : refused) {
    const Json answer = Call(*r.who, "POST", r.path, r.body);
    EXPECT_EQ(answer["status"], false) << r.path;
    EXPECT_EQ(answer["code"], r.code) << r.path;
  }
  EXPECT_FALSE(connected(bob, ann.id)) << "an outsider's join named nobody";
  EXPECT_FALSE(came(bob, ann.id)) << "an outsider's join named nobody";
  EXPECT_EQ(Post(match + "/join", Json::object()).status, 401);
  // ann's own join is hers only; bob is not at the hub until he says so himself.
  EXPECT_EQ(Call(ann, "POST", match + "/join", {{"playerId", bob.id}})["status"], true);
  EXPECT_TRUE(connected(bob, ann.id));
  EXPECT_TRUE(came(bob, ann.id));
  EXPECT_FALSE(connected(ann, bob.id));
  EXPECT_FALSE(came(ann, bob.id));
  // ann alone: no session against an absent opponent.
  EXPECT_EQ(Call(ann, "POST", match + "/session")["code"], "opponentAbsent");
  EXPECT_EQ(Call(bob, "POST", match + "/join")["status"], true);
  const Json first = Call(ann, "POST", match + "/session");
  ASSERT_EQ(first["status"], true) << first.dump();
  EXPECT_EQ(first["data"]["room"], mine["room"]);
  EXPECT_EQ(first["data"]["game"], 0);
  // Replayed by either player: the same session of the same game.
  EXPECT_EQ(Call(ann, "POST", match + "/session")["data"], first["data"]);
  EXPECT_EQ(Call(bob, "POST", match + "/session")["data"], first["data"]);
  EXPECT_EQ(Call(ann, "GET", match)["data"]["sessionOpen"], true);
  // A player who leaves the hub is away at once, and only he: a leave naming another is his own.
  EXPECT_EQ(Call(bob, "POST", match + "/leave", {{"playerId", ann.id}})["status"], true);
  EXPECT_FALSE(connected(ann, bob.id));
  EXPECT_TRUE(came(ann, bob.id)) << "he left the hub, but he came: shown away";
  EXPECT_TRUE(connected(bob, ann.id));
  EXPECT_EQ(Call(ann, "POST", match + "/session")["code"], "opponentAbsent");
  // Back at the hub, he is there again.
  EXPECT_EQ(Call(bob, "POST", match + "/join")["status"], true);
  EXPECT_TRUE(connected(ann, bob.id));
  EXPECT_EQ(Call(ann, "POST", match + "/session")["data"], first["data"]);
  // Unheard for the hub's time, a player is gone again and no new session opens with him.
  gClock += tournamentsrv::Book::kHubSeconds;
  EXPECT_FALSE(connected(ann, bob.id));
  EXPECT_TRUE(came(ann, bob.id)) << "gone from the hub, but he came: shown away";
  EXPECT_EQ(Call(ann, "POST", match + "/session")["code"], "opponentAbsent");
  // A session is no result: the match is decided by the settled game only.
  EXPECT_EQ(Of(ann, id)["activeMatch"]["curGame"], 0);
  Settle(mine["room"], ann.id, bob.id, 0);
  EXPECT_FALSE(came(ann, bob.id)) << "nobody is waited for at a match that is over";
  EXPECT_EQ(Call(ann, "POST", match + "/join")["code"], "matchOver");
  EXPECT_EQ(Call(bob, "POST", match + "/session")["code"], "matchOver");
  EXPECT_EQ(Call(bob, "POST", match + "/leave")["code"], "matchOver");
}

// A tournament's picture comes from the service's own folder by the name its definition
// gives, checked before it is handed out: a name that is a path is refused when the
// definition is read, and a file too large, no PNG or announcing a huge picture is none.
TEST_F(Tournaments, ATournamentsPictureIsAWholeSmallPngOfTheServicesOwnFolder) {
  const Account ann = SignUp("ann");
  const std::filesystem::path folder = std::filesystem::path(server.DataDir()) / "tournaments" / "images";
  std::filesystem::create_directories(folder);
  const auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
  };
  const auto be32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
  };
  // A PNG's signature and header for a picture of w x h (the rest is not looked at before it is sent).
  const auto png = [&](std::uint32_t w, std::uint32_t h) {
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(w) + be32(h) + std::string("\x08\x06\0\0\0", 5) + be32(0) +
           std::string(64, 'x');
  };
  write("good.png", png(320, 180));
  write("huge.png", png(100000, 100000));
  write("wide.png", png(tournamentsrv::Book::kMaxImageSide + 1, 10));
  write("text.png", "<html>not a picture</html>" + std::string(40, ' '));
  write("heavy.png", png(320, 180) + std::string(tournamentsrv::Book::kMaxImageBytes, 'x'));
  struct Case {
    const char* what;
    std::string image;
    int status;
  };
  const std::vector<Case> cases{
      {"a picture", "good.png", 200},
      {"no picture named", "", 404},
      {"a file that is not there", "missing.png", 404},
      {"a picture announcing 100000 pixels a side", "huge.png", 404},
      {"a picture wider than the phones show", "wide.png", 404},
      {"text named as a PNG", "text.png", 404},
      {"a file larger than a picture may be", "heavy.png", 404},
  };
  for (const Case& c : cases) {
    const std::int64_t id = Make(c.image.empty() ? Json::object() : Json{{"image", c.image}});
    const Json listed = Of(ann, id);
    EXPECT_EQ(listed["image"], c.image.empty() ? "" : Tp(id, "/image")) << c.what << ": the address is the service's, never the file's";
    const auto r = Get(Tp(id, "/image"), ann.token);
    EXPECT_EQ(r.status, c.status) << c.what << ": " << r.body.substr(0, 80);
    if (c.status == 200) {
      EXPECT_EQ(r.body, png(320, 180)) << c.what;
      EXPECT_EQ(Get(Tp(id, "/image"), "").status, 401) << "no token, no picture";
    }
  }
  EXPECT_EQ(Get(Tp(999999, "/image"), ann.token).status, 404);
  EXPECT_EQ(Get("/tournaments/x/image", ann.token).status, 404);
  // A name that reaches out of the folder is no picture's name: the definition is refused.
  for (const char* name : {"../tournaments.json", "/etc/passwd", "images/good.png", "good.png\n", "..png", "good.PNG.sh", "good"}) {
    Json def{{"name", "Cup"}, {"image", name}};
    EXPECT_THROW(tournamentsrv::ReadDefinition(def, gClock.load()), std::invalid_argument) << name;
  }
}

// The match a tournament's game makes on the game backend (the ticket's game id) is only
// its two players' own, in their match's room: nobody makes one of another tournament's game,
// of a room that is not the match's, or for players who do not meet in it; nothing is charged.
TEST_F(Tournaments, ATournamentsGameMakesAMatchOnlyForItsPlayersInTheirMatchsRoom) {
  const Account ann = SignUp("ann"), bob = SignUp("bob"), eve = SignUp("eve"), dan = SignUp("dan");
  const std::int64_t cup = Make({}), other = Make({});
  for (const Account* a : {&ann, &bob}) ASSERT_EQ(Call(*a, "POST", Tp(cup, "/signup"))["status"], true);
  for (const Account* a : {&eve, &dan}) ASSERT_EQ(Call(*a, "POST", Tp(other, "/signup"))["status"], true);
  StartAt(cup, ann);
  Book().Advance();
  const std::string room = Of(ann, cup)["activeMatch"]["room"], otherRoom = Of(eve, other)["activeMatch"]["room"];
  ASSERT_FALSE(room.empty());
  ASSERT_FALSE(otherRoom.empty());
  Join(ann, room, Quick(3));
  Join(bob, room, Quick(3));
  Join(eve, "free-9", Quick(3));
  Join(dan, "free-9", Quick(3));
  const double before = Balance(ann);
  const std::string game = "tournament-" + std::to_string(cup), otherGame = "tournament-" + std::to_string(other);
  struct Case {
    const char* what;
    const Account* by;
    std::string one, two, room, game;
    bool made;
  };
  const std::vector<Case> cases{
      {"another tournament's game for this match", &ann, "ann", "bob", room, otherGame, false},
      {"no such tournament", &ann, "ann", "bob", room, "tournament-999999", false},
      {"outsiders in a room of their own", &eve, "eve", "dan", "free-9", game, false},
      {"their own tournament, not their match's room", &eve, "eve", "dan", "free-9", otherGame, false},
      {"the match's players in its room", &ann, "ann", "bob", room, game, true},
      {"asked again by the other player", &bob, "ann", "bob", room, game, true},
  };
  std::string made;
  for (const Case& c : cases) {
    const Json answer = Json::parse(MakeMatch(*c.by, c.one, c.two, c.room, c.game).body, nullptr, false);
    EXPECT_EQ(answer.value("status", false), c.made) << c.what << ": " << answer.dump();
    if (!c.made) continue;
    const std::string id = answer["data"]["_id"];
    EXPECT_TRUE(made.empty() || made == id) << c.what << ": one match, however often it is asked";
    made = id;
    EXPECT_EQ(answer["data"]["playerOneAmount"], 0) << c.what;
  }
  EXPECT_DOUBLE_EQ(Balance(ann), before) << "the sign-up was the entry: nothing more is taken";
  EXPECT_EQ(LastMatch(ann, made)["oneonone"], game);
}

// A match nobody played by its deadline goes to the side that stayed at its hub to the
// end (no room opens without both sides there); a visit long before the deadline is no stay.
TEST_F(Tournaments, AtTheDeadlineThePlayerWhoStayedAtTheHubWinsAndAnEarlyVisitDoesNot) {
  int players = 0;
  struct Case {
    const char* what;
    bool secondSeedStays;     // the second seed reports at the hub every 20 s up to the deadline
    bool secondSeedLeftEarly; // ... or once, just after the start
    bool secondSeedWalksOff;  // ... and says he left the hub just before the deadline
    bool secondSeedWins;
    const char* reason;
  };
  for (const Case& c : {Case{"the second seed stayed", true, false, false, true, "walkover"},
                        Case{"the second seed came once, early", false, true, false, false, "deadline"},
                        Case{"the second seed stayed, then left", true, false, true, false, "deadline"},
                        Case{"nobody came", false, false, false, false, "deadline"}}) {
    const std::string n = std::to_string(++players);
    const Account a = SignUp("ann" + n), b = SignUp("bob" + n);
    const std::int64_t id = Make({});
    for (const Account* x : {&a, &b}) ASSERT_EQ(Call(*x, "POST", Tp(id, "/signup"))["status"], true) << c.what;
    StartAt(id, a);
    const Json m = Of(a, id)["activeMatch"];
    ASSERT_TRUE(m.is_object()) << c.what;
    // The second seed: the team of the later sign-up.
    std::int64_t second = 0;
    for (const Json& u : m["users"])
      if (u["team"] == 1) second = u["id"];
    const Account& stays = second == a.id ? a : b;
    const std::string join = "/tournaments/match/" + std::to_string(m["id"].get<std::int64_t>()) + "/join";
    const std::int64_t deadline = m["deadline"];
    if (c.secondSeedLeftEarly) {
      EXPECT_EQ(Call(stays, "POST", join)["status"], true) << c.what;
    }
    while (gClock.load() + 20 < deadline) {
      gClock += 20;
      if (c.secondSeedStays) {
        EXPECT_EQ(Call(stays, "POST", join)["status"], true) << c.what;
      }
    }
    if (c.secondSeedWalksOff) {
      const std::string leave = join.substr(0, join.size() - 4) + "leave";
      EXPECT_EQ(Call(stays, "POST", leave)["status"], true) << c.what;
    }
    gClock = deadline + 1;
    Book().Advance();
    const Json done = Of(a, id);
    ASSERT_EQ(done["status"], 3) << c.what;
    EXPECT_EQ(done["winners"][0]["users"][0]["id"] == second, c.secondSeedWins) << c.what;
    const Json page = Call(a, "GET", Tp(id, "/matches?phase=1"))["data"]["items"];
    ASSERT_EQ(page.size(), 1u) << c.what;
    EXPECT_EQ(page[0]["endReason"], c.reason) << c.what;
  }
}

// A season's record is the caller's own, whatever the request names: tournaments played
// and won, games played and the prizes won, from what the server settled.
TEST_F(Tournaments, ASeasonRecordIsTheCallersOwnFromTheSettledMatches) {
  const Account ann = SignUp("ann"), bob = SignUp("bob"), eve = SignUp("eve");
  const std::int64_t id = Make({{"prizes", Json::array({{{"fromPlace", 1}, {"amount", 1500}}})}});
  for (const Account* a : {&ann, &bob}) ASSERT_EQ(Call(*a, "POST", Tp(id, "/signup"))["status"], true);
  const int season = Call(ann, "GET", "/tournaments/season")["data"]["season"];
  EXPECT_EQ(season, 2030);  // the test clock's year
  const std::string path = "/tournaments/season/" + std::to_string(season);
  EXPECT_EQ(Call(ann, "GET", path)["data"]["tournamentsPlayed"], 0) << "not started yet";
  StartAt(id, ann);
  const Json final = Of(ann, id)["activeMatch"];
  std::array<std::int64_t, 2> sides{};
  for (const Json& u : final["users"]) sides[u["team"].get<size_t>()] = u["id"];
  Settle(final["room"], sides[0], sides[1], 0);
  ASSERT_EQ(Of(ann, id)["status"], 3);
  const Account& champ = sides[0] == ann.id ? ann : bob;
  const Account& other = sides[0] == ann.id ? bob : ann;
  struct Want {
    const Account* who;
    int played, won, games;
    std::size_t prizes;
  };
  for (const Want& w : {Want{&champ, 1, 1, 1, 1}, Want{&other, 1, 0, 1, 0}, Want{&eve, 0, 0, 0, 0}}) {
    // eve names the champion in every way a request could: she still gets her own record.
    const Json p = Call(*w.who, "GET", path + "?userId=" + std::to_string(champ.id) + "&playerId=" + std::to_string(champ.id))["data"];
    EXPECT_EQ(p["tournamentsPlayed"], w.played) << w.who->name;
    EXPECT_EQ(p["tournamentsWon"], w.won) << w.who->name;
    EXPECT_EQ(p["sessionCounts"][0]["total"], w.games) << w.who->name;
    ASSERT_EQ(p["winnings"].size(), w.prizes) << w.who->name;
    if (w.prizes) {
      EXPECT_EQ(p["winnings"][0]["amount"], 1500);
    }
  }
  EXPECT_EQ(Call(ann, "GET", "/tournaments/season/2029")["data"]["tournamentsPlayed"], 0);
  for (const char* bad : {"abc", "1999", "4294969296", "-2030"})
    EXPECT_EQ(Get(std::string("/tournaments/season/") + bad, ann.token).status, 400) << bad;
  EXPECT_EQ(Get(path, "").status, 401);
}

// A match's figures are the server's from the referee's settlements: the statistics route
// takes nothing but the tournament's id, a room the match's players did not play adds
// nothing, a replayed settlement counts once, and every player sees the same figures.
TEST_F(Tournaments, MatchStatisticsComeFromTheSettledGamesOnly) {
  const Account ann = SignUp("ann"), bob = SignUp("bob"), eve = SignUp("eve");
  const std::int64_t id = Make({{"phases", Json::array({{{"type", 2}, {"bestOf", 3}}})}});
  for (const Account* a : {&ann, &bob}) ASSERT_EQ(Call(*a, "POST", Tp(id, "/signup"))["status"], true);
  const auto stats = [&](const Account& asking, const Json& body) {
    const auto r = Post("/api/getMatchLeaderBoard", body, asking.token);
    const Json j = Json::parse(r.body, nullptr, false);
    return std::make_pair(r.status, j.is_object() && j.contains("data") ? j["data"] : Json());
  };
  const Json asked{{"tournamentId", std::to_string(id)}};
  EXPECT_EQ(stats(ann, asked).second, Json::array()) << "nothing is played before the start";
  StartAt(id, ann);
  const Json final = Of(ann, id)["activeMatch"];
  std::array<std::int64_t, 2> sides{};
  for (const Json& u : final["users"]) sides[u["team"].get<size_t>()] = u["id"];
  const std::string first = sides[0] == ann.id ? "ann" : "bob", second = sides[0] == ann.id ? "bob" : "ann";
  const auto settle = [&](const std::string& room, std::int64_t p0, std::int64_t p1, std::int32_t g0, std::int32_t g1, double seconds) {
    server::SettledMatch m;
    m.room = room;
    m.players = {p0, p1};
    m.goals = {g0, g1};
    m.winnerSlot = g0 == g1 ? -1 : g0 > g1 ? 0 : 1;
    m.turnSeconds = {seconds / 2, seconds / 2};
    m.seconds = seconds;
    m.reason = "Normal";
    Book().Settled(m);
  };
  const std::string room0 = Of(ann, id)["activeMatch"]["room"];
  // The second side wins the first game 3-1 in 120 s (its slot given first); an outsider's
  // room adds nothing, and the same settlement again counts once.
  settle(room0, sides[1], sides[0], 3, 1, 120);
  settle(room0, sides[1], sides[0], 3, 1, 120);
  settle(Of(ann, id)["activeMatch"]["room"], sides[0], eve.id, 9, 0, 60);
  // Claims in the request are refused outright; a garbled or unknown id answers no list.
  struct Refusal {
    Json body;
    std::string token;
    int status;
  };
  const std::vector<Refusal> refusals{
      {{{"tournamentId", std::to_string(id)}, {"goalFor", 9}}, ann.token, 400},
      {{{"tournamentId", std::to_string(id)}, {"leaderboard", Json::array()}}, ann.token, 400},
      {{{"tournamentId", "12abc"}}, ann.token, 400},
      {Json::object(), ann.token, 400},
      {{{"tournamentId", "999999"}}, ann.token, 404},
      {asked, "", 401},
  };
  for (const Refusal& r : refusals) EXPECT_EQ(Post("/api/getMatchLeaderBoard", r.body, r.token).status, r.status) << r.body.dump();
  // A second game goes to the first side 2-1 in 60 s, ending nothing yet (best of three).
  settle(Of(ann, id)["activeMatch"]["room"], sides[0], sides[1], 2, 1, 60);
  for (const Account* asking : {&ann, &bob, &eve}) {
    const auto [status, list] = stats(*asking, asked);
    ASSERT_EQ(status, 200);
    ASSERT_EQ(list.size(), 1u) << list.dump();
    const Json& m = list[0];
    EXPECT_EQ(m["tournMatchId"], std::to_string(final["id"].get<std::int64_t>()));
    EXPECT_EQ(m["tournamentId"], std::to_string(id));
    EXPECT_EQ(m["matchStatus"], "inProgress");
    EXPECT_EQ(m["playerOneUserName"], first);
    EXPECT_EQ(m["playerTwoUserName"], second);
    EXPECT_EQ(m["playerOneGoal"], "3");
    EXPECT_EQ(m["playerTwoGoal"], "4");
    ASSERT_EQ(m["leaderboard"].size(), 2u);
    // 3 points each over 3 minutes of play: one point a minute.
    struct Want {
      std::string name;
      int goalFor, goalAgainst;
    };
    const std::array<Want, 2> want{Want{first, 3, 4}, Want{second, 4, 3}};
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(m["leaderboard"][i]["playerName"], want[i].name);
      EXPECT_EQ(m["leaderboard"][i]["goalFor"], want[i].goalFor);
      EXPECT_EQ(m["leaderboard"][i]["goalAgainst"], want[i].goalAgainst);
      EXPECT_DOUBLE_EQ(m["leaderboard"][i]["pointsPerMinute"].get<double>(), 1.0);
    }
  }
  // The deciding game: the match is over and says how it ended.
  settle(Of(ann, id)["activeMatch"]["room"], sides[0], sides[1], 1, 0, 60);
  const Json done = stats(bob, {{"tournamentId", id}}).second;
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0]["matchStatus"], "finished");
  EXPECT_EQ(done[0]["reason"], "played");
  EXPECT_EQ(done[0]["playerOneGoal"], "4");
}

// A game's replay is the log the referee replayed, for the tournament's own players once
// the match is over: not for an outsider, not through another tournament, not while the
// match goes on, not for a game or match that is not there, and never without the token.
TEST_F(Tournaments, AGamesReplayIsForTheTournamentsPlayersOnceItsMatchIsOver) {
  const Account ann = SignUp("ann"), bob = SignUp("bob"), cat = SignUp("cat"), dan = SignUp("dan"), eve = SignUp("eve");
  const Json bestOfThree{{"phases", Json::array({{{"type", 2}, {"bestOf", 3}}})}};
  const std::int64_t cup = Make(bestOfThree), other = Make(bestOfThree);
  for (const Account* a : {&ann, &bob}) ASSERT_EQ(Call(*a, "POST", Tp(cup, "/signup"))["status"], true);
  for (const Account* a : {&cat, &dan}) ASSERT_EQ(Call(*a, "POST", Tp(other, "/signup"))["status"], true);
  StartAt(cup, ann);
  Book().Advance();
  const Json final = Of(ann, cup)["activeMatch"], otherFinal = Of(cat, other)["activeMatch"];
  ASSERT_TRUE(final.is_object() && otherFinal.is_object());
  const std::int64_t match = final["id"], otherMatch = otherFinal["id"];
  std::array<std::int64_t, 2> sides{};
  for (const Json& u : final["users"]) sides[u["team"].get<size_t>()] = u["id"];
  // The referee's settlement with the log it replayed (any bytes: the service keeps them as they are).
  const auto settle = [&](std::int64_t tournament, std::int64_t p0, std::int64_t p1, int winnerSlot, std::vector<std::uint8_t> log) {
    server::SettledMatch m;
    m.room = Of(p0 == sides[0] || p0 == sides[1] ? ann : cat, tournament)["activeMatch"]["room"];
    m.players = {p0, p1};
    m.goals = {winnerSlot == 0 ? 1 : 0, winnerSlot == 1 ? 1 : 0};
    m.winnerSlot = winnerSlot;
    m.seconds = 75.5;
    m.reason = "Normal";
    m.log = std::move(log);
    Book().Settled(m);
  };
  const std::vector<std::uint8_t> first{'D', 'F', 'I', 'L', 1, 0, 0, 7}, second{'D', 'F', 'I', 'L', 2, 0, 0, 9};
  settle(cup, sides[0], sides[1], 0, first);
  const auto replay = [&](const Account& a, std::int64_t tournament, const std::string& matchId, const std::string& game) {
    return Get(Tp(tournament, "/matches/" + matchId + "/games/" + game + "/replay"), a.token);
  };
  const std::string m = std::to_string(match);
  // While the match goes on its game is still being made ready, and nobody gets it.
  const auto replayStatus = [&](const Account& a, std::size_t game) {
    return Call(a, "GET", "/tournaments/match/" + m)["data"]["games"][game]["replayStatus"].get<int>();
  };
  EXPECT_EQ(replayStatus(ann, 0), 1);
  EXPECT_EQ(replay(ann, cup, m, "0").status, 409);
  EXPECT_EQ(replay(bob, cup, m, "0").status, 409);
  settle(cup, sides[1], sides[0], 1, second);  // the first side wins again: the match is over
  ASSERT_TRUE(Of(ann, cup)["activeMatch"].is_null());
  settle(other, cat.id, dan.id, 0, {});  // games settled without their logs
  settle(other, cat.id, dan.id, 0, {});
  ASSERT_TRUE(Of(cat, other)["activeMatch"].is_null());
  struct Ask {
    const char* what;
    const Account* who;
    std::int64_t tournament;
    std::string match, game;
    bool token;
    int status;
  };
  const std::string om = std::to_string(otherMatch);
  const std::vector<Ask> asks{
      {"no token", &ann, cup, m, "0", false, 401},
      {"an outsider", &eve, cup, m, "0", true, 403},
      {"a player of another tournament", &cat, cup, m, "0", true, 403},
      {"another tournament's match through this one", &ann, cup, om, "0", true, 404},
      {"this match through another tournament", &cat, other, m, "0", true, 404},
      {"a made-up match", &ann, cup, "987654", "0", true, 404},
      {"a made-up tournament", &ann, 987654, m, "0", true, 404},
      {"a game not played", &ann, cup, m, "2", true, 404},
      {"a negative game", &ann, cup, m, "-1", true, 404},
      {"a garbled game", &ann, cup, m, "0x1", true, 404},
      {"a garbled match", &ann, cup, m + "abc", "0", true, 404},
      {"a game whose log was not kept", &cat, other, om, "0", true, 404},
  };
  for (const Ask& a : asks) {
    Account who = *a.who;
    if (!a.token) who.token.clear();
    EXPECT_EQ(replay(who, a.tournament, a.match, a.game).status, a.status) << a.what;
  }
  // The match's own players and its other entrants get each game's log exactly as it was kept.
  for (const Account* a : {&ann, &bob}) {
    const auto one = replay(*a, cup, m, "0"), two = replay(*a, cup, m, "1");
    ASSERT_EQ(one.status, 200);
    ASSERT_EQ(two.status, 200);
    EXPECT_EQ(std::vector<std::uint8_t>(one.body.begin(), one.body.end()), first);
    EXPECT_EQ(std::vector<std::uint8_t>(two.body.begin(), two.body.end()), second);
    EXPECT_EQ(replayStatus(*a, 0), 2);
    EXPECT_EQ(replayStatus(*a, 1), 2);
  }
  EXPECT_EQ(replayStatus(eve, 0), 0) << "an outsider is told there is none for him";
  const Json played = Call(ann, "GET", "/tournaments/match/" + m)["data"]["games"];
  EXPECT_EQ(played[0]["playTime"], 75) << "the game's length in the room, in whole seconds";
  EXPECT_EQ(played[1]["game"], 1);
}

// The replay of a game played in its room is the referee's own log: played again, it ends
// on the settled score, and the game's length is the log's.
TEST_F(Tournaments, AReplayedGameEndsOnItsSettledScore) {
  const Account ann = SignUp("ann"), bob = SignUp("bob");
  const std::int64_t id = Make(Json::object());
  for (const Account* a : {&ann, &bob}) ASSERT_EQ(Call(*a, "POST", Tp(id, "/signup"))["status"], true);
  StartAt(id, ann);
  const std::int64_t match = Of(ann, id)["activeMatch"]["id"];
  std::vector<std::string> outcomes;
  for (int attempt = 0; attempt < 4 && Of(ann, id)["activeMatch"].is_object(); ++attempt) {
    sides.clear();
    const std::string room = Of(ann, id)["activeMatch"]["room"];
    for (const Account* a : {&ann, &bob}) Join(*a, room, Quick(7 + attempt));
    ASSERT_TRUE(Play(std::chrono::seconds(600)));
    outcomes.push_back(Outcome(ann, room));
    ASSERT_NE(outcomes.back(), "");
  }
  sides.clear();
  const Json games = Call(ann, "GET", "/tournaments/match/" + std::to_string(match))["data"]["games"];
  ASSERT_EQ(games.size(), outcomes.size()) << "a drawn game is played again; the match is decided by the last";
  for (std::size_t i = 0; i < games.size(); ++i) {
    const auto r = Get(Tp(id, "/matches/" + std::to_string(match) + "/games/" + std::to_string(i) + "/replay"), bob.token);
    ASSERT_EQ(r.status, 200);
    const replay::InputLogReadResult read = replay::ReadInputLog({reinterpret_cast<const std::uint8_t*>(r.body.data()), r.body.size()});
    ASSERT_TRUE(read.Log) << read.Error;
    const replay::ReplayResult again = replay::ReplayMatch(*read.Log);
    ASSERT_TRUE(again.Ok) << again.Error;
    EXPECT_EQ(again.Final.Phase, MatchPhase::MatchEnd);
    const ResultParts settled = PartsOf(outcomes[i]);
    EXPECT_EQ(again.Final.Players[0].Score, settled.a) << outcomes[i];
    EXPECT_EQ(again.Final.Players[1].Score, settled.b) << outcomes[i];
    EXPECT_EQ(games[i]["goals"][0].get<int>() + games[i]["goals"][1].get<int>(), settled.a + settled.b);
    EXPECT_EQ(games[i]["playTime"], static_cast<std::int64_t>(read.Log->Steps.size()) / read.Log->UpdateRate);
    EXPECT_EQ(games[i]["replayStatus"], 2);
  }
}

// 64 bots, each match played online in its shared-key room through the room service and
// settled by the server's referee from the room's inputs, round after round to the winner.
TEST_F(Tournaments, SixtyFourBotsPlayAKnockoutToItsWinnerEveryMatchSettledByTheServer) {
  std::vector<Account> bots;
  for (int i = 0; i < 64; ++i) bots.push_back(SignUp("bot" + std::to_string(i)));
  const std::int64_t id = Make({{"maxTeams", 64}, {"entryFee", 100}});
  for (const Account& b : bots) ASSERT_EQ(Call(b, "POST", Tp(id, "/signup"))["status"], true) << b.name;
  StartAt(id, bots[0]);
  int played = 0, seed = 1;
  for (int round = 1; round <= 6; ++round) {
    // Each bot with a match under way joins its room; games end in a draw are played again.
    for (int attempt = 0; attempt < 4; ++attempt) {
      sides.clear();
      std::set<std::string> rooms;
      for (const Account& b : bots) {
        Json m = Of(b, id)["activeMatch"];
        if (!m.is_object() || !m.contains("room")) continue;
        Join(b, m["room"], Quick(seed + static_cast<int32_t>(m["curGame"].get<int>())));
        rooms.insert(m["room"].get<std::string>());
      }
      if (rooms.empty()) break;
      ASSERT_TRUE(Play(std::chrono::seconds(600))) << "round " << round;
      for (const std::string& r : rooms) {
        EXPECT_NE(Outcome(bots[0], r), "") << r;
        ++played;
      }
      ++seed;
    }
  }
  sides.clear();
  Json done = Of(bots[0], id);
  EXPECT_EQ(done["status"], 3) << done.dump();
  ASSERT_EQ(done["winners"].size(), 3u);
  EXPECT_GE(played, 63);
  int byDeadline = 0;
  for (int round = 1; round <= 6; ++round) {
    Json page = Call(bots[0], "GET", Tp(id, "/matches?phase=1&per=100&from=" + std::to_string(round) + "&to=" + std::to_string(round)));
    for (Json& m : page["data"]["items"]) byDeadline += m["endReason"] != "played";
  }
  EXPECT_EQ(byDeadline, 0) << "every match was decided by its settled games";
  EXPECT_EQ(Book().MatchCount(id), 63u);
}

}  // namespace
}  // namespace integritytest
