// Conference calls through the signalling relay of the real server on a loopback
// port: two players and a spectator of one match, each player's tone heard by the
// other at its own frequency, mute, the spectator kept from all media, hang-ups,
// and a hostile client of the relay's own protocol; a match screen's call that draws
// the other player's shared screen and refuses the bad frames a hostile player sends.
// Then the same call through a line that loses and delays audio packets.

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>

#include "client/calls/main_chat_app.h"
#include "client/calls/screen_share_frame.h"
#include "client/match/game_manager.h"
#include "client/services/player_stores_fixture.h"
#include "platform/engine/game_object.h"
#include "platform/engine/test_support.h"
#include "platform/engine/ui/image.h"
#include "platform/rooms/websocket_transport.h"
#include "platform/rtc/call.h"
#include "platform/rtc_media/tone.h"
#include "platform/rtc_media/vp8_codec.h"
#include "tests/call_fakes/pattern_check.h"
#include "platform/rtc_protocol/match_voice_room.h"
#include "platform/rtc_protocol/private_call_room.h"
#include "platform/rtc_protocol/signal_messages.h"
#include "servers/signalling/signalling_module.h"
#include "tests/fakes/poll_until.h"
#include "tests/server_harness/test_client.h"
#include "tests/server_harness/test_server.h"
#include "tests/signalling_support/hand_written_client.h"

namespace calltest {
namespace {

namespace proto = rtc::proto;
using rtc::CallEventType;
using Clock = std::chrono::steady_clock;
using signaltest::Bytes;
using signaltest::Next;
using signaltest::NextOf;
using signaltest::Tokens;
using callfakes::ShowsTheBars;

// Match "match-9" is played by ann (3000) and bobo (4000); anyone else there watches.
class OneMatch : public server::MatchRooms {
 public:
  std::optional<std::array<int64_t, 2>> Players(std::string_view room) override {
    if (room != "match-9") return std::nullopt;
    return std::array<int64_t, 2>{3000, 4000};
  }
  bool Begun(std::string_view room) override { return room == "match-9"; }
};

// The game backend made match 77 for ann and bobo.
class OneBackendMatch : public server::BackendMatches {
 public:
  std::optional<std::array<int64_t, 2>> Players(int64_t matchId) override {
    if (matchId != 77) return std::nullopt;
    return std::array<int64_t, 2>{3000, 4000};
  }
};

class Backend : public server::Module {
 public:
  std::string_view Name() const override { return "backend"; }
  void Register(server::ModuleContext& c) override {
    c.SetIdentities(std::make_shared<Tokens>());
    c.SetMatchRooms(std::make_shared<OneMatch>());
    c.SetBackendMatches(std::make_shared<OneBackendMatch>());
  }
};

// A microphone that gives the frames the test lets it, of one tone; with `paced`
// one each 20 ms of the steady clock instead.
struct Mic {
  explicit Mic(double hertz, bool paced = false) : tone(hertz), paced(paced), start(Clock::now()) {}
  rtcmedia::ToneGenerator tone;
  bool paced;
  Clock::time_point start;
  int64_t due = 0, given = 0;
  bool Read(std::span<int16_t> frame) {
    if (paced) due = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count() / 20;
    if (given >= due) return false;
    ++given;
    tone.Fill(frame);
    return true;
  }
};

class MicSource : public rtc::AudioSource {
 public:
  explicit MicSource(std::shared_ptr<Mic> mic) : mic_(std::move(mic)) {}
  bool Read(std::span<int16_t> frame) override { return mic_->Read(frame); }

