// The chat service is left alone while a player logs in and while a match is
// searched for: ann's copy of the game against the real backend and chat service
// on loopback, its chat connection a WebSocket the test watches. Every call the
// game makes on it (open, send, poll, close) is written down with the game state
// it came in; none may come in the log-in or the matchmaking state, nor before the
// player is logged in. Her log-in is verified while the game's assets are still
// coming, so she stays on the log-in page logged in for a while. The connection is lost as the search starts and the
// service stays away, so the game would connect again during the search if it
// were let: it must wait for the menu.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "client/api/player_data.h"
#include "client/assets/asset_downloader.h"
#include "client/chat/chat_instance.h"
#include "client/services/game_states.h"
#include "client/services/player_settings.h"
#include "platform/rooms/websocket_transport.h"
#include "servers/modules/all_modules.h"
#include "tests/online/backend_accounts.h"
#include "tests/online/online_player.h"
#include "tests/server_harness/test_server.h"

namespace {

// What the game did on its chat connections, and what the test makes of them.
struct Watch {
  struct Call {
    std::string what;
    GAME_STATE state;
    bool loggedIn;
  };
  std::vector<Call> calls;
  bool recording = true;
  // The first poll in this state loses the connection; from then on the service is away
  // (every open is closed at once) until the test lets it back.
  std::optional<GAME_STATE> loseIn;
  bool away = false;

  void Note(const char* what) {
    if (recording) calls.push_back({what, GameStates::currentState, MainUser::Authenticated()});
  }
  size_t Count(const std::string& what) const {
    size_t n = 0;
    for (const Call& c : calls) n += c.what == what;
    return n;
  }
};

class WatchedTransport : public rooms::Transport {
 public:
  explicit WatchedTransport(Watch& watch) : watch_(watch) {}
  void Open(const rooms::Endpoint& where) override {
    watch_.Note("open");
    if (watch_.away) {
      refused_ = true;
      return;
    }
    inner_.Open(where);
  }
  void Send(std::vector<uint8_t> bytes) override {
    watch_.Note("send");
    inner_.Send(std::move(bytes));
  }
  void Close() override {
    watch_.Note("close");
    inner_.Close();
  }
  void Poll(std::vector<rooms::TransportEvent>& out) override {
    watch_.Note("poll");
    if (watch_.loseIn && *watch_.loseIn == GameStates::currentState) {
      watch_.loseIn.reset();
      watch_.away = true;
      refused_ = true;
    }
    if (refused_) {
      refused_ = false;
      inner_.Close();
      out.push_back({rooms::TransportEvent::Kind::Closed, {}, "the service is away"});
      return;
    }
    inner_.Poll(out);
  }

 private:
  Watch& watch_;
  rooms::WebSocketTransport inner_;
  bool refused_ = false;
};

class ChatQuiet : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(onlinetest::Register(backend.Port(), "ann", "female"), "");
    ChatInstance::SetTransportSource([this] { return std::make_unique<WatchedTransport>(watch); });
  }
  void TearDown() override { ChatInstance::SetTransportSource({}); }

  server::TestServer backend{server::AllModules};
  engine::TempFolder folder{"chat_quiet"};
  Watch watch;
};

TEST_F(ChatQuiet, NoChatServiceDuringTheLogInAndTheSearchForAMatch) {
  onlinetest::OnlinePlayer ann(backend.BaseUrl(), folder.path / "ann", "local");
  engine::ui::UiDriver& driver = ann.Driver();
  ASSERT_TRUE(ann.UntilReal([&] { return driver.IsShown("UserName") && !driver.IsShown("LoadingOverlay"); })) << driver.Screen();
  PlayerSettings::SetLoginCount(3);  // not this phone's first log-in: no tutorial
  // Her log-in is verified while the game's assets are still coming: she waits on the
  // log-in page, logged in, for as long as they take.
  AssetDownloader* assets = AssetDownloader::Existing();
  ASSERT_NE(assets, nullptr);
  assets->isDownloadComplete = false;
  driver.Type("UserName", "ann");
  driver.Type("Password", "pw-1234");
  ASSERT_TRUE(driver.Press("Log in"));
  ASSERT_TRUE(ann.UntilReal([&] { return driver.IsShown("Waiting for assets downloading completion"); })) << driver.Screen();
  ASSERT_EQ(GameStates::currentState, GAME_STATE::TAVRINLOGIN);
  ASSERT_TRUE(MainUser::Authenticated());
  ann.Until([] { return false; }, 90);  // three seconds of game time on the log-in page
  EXPECT_EQ(watch.Count("open"), 0u) << "no chat connection on the log-in page";
  // The assets come; the log-in goes on to the menu.
  assets->isDownloadComplete = true;
  for (const auto& then : std::vector<std::function<void()>>(assets->OnAssetDownloadComplete))
    if (then) then();
  ASSERT_TRUE(ann.UntilReal([&] { return ann.AtTheMainMenu(); })) << driver.Screen();

  const auto connected = [] {
    ChatInstance* chat = ChatInstance::Existing();
    return chat && chat->Client() && chat->Client()->CanChat();
  };
  ASSERT_TRUE(ann.UntilReal(connected)) << "ann's chat after the log-in";
  ASSERT_EQ(watch.Count("open"), 1u);

  // The connection goes on the way to the search (the one-on-one table, its terms, the
  // formation); the search starts with it gone.
  watch.loseIn = GAME_STATE::QUICKPLAY;
  ASSERT_EQ(ann.StartQuickOneOnOne("oneonone-free"), "");
  ASSERT_EQ(GameStates::currentState, GAME_STATE::MATCHMAKING);
  ASSERT_TRUE(watch.away) << "the connection was lost before the search; polled in " << [&] {
    std::string states;
    for (const Watch::Call& c : watch.calls) states += std::string(GameStateName(c.state)) + " ";
    return states;
  }();
  ChatInstance* chat = ChatInstance::Existing();
  ASSERT_NE(chat, nullptr);
  ASSERT_TRUE(chat->IsDisconnected());
  const double due = chat->NextAttemptIn();
  const size_t opensBefore = watch.Count("open");

  // Nobody is found; the search ends at the menu. Its game time passes the next attempt's.
  double searched = 0;
  ASSERT_TRUE(ann.UntilReal([&] {
    if (GameStates::currentState != GAME_STATE::MATCHMAKING) return true;
    searched += onlinetest::OnlinePlayer::kMenuFrame;
    return false;
  }, 120)) << ann.Driver().Screen();
  EXPECT_GT(searched, due) << "an attempt fell due during the search";
  EXPECT_EQ(watch.Count("open"), opensBefore) << "no attempt during the search";

  // Back at the menu, with the service there again, she connects.
  watch.away = false;
  ASSERT_TRUE(ann.UntilReal(connected)) << "ann's chat after the search";
  EXPECT_GT(watch.Count("open"), opensBefore);
  watch.recording = false;

  // Each kind of call the game made where it must not, once.
  std::set<std::string> wrong;
  for (const Watch::Call& c : watch.calls)
    if (c.state == GAME_STATE::TAVRINLOGIN || c.state == GAME_STATE::MATCHMAKING || !c.loggedIn)
      wrong.insert(c.what + " in " + std::string(GameStateName(c.state)) + (c.loggedIn ? "" : " before the log-in"));
  EXPECT_EQ(wrong, std::set<std::string>{});
  EXPECT_GT(watch.Count("send"), 1u) << "the hellos went through this pipe";
}

}  // namespace
