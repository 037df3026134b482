// The relay's league and tournament chat rooms with the whole server: a room is for
// the league's members or the tournament's registered players alone, as the game
// backend and the tournament service say; an outsider asking under any spelling of
// the room's name is refused, and nothing of the room reaches him.

#include <map>
#include <memory>

#include "platform/rtc_protocol/signal_messages.h"
#include "servers/tournaments/tournament_book.h"
#include "tests/online_integrity/integrity_fixture.h"
#include "tests/signalling_support/hand_written_client.h"

namespace integritytest {
namespace {

namespace sp = rtc::proto;

tournamentsrv::TournamentsModule* gTournaments = nullptr;

server::ModuleFactory Modules() {
  return [](const server::ServerConfig& c) {
    tournamentsrv::ModuleOptions o;
    o.seed = false;
    o.ticker = false;
    auto modules = server::AllModulesWith(c, std::move(o));
    for (auto& m : modules)
      if (m->Name() == "tournaments") gTournaments = static_cast<tournamentsrv::TournamentsModule*>(m.get());
    return modules;
  };
}

class MembersRooms : public Integrity {
 protected:
  MembersRooms()
      : Integrity(Modules(), [](server::ServerConfig& c) {
          c.passwordPasses = 1;
          c.passwordMemoryKiB = 64;
        }) {}

  std::int64_t MakeTournament() {
    auto& book = *gTournaments->State();
    const std::int64_t now = book.Now();
    return book.Create(tournamentsrv::ReadDefinition(
        Json{{"name", "Cup"}, {"invitationOpensAt", now}, {"startsAt", now + 3600}, {"entryFee", 0}}, now));
  }

  // What the relay answers a player asking to join a room: "joined", or the refusal's code.
  // A refused connection is in no room and asks again; a joined one is closed.
  std::string Ask(const Account& a, const std::string& room) {
    auto& ws = relay_[a.name];
    if (!ws) {
      ws = std::make_unique<st::WebSocketClient>(server.Port(), "/chatapp");
      ws->Send(signaltest::Bytes(sp::Hello{a.token}), true);
    }
    ws->Send(signaltest::Bytes(sp::ConnectTo{room}), true);
    std::optional<sp::Message> m;
    while ((m = signaltest::Next(*ws))) {
      if (std::holds_alternative<sp::NewConnection>(*m)) {
        ws.reset();
        return "joined";
      }
      if (const auto* f = std::get_if<sp::ConnectionFailed>(&*m)) return "refused " + std::to_string(f->Code);
    }
    return "no answer";
  }
  std::map<std::string, std::unique_ptr<st::WebSocketClient>> relay_;
};

const std::string kRefused = "refused " + std::to_string(sp::codes::kNotAllowed);
const std::string kUnusable = "refused " + std::to_string(sp::codes::kBadMessage);  // no room has such a name

TEST_F(MembersRooms, ALeaguesRoomIsItsMembersAndATournamentsItsRegisteredPlayersUnderNoOtherSpelling) {
  const Account ann = SignUp("ann"), bob = SignUp("bob");
  Buy(ann, "pwfleague-nairobi");  // the friends league's free sign-up
  const std::int64_t cup = MakeTournament();
  ASSERT_EQ(Post("/tournaments/" + std::to_string(cup) + "/signup", Json::object(), ann.token).status, 200);
  const std::string id = std::to_string(cup);
  struct Case {
    std::string room;
    std::string ann, bob;
  };
  const std::vector<Case> cases = {
      {"league-pwfleague-nairobi", "joined", kRefused},
      {"league-PWFLEAGUE-NAIROBI", kRefused, kRefused},
      {"league-pwfleague-nairobi ", kUnusable, kUnusable},
      {"league- pwfleague-nairobi", kUnusable, kUnusable},
      {"league-pwfleague-nairobi%00", kRefused, kRefused},
      {"league-pwfleague-%6Eairobi", kRefused, kRefused},
      {"league-", kRefused, kRefused},
      {"league-no-such-league", kRefused, kRefused},
      {"league-oneonone-free", kRefused, kRefused},  // a table, no league
      {"league-league-rookie", "joined", "joined"},  // a free league: everyone's
      {"league-league-weekend", kRefused, kRefused},  // a paid league: its entrants'
      {"tournament-" + id, "joined", kRefused},
      {"tournament-0" + id, kRefused, kRefused},
      {"tournament-+" + id, kRefused, kRefused},
      {"tournament- " + id, kUnusable, kUnusable},
      {"tournament-" + id + ".0", kRefused, kRefused},
      {"tournament-" + id + "x", kRefused, kRefused},
      {"tournament--" + id, kRefused, kRefused},
      {"tournament-" + std::to_string(cup + 1), kRefused, kRefused},
      {"tournament-99999999999999999999", kRefused, kRefused},
      {"tournament-", kRefused, kRefused},
      {"Global", "joined", "joined"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Ask(ann, c.room), c.ann) << "ann asking for " << c.room;
    EXPECT_EQ(Ask(bob, c.room), c.bob) << "bob asking for " << c.room;
  }
  // Signed out, ann is no longer let in.
  ASSERT_EQ(Post("/tournaments/" + id + "/signout", Json::object(), ann.token).status, 200);
  EXPECT_EQ(Ask(ann, "tournament-" + id), kRefused);
}

TEST_F(MembersRooms, AnOutsiderRefusedHearsNothingOfTheRoom) {
  const Account ann = SignUp("ann"), eve = SignUp("eve");
  Buy(ann, "pwfleague-nairobi");
  st::WebSocketClient member(server.Port(), "/chatapp");
  member.Send(signaltest::Bytes(sp::Hello{ann.token}), true);
  member.Send(signaltest::Bytes(sp::ConnectTo{"league-pwfleague-nairobi"}), true);
  ASSERT_TRUE(signaltest::NextOf<sp::NewConnection>(member));
  const std::string line = Json{{"sender", "ann"}, {"type", "Public"}, {"data", Json{{"message", "members only"}}.dump()},
                                {"target", ""}, {"fromServer", false}}
                               .dump();
  st::WebSocketClient outsider(server.Port(), "/chatapp");
  outsider.Send(signaltest::Bytes(sp::Hello{eve.token}), true);
  outsider.Send(signaltest::Bytes(sp::ConnectTo{"league-pwfleague-nairobi"}), true);
  ASSERT_TRUE(signaltest::NextOf<sp::ConnectionFailed>(outsider));
  // Refused, the outsider is in no room: what it sends to the room's host goes nowhere.
  outsider.Send(signaltest::Bytes(sp::Send{sp::kHostConnection, true, std::vector<uint8_t>(line.begin(), line.end())}), true);
  const auto failed = signaltest::NextOf<sp::Failed>(outsider);
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->Code, sp::codes::kNoSuchConnection);
  member.Send(signaltest::Bytes(sp::Send{sp::kHostConnection, true, std::vector<uint8_t>(line.begin(), line.end())}), true);
  std::optional<sp::Message> m;
  while ((m = signaltest::Next(outsider, std::chrono::milliseconds(500))))
    EXPECT_FALSE(std::holds_alternative<sp::Received>(*m)) << "the outsider heard the room";
}

}  // namespace
}  // namespace integritytest