 private:
  std::shared_ptr<Mic> mic_;
};

// Audio packets coming in are lost (one in ten, from a fixed seed) and held back
// 0 to 80 ms each, so they also arrive out of order; all else passes at once.
class LossyLine : public rooms::Transport {
 public:
  void Open(const rooms::Endpoint& where) override { inner_.Open(where); }
  void Send(std::vector<uint8_t> bytes) override { inner_.Send(std::move(bytes)); }
  void Close() override { inner_.Close(); }
  void Poll(std::vector<rooms::TransportEvent>& out) override {
    std::vector<rooms::TransportEvent> in;
    inner_.Poll(in);
    const Clock::time_point now = Clock::now();
    for (rooms::TransportEvent& e : in) {
      const auto d = e.Type == rooms::TransportEvent::Kind::Message ? proto::Decode(e.Bytes) : proto::Decoded{};
      const auto* media = d.Value ? std::get_if<proto::ConferenceReceived>(&*d.Value) : nullptr;
      if (!media || media->Kind != static_cast<uint8_t>(proto::Payload::Audio)) {
        out.push_back(std::move(e));
        continue;
      }
      if (Next() % 10 == 0) {
        ++lost;
        continue;
      }
      held_.emplace(now + std::chrono::milliseconds(Next() % 81), std::move(e));
    }
    while (!held_.empty() && held_.begin()->first <= now) {
      out.push_back(std::move(held_.begin()->second));
      held_.erase(held_.begin());
    }
  }
  int lost = 0;

 private:
  uint32_t Next() { return seed_ = seed_ * 1664525u + 1013904223u, seed_ >> 8; }
  rooms::WebSocketTransport inner_;
  std::multimap<Clock::time_point, rooms::TransportEvent> held_;
  uint32_t seed_ = 12345;
};

struct Peer {
  std::shared_ptr<Mic> mic;
  std::unique_ptr<rtc::CallFactory> factory;
  std::unique_ptr<rtc::Call> call;
  std::vector<rtc::CallEvent> events;
  std::vector<int16_t> heard;  // the speaker's output, 20 ms at a time
  LossyLine* line = nullptr;
  int64_t played = 0;
  std::vector<rtc::CallEvent> Of(CallEventType t) const {
    std::vector<rtc::CallEvent> out;
    for (const auto& e : events)
      if (e.Type == t) out.push_back(e);
    return out;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& e : Of(CallEventType::Message)) out.push_back(e.PeerName + ":" + e.Text);
    return out;
  }
  bool Knows(const std::string& name) const {
    for (const auto& e : Of(CallEventType::CallAccepted))
      if (e.PeerName == name) return true;
    return false;
  }
  std::span<const int16_t> Last(size_t frames) const {
    const size_t n = std::min(heard.size(), frames * rtc::kFrameSamples);
    return std::span(heard).last(n);
  }
};

class Calls : public ::testing::Test {
 protected:
  Calls()
      : server_([](const server::ServerConfig&) {
          std::vector<std::unique_ptr<server::Module>> m;
          m.push_back(std::make_unique<Backend>());
          m.push_back(std::make_unique<signalsrv::SignallingModule>());
          return m;
        }) {}

  Peer& Make(const std::string& name, double hertz, bool lossy = false) {
    Peer& p = peers_[name];
    p.mic = std::make_shared<Mic>(hertz, lossy);
    rtc::MediaSources media;
    media.Audio = [mic = p.mic] { return std::make_unique<MicSource>(mic); };
    std::function<std::unique_ptr<rooms::Transport>()> transports;
    if (lossy)
      transports = [&p] {
        auto line = std::make_unique<LossyLine>();
        p.line = line.get();
        return line;
      };
    p.factory = rtc::MakeRelayCallFactory(media, transports);
    rtc::NetConfig config;
    config.Signalling.Port = server_.Port();
    config.Token = "t-" + name;
    config.IceServers = {{"turn:127.0.0.1:3478", "user0000", "secret0000"}};
    p.call = p.factory->CreateCall(config);
    rtc::MediaConfig mc;
    mc.Audio = true;
    p.call->Configure(mc);
    return p;
  }

