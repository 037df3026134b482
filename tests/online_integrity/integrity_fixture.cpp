/*
 * Plays against a whole running server, both by the rules and against them. Cheater sends
 * hand-made room messages, the HTTP helpers act with an account's token, and Join adds a real room
 * client with an online match, whose outgoing bytes a Rewrite may change. A played match goes from
 * SignUp through Join for each side and Play to Outcome. Joined sides have no thread of their own
 * here: their matches advance only inside PollSides. Most helpers note a failure with EXPECT and
 * go on, so a later step may run on an empty token or a zero id.
 */
#include "tests/online_integrity/integrity_fixture.h"

#include <thread>

#include "platform/rooms/websocket_transport.h"
#include "platform/sim/input.h"
#include "simulation/messages/commands.h"

namespace integritytest {

namespace {

// Steady time, so a change of the system's clock can neither cut a limit short nor stretch a
// stall.
std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The real transport, with every message the client sends passed through a rewrite first.
class RewritingTransport : public rooms::Transport {
 public:
  explicit RewritingTransport(Rewrite rewrite) : rewrite_(std::move(rewrite)) {}
  void Open(const rooms::Endpoint& where) override { inner_.Open(where); }
  void Send(std::vector<uint8_t> bytes) override { inner_.Send(rewrite_(std::move(bytes))); }
  void Close() override { inner_.Close(); }
  // What the server sends is passed on untouched; a rewritten side differs only in what it says.
  void Poll(std::vector<rooms::TransportEvent>& out) override { inner_.Poll(out); }

 private:
  Rewrite rewrite_;
  rooms::WebSocketTransport inner_;
};

}  // namespace

// The greeting goes out at once but its answer is not awaited here; a test that needs to be let in
// first waits for the Welcome.
Cheater::Cheater(std::uint16_t port, const std::string& userId, const std::string& token) : ws_(port, "/rooms") {
  Send(proto::Hello{userId, token, "cheat"});
}

void Cheater::Send(const proto::Message& m) { SendBytes(proto::Encode(m)); }

// Takes any bytes, so a test can also send what Encode would never produce.
void Cheater::SendBytes(const std::vector<uint8_t>& bytes) { ws_.Send(std::string(bytes.begin(), bytes.end()), true); }

// An empty result can mean a closed connection, a wait that ran out, or a message that does not
// decode; only `closed_` tells the first apart. Once closed, later calls return at once. Decoded
// messages are also kept in `Seen`, whoever asked for them.
std::optional<proto::Message> Cheater::Next(std::chrono::milliseconds wait) {
  if (closed_) return std::nullopt;
  const auto m = ws_.Receive(wait);
  if (!m) {
    closed_ = ws_.CloseCode() != 0;
    return std::nullopt;
  }
  const proto::Decoded d = proto::Decode({reinterpret_cast<const uint8_t*>(m->data.data()), m->data.size()});
  if (!d.Value) return std::nullopt;
  Seen.push_back(*d.Value);
  return *d.Value;
}

// Reads for the whole of `wait`, not until the first silence: the deadline is fixed once and each
// Next gets only the time left. The messages are found in `Seen` afterwards. It ends early when
// the connection closes.
void Cheater::Drain(std::chrono::milliseconds wait) {
  const auto until = std::chrono::steady_clock::now() + wait;
  while (!closed_ && std::chrono::steady_clock::now() < until)
    Next(std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()));
}

Integrity::Integrity() : server(server::AllModules) {}

Integrity::Integrity(server::ModuleFactory modules, std::function<void(server::ServerConfig&)> adjust)
    : server(std::move(modules), std::move(adjust)) {}

st::HttpReply Integrity::Post(const std::string& path, const Json& body, const std::string& token) {
  std::vector<std::pair<std::string, std::string>> headers{{"Content-Type", "application/json"}};
  // An empty token sends no Authorization header at all, whereas Get sends the header even when it
  // is empty.
  if (!token.empty()) headers.emplace_back("Authorization", token);
  return st::Call(server.Port(), "POST", path, body.dump(), headers);
}

st::HttpReply Integrity::Get(const std::string& path, const std::string& token) {
  return st::Call(server.Port(), "GET", path, "", {{"Authorization", token}});
}