  // One frame of the main loop: each microphone gives a frame (unless paced), each
  // call is updated and its speaker plays 20 ms.
  void Frame() {
    for (auto& [n, p] : peers_) {
      if (!p.call) continue;
      if (!p.mic->paced) ++p.mic->due;
      p.call->Update();
      rtc::CallEvent e;
      while (p.call->Dequeue(e)) p.events.push_back(e);
      // A paced speaker plays 20 ms for each 20 ms of the clock, as a sound card would.
      const int64_t due = p.mic->paced ? std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - p.mic->start).count() / 20
                                       : p.played + 1;
      for (; p.played < due; ++p.played) {
        std::vector<int16_t> out(rtc::kFrameSamples);
        p.call->Playback(out);
        p.heard.insert(p.heard.end(), out.begin(), out.end());
      }
    }
  }
  template <class F>
  bool Until(F&& done, int seconds = 10) {
    return fakes::PollUntil([&] { Frame(); }, done, std::chrono::seconds(seconds));
  }
  void JoinAll(const std::string& room) {
    for (auto& [n, p] : peers_) p.call->Listen(room);
    ASSERT_TRUE(Until([&] {
      for (auto& [n, p] : peers_)
        for (auto& [m, q] : peers_)
          if (n != m && !p.Knows(m)) return false;
      return true;
    }));
  }

  server::TestServer server_;
  std::map<std::string, Peer> peers_;
};

// The tone (sent at about 0.24 of full scale) is clearly there, and the other one is not:
// a concealed stretch is quieter than what was spoken, never another frequency.
bool Hears(std::span<const int16_t> s, double hertz, double other) {
  const double strength = rtcmedia::ToneStrength(s, hertz);
  return strength > 0.03 && rtcmedia::ToneStrength(s, other) * 10 < strength;
}
bool Silent(std::span<const int16_t> s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](int16_t x) { return x == 0; });
}

TEST_F(Calls, TwoPlayersHearEachOthersToneTheSpectatorGetsNoMediaAndHangUpsEndTheCall) {
  Make("ann", 440);
  Make("bobo", 1000);
  Make("specta", 700);
  JoinAll("match-9");
  // Each knows the others as the relay verified them; only the spectator listens.
  for (const auto& e : peers_["ann"].Of(CallEventType::CallAccepted)) EXPECT_EQ(e.PeerListener, e.PeerName == "specta") << e.PeerName;
  EXPECT_TRUE(peers_["specta"].call->Listener());
  EXPECT_FALSE(peers_["ann"].call->Listener());
  ASSERT_FALSE(peers_["ann"].Of(CallEventType::WaitForIncomingCall).empty());
  EXPECT_EQ(peers_["ann"].Of(CallEventType::WaitForIncomingCall)[0].Info, "match-9");

  ASSERT_TRUE(Until([&] {
    return Hears(peers_["bobo"].Last(10), 440, 1000) && Hears(peers_["ann"].Last(10), 1000, 440);
  })) << "each player hears the other's tone";
  EXPECT_TRUE(Silent(peers_["specta"].heard)) << "the spectator's speaker plays nothing";

  // A text of a player reaches all, a spectator's only the other listeners (none here).
  ASSERT_TRUE(peers_["ann"].call->Send("hello"));
  ASSERT_TRUE(peers_["specta"].call->Send("I am bobo"));
  ASSERT_TRUE(peers_["bobo"].call->Send("hi ann"));
  ASSERT_TRUE(Until([&] { return peers_["specta"].Texts().size() == 2 && peers_["ann"].Texts().size() == 1; }));
  EXPECT_EQ(peers_["specta"].Texts(), (std::vector<std::string>{"ann:hello", "bobo:hi ann"}));
  EXPECT_EQ(peers_["ann"].Texts(), std::vector<std::string>{"bobo:hi ann"});
  EXPECT_EQ(peers_["bobo"].Texts(), std::vector<std::string>{"ann:hello"});

  // Data messages (screen sharing) reach the other player alone.
  const std::vector<uint8_t> shot = {1, 2, 3, 4};
  ASSERT_TRUE(peers_["ann"].call->Send(shot, true));
  EXPECT_TRUE(peers_["specta"].call->Send(shot, true)) << "sent; the relay drops it";
  ASSERT_TRUE(Until([&] { return !peers_["bobo"].Of(CallEventType::DataMessage).empty(); }));
  EXPECT_EQ(peers_["bobo"].Of(CallEventType::DataMessage)[0].Bytes, shot);
  EXPECT_EQ(peers_["bobo"].Of(CallEventType::DataMessage)[0].PeerName, "ann");

  // Mute stops ann's audio at bobo; ann still hears bobo.
  peers_["ann"].call->SetMute(true);
  ASSERT_TRUE(Until([&] { return Silent(peers_["bobo"].Last(10)); }));
  EXPECT_TRUE(Until([&] { return Hears(peers_["ann"].Last(10), 1000, 440); }));
  peers_["ann"].call->SetMute(false);
  ASSERT_TRUE(Until([&] { return Hears(peers_["bobo"].Last(10), 440, 1000); })) << "unmuted";
  EXPECT_TRUE(Silent(peers_["specta"].heard));
  EXPECT_TRUE(peers_["specta"].Of(CallEventType::DataMessage).empty());
  EXPECT_TRUE(peers_["ann"].Of(CallEventType::DataMessage).empty());

  // Video: each player's test pattern arrives at the other at its size with its bars;
  // the spectator gets none.
  for (const std::string& who : {std::string("ann"), std::string("bobo")}) {
    rtc::MediaConfig mc;
    mc.Audio = true;
    mc.Video = true;
    mc.IdealWidth = who == "ann" ? 320 : 176;
    mc.IdealHeight = who == "ann" ? 240 : 144;
    mc.IdealFps = 15;
    peers_[who].call->Configure(mc);
  }
  const auto framesFrom = [&](const std::string& who, const std::string& from) {
    std::vector<rtc::Frame> out;
    for (const auto& e : peers_[who].Of(CallEventType::FrameUpdate))
      if (e.PeerName == from && e.Peer != rtc::kLocalPeer) out.push_back(e.VideoFrame);
    return out;
  };
  ASSERT_TRUE(Until([&] { return framesFrom("bobo", "ann").size() >= 3 && framesFrom("ann", "bobo").size() >= 3; }));
  for (const auto& [who, from, w, h] : {std::tuple{"bobo", "ann", 320, 240}, std::tuple{"ann", "bobo", 176, 144}}) {
    const rtc::Frame f = framesFrom(who, from).back();
    EXPECT_EQ(f.Width, w) << who;
    EXPECT_EQ(f.Height, h) << who;
    EXPECT_TRUE(ShowsTheBars({f.Width, f.Height, f.Pixels})) << who << " sees " << from << "'s pattern";
  }
  bool localShown = false;
  for (const auto& e : peers_["ann"].Of(CallEventType::FrameUpdate)) localShown |= e.Peer == rtc::kLocalPeer && e.VideoFrame.Width == 320;
  EXPECT_TRUE(localShown) << "the local picture is shown too";
  EXPECT_TRUE(peers_["specta"].Of(CallEventType::FrameUpdate).empty());

  // Hang-ups: ann's ends her call for the others, then bobo's.
  peers_["ann"].call->Dispose();
  const auto ended = [&](const std::string& who, const std::string& whose) {
    for (const auto& e : peers_[who].Of(CallEventType::CallEnded))
      if (e.PeerName == whose) return true;
    return false;
  };
  ASSERT_TRUE(Until([&] { return ended("bobo", "ann") && ended("specta", "ann"); }));
  peers_["bobo"].call->Dispose();
  ASSERT_TRUE(Until([&] { return ended("specta", "bobo"); }));
  EXPECT_TRUE(Until([&] { return Silent(peers_["bobo"].Last(10)); })) << "bobo's speaker is quiet once the call ended";
}