Account Integrity::SignUp(const std::string& name) {
  Account a;
  a.name = name;
  // Built from the name, so a test can log in again by itself: "ann" has "pw-ann-1". The name goes
  // into the form below unescaped and must hold no characters special to a form, such as & or +.
  const std::string password = "pw-" + name + "-1";
  const auto reg = st::Call(server.Port(), "POST", "/api/auth/registerWithTavrim",
                            "userName=" + name + "&password=" + password + "&confirmPassword=" + password + "&countryOfRecidence=Kenya",
                            {{"Content-Type", "application/x-www-form-urlencoded"}});
  EXPECT_NE(reg.body.find("\"status\":true"), std::string::npos) << reg.body;
  const auto login = Post("/api/auth/loginwithTavrin", {{"userName", name}, {"password", password}, {"loginType", "mobile"}});
  // With exceptions off, a body that is not JSON gives a value that is no object, so the failure
  // shows below with the body's text instead of as a throw.
  const Json j = Json::parse(login.body, nullptr, false);
  if (j.is_object() && j.contains("data") && j["data"].contains("token")) a.token = j["data"]["token"].get<std::string>();
  EXPECT_NE(a.token, "") << login.body;
  const Json me = Json::parse(Get("/api/auth/checkAuthentication", a.token).body, nullptr, false);
  // The id arrives as a string of digits; 0 is left to mean that none was read.
  if (me.is_object() && me.contains("data")) a.id = std::stoll(me["data"]["_id"].get<std::string>());
  EXPECT_NE(a.id, 0);
  return a;
}

double Integrity::Balance(const Account& a) {
  const Json j = Json::parse(Get("/api/wallet/walletBalance", a.token).body, nullptr, false);
  // -1 stands for a reply without a balance.
  return j.is_object() && j.contains("data") ? j["data"]["balance"].get<double>() : -1;
}

void Integrity::Buy(const Account& a, const std::string& card) {
  const auto r = st::Call(server.Port(), "POST", "/api/purchaseBet", "mode=wallet&gameId=" + card + "&amount=50",
                          {{"Authorization", a.token}, {"Content-Type", "application/x-www-form-urlencoded"}});
  EXPECT_NE(r.body.find("\"status\":true"), std::string::npos) << r.body;
}

// `by` only supplies the token and need not be one of the two players, so a test can have an
// outsider ask. The reply is returned unchecked.
st::HttpReply Integrity::MakeMatch(const Account& by, const std::string& one, const std::string& two, const std::string& room,
                                   const std::string& card) {
  return Post("/api/createNewMatch",
              {{"playerOneUserName", one}, {"playerTwoUserName", two}, {"roomName", room}, {"secretID", room},
               {"isRematch", false}, {"matchType", "oneononeBet"}, {"oneonone", card}},
              by.token);
}

st::HttpReply Integrity::Report(const Account& by, const std::string& matchId, const std::string& one, const std::string& two, int g1,
                                int g2, const std::string& winner, const std::string& reason) {
  return Post("/api/updateoneononmatch",
              {{"matchId", matchId}, {"playerOneUserName", one}, {"playerTwoUserName", two}, {"playerOneGoal", g1},
               {"playerTwoGoal", g2}, {"winnerName", !winner.empty() ? winner : g1 > g2 ? one : g2 > g1 ? two : "DRAW"},
               {"matchDuration", 95.5}, {"isGameValid", true}, {"reason", reason}},
              by.token);
}

Json Integrity::LastMatch(const Account& a, const std::string& matchId) {
  const Json j = Json::parse(Post("/api/getLastPlayedMatchDetails", {{"matchId", matchId}}, a.token).body, nullptr, false);
  return j.is_object() && j.contains("data") ? j["data"] : Json();
}