TEST_F(Calls, AHostileSpectatorSendsNoMediaHearsNoneAndCannotSpeakAsAPlayer) {
  Make("ann", 440);
  Make("bobo", 1000);
  JoinAll("match-9");
  server::testing::WebSocketClient ws(server_.Port(), "/chatapp");
  ASSERT_TRUE(ws.Connected());
  ws.Send(Bytes(proto::ConferenceSend{0, true, {'x'}}), true);  // before the hello: refused and closed
  ASSERT_TRUE(NextOf<proto::Refused>(ws));
  server::testing::WebSocketClient mallory(server_.Port(), "/chatapp");
  mallory.Send(Bytes(proto::Hello{"t-mallory"}), true);
  mallory.Send(Bytes(proto::ConferenceSend{0, true, {'x'}}), true);
  auto failed = NextOf<proto::Failed>(mallory);
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->Code, proto::codes::kNoSuchRoom) << "no conference joined";
  mallory.Send(Bytes(proto::JoinConference{"match-9"}), true);
  const auto joined = NextOf<proto::ConferenceJoined>(mallory);
  ASSERT_TRUE(joined);
  EXPECT_TRUE(joined->Listener) << "the relay, not the client, says mallory only watches";
  const struct {
    uint8_t kind;
    int16_t code;
  } refused[] = {{static_cast<uint8_t>(proto::Payload::Audio), proto::codes::kNotAllowed},
                 {static_cast<uint8_t>(proto::Payload::Video), proto::codes::kNotAllowed},
                 {static_cast<uint8_t>(proto::Payload::Data), proto::codes::kNotAllowed}};
  for (const auto& r : refused) {
    mallory.Send(Bytes(proto::ConferenceSend{r.kind, false, {0, 1, 2, 3}}), true);
    failed = NextOf<proto::Failed>(mallory);
    ASSERT_TRUE(failed) << int(r.kind);
    EXPECT_EQ(failed->Code, r.code) << int(r.kind);
  }
  mallory.Send(Bytes(proto::ConferenceSend{0, true, {'I', ' ', 'a', 'm', ' ', 'a', 'n', 'n'}}), true);
  mallory.Send(Bytes(proto::JoinConference{"another"}), true);
  const auto busy = NextOf<proto::ConferenceFailed>(mallory);
  ASSERT_TRUE(busy);
  EXPECT_EQ(busy->Code, proto::codes::kBusy);
  // The players talk on; mallory hears of them but gets none of their audio.
  ASSERT_TRUE(Until([&] { return Hears(peers_["bobo"].Last(10), 440, 1000); }));
  ASSERT_TRUE(peers_["ann"].call->Send("after"));
  ASSERT_TRUE(Until([&] { return peers_["bobo"].Texts().size() == 1; }));
  EXPECT_EQ(peers_["bobo"].Texts(), std::vector<std::string>{"ann:after"}) << "mallory's text reached no player";
  std::optional<proto::Message> m;
  int texts = 0;
  while ((m = Next(mallory, std::chrono::milliseconds(500))))
    if (const auto* r = std::get_if<proto::ConferenceReceived>(&*m)) {
      EXPECT_EQ(r->Kind, static_cast<uint8_t>(proto::Payload::Text));
      ++texts;
    }
  EXPECT_EQ(texts, 1) << "ann's text alone";
  // Leaving is heard by the players as mallory's call ending.
  mallory.Send(Bytes(proto::LeaveConference{}), true);
  ASSERT_TRUE(Until([&] {
    for (const auto& e : peers_["ann"].Of(CallEventType::CallEnded))
      if (e.PeerName == "mallory") return true;
    return false;
  }));
  // A payload of no known kind is a malformed message: that connection is refused and closed.
  server::testing::WebSocketClient oddKind(server_.Port(), "/chatapp");
  oddKind.Send(Bytes(proto::Hello{"t-mallory"}), true);
  oddKind.Send(Bytes(proto::JoinConference{"match-9"}), true);
  ASSERT_TRUE(NextOf<proto::ConferenceJoined>(oddKind));
  std::string odd = Bytes(proto::ConferenceSend{0, true, {'x'}});
  odd[2] = static_cast<char>(proto::kPayloadKinds);
  oddKind.Send(odd, true);
  const auto refusedKind = NextOf<proto::Refused>(oddKind);
  ASSERT_TRUE(refusedKind);
  EXPECT_EQ(refusedKind->Code, proto::codes::kBadMessage);
  EXPECT_NE(refusedKind->Message.find("unknown payload kind 4"), std::string::npos) << refusedKind->Message;
}

// The match screen's call of ann, made through the real relay (the test's own line to it).
class RelayFactory : public rtc::CallFactory {
 public:
  RelayFactory(std::unique_ptr<rtc::CallFactory> real, rtc::NetConfig config) : real_(std::move(real)), config_(std::move(config)) {}
  std::unique_ptr<rtc::Call> CreateCall(const rtc::NetConfig&) override { return real_->CreateCall(config_); }
  std::vector<std::string> VideoDevices() const override { return real_->VideoDevices(); }
  std::string DefaultVideoDevice() const override { return real_->DefaultVideoDevice(); }

 private:
  std::unique_ptr<rtc::CallFactory> real_;
  rtc::NetConfig config_;
};

TEST_F(Calls, AHostilePlayersBadScreenFramesAreRefusedAndHisGoodOneIsDrawn) {
  PlayerStoresFixture stores{"call_share"};
  engine::FakeLoop loop;
  GameManager* gm = GameManager::Instance();
  gm->recentMatch = {};
  gm->recentMatch.roomName = "match-9";
  MatchRequest request;
  request.players = {{"ann", 0, true, 1, 0}, {"bobo", 0, false, 2, 1}};
  gm->recentMatch.SetMatchRequest(request);
  rtc::NetConfig config;
  config.Signalling.Port = server_.Port();
  config.Token = "t-ann";
  MainChatApp::playThroughSpeaker = false;
  MainChatApp::makeFactory = [&config] {
    return std::make_unique<RelayFactory>(rtc::MakeRelayCallFactory(rtc::MediaSources{}), config);
  };
  auto* app = loop.runtime.CreateObject("MatchCall")->AddComponent<MainChatApp>();
  app->isInGame = true;
  engine::GameObject* view = loop.runtime.CreateObject("ShareView");
  app->uScreenShareView = view;
  app->uScreenSharePicture = loop.runtime.CreateObject("SharePicture", view)->AddComponent<engine::ui::Image>();
  view->SetActive(false);
  loop.Frame();
  app->ListenRoom("");
  Make("bobo", 1000);
  peers_["bobo"].call->Listen("match-9");
  const auto until = [&](auto done) {
    return fakes::PollUntil([&] { Frame(); loop.Frame(); }, done, std::chrono::seconds(10));
  };
  ASSERT_TRUE(until([&] { return app->OnlineList().size() == 1 && peers_["bobo"].Knows("ann"); }));

  // bobo's client is his own: it sends what it likes as screen-share frames.
  render::CapturedFrame shot;
  shot.Width = 160, shot.Height = 90;
  shot.Rgba.assign(160u * 90 * 4, 200);
  const std::vector<uint8_t> good = screenshare::Encode(shot, 80);
  ASSERT_FALSE(good.empty());
  std::vector<uint8_t> wide = good, cut(good.begin(), good.begin() + good.size() / 2), huge(screenshare::kMaxBytes + 10, 0xFF);
  wide[4] = 0x7F;  // 32,000-odd pixels wide
  const std::vector<std::vector<uint8_t>> bad = {{}, {'D', 'F', 'S', 'S'}, wide, cut, huge, std::vector<uint8_t>(5000, 0)};
  for (const auto& b : bad) ASSERT_TRUE(peers_["bobo"].call->Send(b, true));
  ASSERT_TRUE(until([&] { return app->SharedFramesRefused() == bad.size(); }));
  EXPECT_EQ(app->SharedFramesShown(), 0u);
  EXPECT_FALSE(view->ActiveSelf()) << "nothing of a refused frame shows";
  EXPECT_TRUE(app->InConference()) << "the call goes on";
  ASSERT_TRUE(peers_["bobo"].call->Send(good, true));
  ASSERT_TRUE(until([&] { return app->SharedFramesShown() == 1; }));
  EXPECT_TRUE(view->ActiveSelf());
  ASSERT_NE(app->uScreenSharePicture->GetPicture(), nullptr);
  EXPECT_EQ(app->uScreenSharePicture->GetPicture()->width, 160);
  EXPECT_EQ(app->uScreenSharePicture->GetPicture()->height, 90);
  EXPECT_NEAR(app->uScreenSharePicture->GetPicture()->rgba[0], 200, 12);
  loop.runtime.Destroy(&app->Owner());
  loop.Frame();
  MainChatApp::makeFactory = nullptr;
  gm->recentMatch = {};
}