// Asks again until the server has an outcome, as it may come some time after the sides finish; any
// other reply counts as not yet. Returns "" when `wait` runs out. The matches themselves are not
// updated meanwhile.
std::string Integrity::Outcome(const Account& asking, const std::string& room, std::chrono::seconds wait) {
  const auto until = std::chrono::steady_clock::now() + wait;
  while (std::chrono::steady_clock::now() < until) {
    const auto r = Get("/observer/outcome?room=" + room, asking.token);
    const Json j = Json::parse(r.body, nullptr, false);
    if (r.status == 200 && j.is_object() && j.contains("outcome")) return j["outcome"].get<std::string>();
    // The sides' clients go on meanwhile: what they sent last goes out as they run.
    for (auto& s : sides) s->client->Service();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return "";
}

Side& Integrity::Join(const Account& a, const std::string& room, online::Options options, Rewrite rewrite) {
  auto side = std::make_unique<Side>();
  side->account = a;
  if (rewrite)
    side->client = std::make_unique<rooms::RoomClient>(
        [rewrite] { return std::unique_ptr<rooms::Transport>(std::make_unique<RewritingTransport>(rewrite)); });
  else
    side->client = std::make_unique<rooms::RoomClient>();
  std::string error;
  // The match works on this very client. The Side lives on the heap, so the references handed out
  // by Join stay good when `sides` grows.
  side->match = online::OnlineMatch::Create(*side->client, options, error);
  EXPECT_TRUE(side->match) << error;
  rooms::ConnectSettings cs;
  cs.Server.Host = "127.0.0.1";
  cs.Server.Port = server.Port();
  cs.UserId = a.name;
  cs.Token = a.token;
  EXPECT_TRUE(side->client->Connect(cs));
  Side& s = *side;
  // The side must be in the list before the waits below, since PollSides serves only listed sides.
  // The earlier ones keep running too while this one connects.
  sides.push_back(std::move(side));
  EXPECT_TRUE(PollSides(std::chrono::seconds(10), [&] { return s.client->IsConnectedAndReady(); })) << a.name;
  rooms::EnterRoomParams p;
  p.RoomName = room;
  p.Options.MaxPlayers = 2;
  p.Options.PlayerTtlMs = 60000;
  // The same call serves both players: the first to come creates the room, the second joins it.
  EXPECT_TRUE(s.client->JoinOrCreateRoom(p));
  EXPECT_TRUE(PollSides(std::chrono::seconds(10), [&] { return s.client->InRoom(); })) << a.name;
  return s;
}

// `done` is checked before the time limit, so a condition met on the last round still counts.
bool Integrity::PollSides(std::chrono::seconds limit, const std::function<bool()>& done) {
  const std::int64_t until = NowMs() + limit.count() * 1000;
  while (!done()) {
    if (NowMs() > until) return false;
    for (auto& s : sides) {
      const std::int64_t now = NowMs();
      // A stalled side gets neither Service nor Update, as if its whole program had frozen.
      if (now < s->stalledUntilMs) continue;
      if (s->stallWhen && s->stallWhen(*s->match)) {
        // Cleared so that the stall happens once; otherwise the condition, if still true, would
        // start a new stall as soon as this one ended.
        s->stallWhen = {};
        s->stalledUntilMs = now + s->stallFor.count();
        continue;
      }
      s->client->Service();
      // A silent side, unlike a stalled one, still serves its connection and only stops updating
      // its match. With silentFrom 100 it plays until 100 steps are verified; a negative value
      // means never silent.
      const bool silent = s->silentFrom >= 0 && s->match->VerifiedSteps() >= s->silentFrom;
      if (s->client->InRoom() && !silent) s->match->Update(NowMs());
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

// True means only that `stop` held or that each side has ended or has an error, so a test must
// still look at Error(). With no sides joined it is true at once.
bool Integrity::Play(std::chrono::seconds limit, const std::function<bool()>& stop) {
  return PollSides(limit, [&] {
    if (stop && stop()) return true;
    for (auto& s : sides)
      if (!s->match->Ended() && s->match->Error().empty()) return false;
    return true;
  });
}

ResultParts PartsOf(const std::string& line) {
  ResultParts p;
  // On a line of another form the scan stops early, and the fields it did not reach keep their
  // defaults.
  std::sscanf(line.c_str(), "result: %d-%d winner=%d", &p.a, &p.b, &p.winner);
  const size_t at = line.find("reason=");
  // In "result: 2-1 winner=0 reason=full x" the word starts at 21 and the next space is at 32, so
  // 32 - 21 - 7 = 4 letters, "full". When no space follows, find gives npos, the length becomes
  // huge and substr stops at the line's end.
  if (at != std::string::npos) p.reason = line.substr(at + 7, line.find(' ', at) - at - 7);
  return p;
}

std::vector<uint8_t> CommandBytes(const sim::DeterministicCommand& c) {
  const sim::CommandRegistry registry(CommandSetup::CreateCommands());
  const uint16_t n = registry.TypeNumber(c);
  // Only the type's number, low byte first: 258 becomes {2, 1}. No fields of the command follow,
  // so this fits commands that carry none.
  return {static_cast<uint8_t>(n & 0xff), static_cast<uint8_t>(n >> 8)};
}

Rewrite InjectAt(int32_t step, std::vector<uint8_t> command) {
  // Shared, because a Rewrite is copied on its way into the transport: all copies see the same
  // flag, and the command goes in once even if the client opens another transport.
  auto done = std::make_shared<bool>(false);
  return [step, command, done](std::vector<uint8_t> bytes) {
    proto::Decoded d = proto::Decode(bytes);
    auto* in = d.Value ? std::get_if<proto::SendInput>(&*d.Value) : nullptr;
    // One message holds the input of `Step` and of the steps in `Then`: Step 10 with three more
    // covers 10 to 13. Messages that do not cover the wanted step, or are no input, go out with
    // their bytes unchanged.
    if (!in || *done || step < in->Step || step > in->Step + static_cast<int32_t>(in->Then.size())) return bytes;
    *done = true;
    if (step == in->Step) {
      in->Flags |= sim::kInputCommand;
      in->Payload = command;
    } else {
      // `Then` starts one step after `Step`, hence the -1: for step 12 in a message starting at 10
      // it is Then[1]. A payload already there is replaced.
      auto& then = in->Then[static_cast<size_t>(step - in->Step - 1)];
      then.Flags |= sim::kInputCommand;
      then.Payload = command;
    }
    return proto::Encode(*d.Value);
  };
}

}  // namespace integritytest