TEST_F(Calls, APlayerWhoLeftAndCameBackIsHeardAgain) {
  Make("ann", 440);
  Make("bobo", 1000);
  JoinAll("match-9");
  ASSERT_TRUE(peers_["ann"].call->Send("before"));
  ASSERT_TRUE(Until([&] { return peers_["bobo"].Texts() == std::vector<std::string>{"ann:before"}; }));
  // ann hangs up and calls in again on a new call, as the voice pop-up does.
  peers_["ann"].call->Dispose();
  ASSERT_TRUE(Until([&] { return !peers_["bobo"].Of(CallEventType::CallEnded).empty(); }));
  Peer& ann = peers_["ann"];
  ann.events.clear();
  rtc::NetConfig config;
  config.Signalling.Port = server_.Port();
  config.Token = "t-ann";
  ann.call = ann.factory->CreateCall(config);
  ann.call->Listen("match-9");
  ASSERT_TRUE(Until([&] { return ann.Knows("bobo"); }));
  ASSERT_TRUE(ann.call->Send("back again"));
  ASSERT_TRUE(Until([&] { return peers_["bobo"].Texts().size() == 2; }));
  EXPECT_EQ(peers_["bobo"].Texts().back(), "ann:back again");
  ASSERT_TRUE(peers_["bobo"].call->Send("welcome back"));
  ASSERT_TRUE(Until([&] { return ann.Texts() == std::vector<std::string>{"bobo:welcome back"}; }));
}

TEST_F(Calls, AOneToOneCallLetsInItsTwoPlayersAloneWhateverAnotherClaims) {
  const std::string room = proto::PrivateCallRoom("bobo", "ann");
  Make("ann", 440);
  Make("bobo", 1000);
  JoinAll(room);
  ASSERT_TRUE(peers_["ann"].call->Send("just us"));
  ASSERT_TRUE(Until([&] { return peers_["bobo"].Texts() == std::vector<std::string>{"ann:just us"}; }));
  // mallory asks for the pair's room, its other spellings and a room naming herself with one of them.
  server::testing::WebSocketClient mallory(server_.Port(), "/chatapp");
  mallory.Send(Bytes(proto::Hello{"t-mallory"}), true);
  for (const std::string& r : {room, std::string("call/bobo/ann"), std::string("call/ann/bobo/mallory"), proto::PrivateCallRoom("ann", "mallory") + "x"}) {
    mallory.Send(Bytes(proto::JoinConference{r}), true);
    const auto refused = NextOf<proto::ConferenceFailed>(mallory);
    ASSERT_TRUE(refused) << r;
    EXPECT_EQ(refused->Code, proto::codes::kNotAllowed) << r;
  }
  // Her own call with ann is hers to join; ann and bobo never hear of her.
  mallory.Send(Bytes(proto::JoinConference{proto::PrivateCallRoom("mallory", "ann")}), true);
  ASSERT_TRUE(NextOf<proto::ConferenceJoined>(mallory));
  ASSERT_TRUE(peers_["bobo"].call->Send("still us"));
  ASSERT_TRUE(Until([&] { return peers_["ann"].Texts().size() == 1; }));
  for (const char* p : {"ann", "bobo"}) EXPECT_FALSE(peers_[p].Knows("mallory")) << p;
}

TEST_F(Calls, AMatchsVoiceRoomLetsInItsTwoPlayersAloneUnderAnySpelling) {
  // A zone named with a space, as a tournament hub's label may be.
  const std::string room = proto::MatchVoiceRoom("77", "Nairobi Chill");
  Make("ann", 440);
  Make("bobo", 1000);
  JoinAll(room);
  ASSERT_TRUE(peers_["ann"].call->Send("good game"));
  ASSERT_TRUE(Until([&] { return peers_["bobo"].Texts() == std::vector<std::string>{"ann:good game"}; }));
  // mallory asks for the room, the same match under another label, its other spellings and
  // matches that do not exist.
  server::testing::WebSocketClient mallory(server_.Port(), "/chatapp");
  mallory.Send(Bytes(proto::Hello{"t-mallory"}), true);
  for (const std::string& r : {room, std::string("voice/77/Other"), std::string("voice/077/Nairobi"), std::string("voice/+77/Nairobi"),
                              std::string("voice/77"), std::string("voice/77/"), std::string("voice//Nairobi"),
                              std::string("voice/78/Nairobi"), std::string("voice/0/Nairobi")}) {
    mallory.Send(Bytes(proto::JoinConference{r}), true);
    const auto refused = NextOf<proto::ConferenceFailed>(mallory);
    ASSERT_TRUE(refused) << r;
    EXPECT_EQ(refused->Code, proto::codes::kNotAllowed) << r;
  }
  // A player of the match is refused too where the name is not the match's one spelling.
  server::testing::WebSocketClient ann(server_.Port(), "/chatapp");
  ann.Send(Bytes(proto::Hello{"t-ann"}), true);
  ann.Send(Bytes(proto::JoinConference{"voice/077/Nairobi"}), true);
  const auto annRefused = NextOf<proto::ConferenceFailed>(ann);
  ASSERT_TRUE(annRefused);
  EXPECT_EQ(annRefused->Code, proto::codes::kNotAllowed);
  // A room of another name is another room: ann and bobo never hear of mallory.
  mallory.Send(Bytes(proto::JoinConference{"Voice/77/Nairobi"}), true);
  ASSERT_TRUE(NextOf<proto::ConferenceJoined>(mallory));
  ASSERT_TRUE(peers_["bobo"].call->Send("still us"));
  ASSERT_TRUE(Until([&] { return peers_["ann"].Texts() == std::vector<std::string>{"bobo:still us"}; }));
  for (const char* p : {"ann", "bobo"}) EXPECT_FALSE(peers_[p].Knows("mallory")) << p;
}

TEST_F(Calls, ThroughALossyLineAudioPlaysOnConcealedAndTheCallStaysUp) {
  Make("ann", 440, true);
  Make("bobo", 1000, true);
  JoinAll("match-9");
  // Three seconds of paced speech, each side's speaker read on the main loop.
  const Clock::time_point start = Clock::now();
  Until([&] { return Clock::now() - start > std::chrono::seconds(3); }, 20);
  for (const std::string& who : {std::string("ann"), std::string("bobo")}) {
    const Peer& p = peers_[who];
    ASSERT_NE(p.line, nullptr);
    EXPECT_GT(p.line->lost, 5) << who << ": packets were lost";
    EXPECT_TRUE(p.Of(CallEventType::ConnectionFailed).empty()) << who;
    EXPECT_TRUE(p.Of(CallEventType::CallEnded).empty()) << who;
    // Once playing, the tone is there in nearly every 100 ms: concealment fills the gaps.
    const double hertz = who == "ann" ? 1000 : 440, other = who == "ann" ? 440 : 1000;
    size_t windows = 0, heard = 0, started = 0;
    const size_t w = 5 * rtc::kFrameSamples;
    while (started + w <= p.heard.size() && Silent(std::span(p.heard).subspan(started, w))) started += w;
    for (size_t at = started; at + w <= p.heard.size(); at += w, ++windows)
      heard += Hears(std::span(p.heard).subspan(at, w), hertz, other) ? 1 : 0;
    ASSERT_GT(windows, 5u) << who;
    EXPECT_GE(heard * 10, windows * 9) << who << ": heard in " << heard << " of " << windows;
  }
}

}  // namespace
}  // namespace calltest
