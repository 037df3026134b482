// Challenges between players through the running game: ann's copy of the game
// against the real backend, chat and room service on loopback, and other players
// as bare clients of the chat and room protocols, which send what they like (a
// cheating challenger claims another fee or other rules). ann sees the players
// online, gets the challenge rows, declines, lets one expire, answers "play later"
// from a room, and plays only on the terms the server holds for the table.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>

#include "client/api/api_manager.h"
#include "client/assets/asset_downloader.h"
#include "client/chat/chat_instance.h"
#include "client/chat/chat_record.h"
#include "client/chat/private_conversations.h"
#include "client/chat/room_chat_panel.h"
#include "client/chat/rtc_chat_room.h"
#include "client/chat/vkr_main_menu_chat.h"
#include "client/friends/challenge_controller.h"
#include "client/friends/challenge_popup.h"
#include "client/service_pages/small_components.h"
#include "client/friends/online_players_page.h"
#include "client/lobby/photon_matchmaking.h"
#include "client/lobby/room_keys.h"
#include "client/match/game_manager.h"
#include "client/services/rtc_channel_chat_manager.h"
#include "platform/rtc/network.h"
#include "platform/chat/chat_client.h"
#include "servers/modules/all_modules.h"
#include "tests/online/backend_accounts.h"
#include "tests/online/online_player.h"
#include "tests/server_harness/test_client.h"
#include "tests/server_harness/test_server.h"

namespace {

namespace st = server::testing;

// What a bare chat client heard privately: the records' types and the records.
struct Heard : chat::ChatListener {
  std::vector<ChatData> records;
  void OnPrivateMessage(const std::string& sender, const std::string& message, const std::string&) override {
    if (sender != self) records.push_back(ChatData::Parse(message));
  }
  std::string self;
  const ChatData* Last(ChatType type) const {
    for (auto it = records.rbegin(); it != records.rend(); ++it)
      if (it->Type() == type) return &*it;
    return nullptr;
  }
};

struct Bare {
  Heard heard;
  std::unique_ptr<chat::ChatClient> chat;
  rooms::RoomClient rooms;
};

class Challenges : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder.path);
    for (const char* name : {"ann", "mallory", "trudy"}) ASSERT_EQ(onlinetest::Register(backend.Port(), name), "") << name;
  }
  std::string Token(const std::string& name) { return onlinetest::SessionToken(backend.Port(), name); }
  double Balance(const std::string& token) {
    const auto reply = st::Call(backend.Port(), "GET", "/api/wallet/walletBalance", "", {{"Authorization", token}});
    const nlohmann::json j = nlohmann::json::parse(reply.body, nullptr, false);
    return j.contains("data") ? j["data"].value("balance", -1.0) : -1.0;
  }
  Bare& Connect(const std::string& name) {
    Bare& b = bare[name];
    b.heard.self = name;
    b.chat = std::make_unique<chat::ChatClient>(b.heard);
    chat::ConnectSettings s;
    s.Server.Port = backend.Port();
    s.Token = Token(name);
    EXPECT_TRUE(b.chat->Connect(s));
    return b;
  }
  void ServiceBare() {
    for (auto& [name, b] : bare) {
      if (b.chat) b.chat->Service();
      b.rooms.Service();
    }
  }
  bool Until(onlinetest::OnlinePlayer& ann, const std::function<bool()>& done, int frames = 900) {
    return ann.Until([&] {
      ServiceBare();
      return done();
    }, frames);
  }
  // A challenge as a phone sends it, on the free play-with-friends table unless changed.
  ChallengeContent Offer(Bare& from) {
    ChallengeContent c;
    c.source = ChallengeSource::Private;
    c.game = "pwf-open";
    c.currency = "KES";
    c.amount = "0";
    c.gameConfig.gameID = "pwf-open";
    c.gameConfig.Gameplay = static_cast<uint8_t>(Gameplay::GoalToWin);
    c.gameConfig.goalToWin = 3;
    c.stamp = from.chat->ServerTimeMs();
    c.build = AssetDownloader::BuildDataInfo ? AssetDownloader::BuildDataInfo->buildCode : 0;
    c.maxChallenge = 4;
    c.matchType = MatchType::pwf;
    return c;
  }
  void Send(Bare& from, const ChallengeContent& c) {
    ASSERT_TRUE(from.chat->SendPrivateMessage("ann", ChatData::CreateJSON(ChatType::PrivateChallenge, c)));
  }
  // Screens of the test go where DF_SHOTS_DIR says (else into the test's folder).
  std::string ShotPath(const std::string& name) const {
    const char* dir = std::getenv("DF_SHOTS_DIR");
    return (dir && *dir ? std::filesystem::path(dir) : folder.path).string() + "/" + name + ".png";
  }
  static ChallengeInfo* Row(const std::string& challenger) {
    ChallengePopup* popup = ChallengePopup::current.Get();
    if (!popup) return nullptr;
    for (const auto& row : popup->Rows())
      if (row && row->challengeData.player1 == challenger && row->Owner().ActiveInHierarchy()) return row.Get();
    return nullptr;
  }

  server::TestServer backend{server::AllModules, [](server::ServerConfig& c) { c.roomStepTimeoutMs = 1000; }};
  engine::TempFolder folder{"challenges"};
  std::map<std::string, Bare> bare;
};

TEST_F(Challenges, FromTheOnlineListToAMatchOnTheTablesTermsWithEveryRefusalOnTheWay) {
  // DF_TEST_SIZE ("720x1280") plays it on another screen shape (for its screenshots).
  int width = 1280, height = 720;
  if (const char* size = std::getenv("DF_TEST_SIZE")) std::sscanf(size, "%dx%d", &width, &height);
  onlinetest::OnlinePlayer ann(backend.BaseUrl(), folder.path / "ann", "local", width, height);
  ASSERT_EQ(ann.LogIn("ann", "pw-1234"), "");
  ASSERT_TRUE(ann.Until([] {
    ChatInstance* chat = ChatInstance::Existing();
    return chat && chat->Client() && chat->Client()->CanChat() && VKR_MainMenuChat::challengeView;
  })) << "ann's chat";
  const std::string annToken = APIManager::token;  // a second log-in would end the game's session
  Bare& mallory = Connect("mallory");
  Bare& trudy = Connect("trudy");
  ASSERT_TRUE(Until(ann, [&] { return mallory.chat->CanChat() && trudy.chat->CanChat(); }));

  // The players online: mallory on the global channel has a row with a challenge; nobody else.
  ASSERT_TRUE(mallory.chat->Subscribe({"Global"}, 0, 0));
  ASSERT_TRUE(ann.Driver().Press("Play with friends"));
  ASSERT_TRUE(Until(ann, [&] { return ann.Driver().IsShown("FriendsOnline"); })) << ann.Driver().Screen();
  ASSERT_TRUE(ann.Driver().Press("FriendsOnline"));
  ASSERT_TRUE(Until(ann, [&] { return ann.Driver().IsShown("Player_mallory"); })) << ann.Driver().Screen();
  EXPECT_EQ(ann.Driver().Read("OnlineCount"), "1 online");
  EXPECT_EQ(ann.Shot(ShotPath("players_online")), "");
  EXPECT_FALSE(ann.Driver().IsShown("Player_trudy")) << "trudy is on no channel of ann's";
  auto* page = UI_Manager::Instance()->GetPage<OnlinePlayersPage>();
  ASSERT_NE(page, nullptr);
  PlayerRow* row = page->list.Find("mallory");
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->ChallengeShown()) << "online, in no room, the chat connected";
  // mallory leaves the channel: the row goes at the next refresh.
  ASSERT_TRUE(mallory.chat->Unsubscribe({"Global"}));
  ASSERT_TRUE(Until(ann, [&] { return !ann.Driver().IsShown("Player_mallory"); })) << ann.Driver().Screen();
  EXPECT_EQ(ann.Driver().Read("OnlineCount"), "0 online");
  ann.Driver().Press("PlayerOnlineBack");

  // Cheats, each refused before anything is bought; the challenger hears why.
  struct Cheat {
    const char* what;
    std::function<void(ChallengeContent&)> change;
    std::string reason;
  };
  const Cheat cheats[] = {
      {"fewer goals than the table", [](ChallengeContent& c) { c.gameConfig.goalToWin = 1; }, "The offer does not match its table"},
      {"a paid table claimed free", [](ChallengeContent& c) { c.game = "pwf-nairobi"; c.gameConfig.gameID = "pwf-nairobi"; },
       "The offer does not match its table"},
      {"a one-on-one table", [](ChallengeContent& c) { c.game = "oneonone-200"; c.amount = "200"; c.gameConfig.goalToWin = 5; },
       "Not a play-with-friends table"},
      {"no such table", [](ChallengeContent& c) { c.game = "no-such-table"; }, ""},
  };
  const double before = Balance(annToken);
  for (const Cheat& cheat : cheats) {
    SCOPED_TRACE(cheat.what);
    ChallengeContent c = Offer(mallory);
    cheat.change(c);
    const size_t heard = mallory.heard.records.size();
    Send(mallory, c);
    ASSERT_TRUE(Until(ann, [&] { return Row("mallory") != nullptr; })) << ann.Driver().Screen();
    EXPECT_EQ(ann.Driver().Read("ChallengeLabel"), "You've been challenge");
    ann.PressObject(Row("mallory")->playButton->Owner());
    ASSERT_TRUE(Until(ann, [&] { return ann.Driver().IsShown("Could not start the match"); })) << ann.Driver().Screen();
    ASSERT_TRUE(Until(ann, [&] { return mallory.heard.records.size() > heard && mallory.heard.Last(ChatType::Cantplay); }));
    if (!cheat.reason.empty()) {
      EXPECT_EQ(mallory.heard.Last(ChatType::Cantplay)->GetMessage(), cheat.reason);
    }
    EXPECT_EQ(mallory.heard.Last(ChatType::ChallengeStart), nullptr) << "no start for a refused challenge";
    ann.Driver().Press("Ok");
    ann.Driver().Frames(3);
  }
  EXPECT_EQ(Balance(annToken), before) << "nothing bought for a refused challenge";

  // Declined: the challenger hears "busy" (an empty reason), the row goes.
  mallory.heard.records.clear();
  Send(mallory, Offer(mallory));
  ASSERT_TRUE(Until(ann, [&] { return Row("mallory") != nullptr; }));
  EXPECT_EQ(ann.Shot(ShotPath("challenge_popup")), "");
  ann.PressObject(Row("mallory")->declineButton->Owner());
  ASSERT_TRUE(Until(ann, [&] { return mallory.heard.Last(ChatType::Cantplay) != nullptr; }));
  EXPECT_EQ(mallory.heard.Last(ChatType::Cantplay)->GetMessage(), "");
  EXPECT_EQ(Row("mallory"), nullptr);

  // Unanswered: the row closes after its ten seconds and nothing is sent.
  mallory.heard.records.clear();
  Send(mallory, Offer(mallory));
  ASSERT_TRUE(Until(ann, [&] { return Row("mallory") != nullptr; }));
  ann.Until([&] { ServiceBare(); return false; }, 9 * 30);
  ASSERT_NE(Row("mallory"), nullptr) << "still open after nine seconds";
  ASSERT_TRUE(Until(ann, [&] { return Row("mallory") == nullptr; }, 3 * 30)) << "closed by eleven seconds";
  EXPECT_TRUE(mallory.heard.records.empty()) << "an expired challenge answers nothing";

  // While the phone is in a room (a match it watches or plays): "Play Later", and
  // playing later answers "not now" and starts nothing.
  ChallengeController::inRoom = [] { return true; };
  trudy.heard.records.clear();
  Send(trudy, Offer(trudy));
  ASSERT_TRUE(Until(ann, [&] { return Row("trudy") != nullptr; }));
  EXPECT_EQ(Row("trudy")->playText->GetText(), "Play Later");
  // Its seconds blink while it can be answered.
  auto* blink = Row("trudy")->Owner().GetComponent<BlinkColor>();
  ASSERT_NE(blink, nullptr);
  EXPECT_TRUE(blink->Enabled());
  const engine::ui::Color first = Row("trudy")->Challtime->color;
  ann.Driver().Frames(6);
  EXPECT_NE(Row("trudy")->Challtime->color, first);
  ann.PressObject(Row("trudy")->playButton->Owner());
  ASSERT_TRUE(Until(ann, [&] { return trudy.heard.Last(ChatType::ChallengeStart) != nullptr; }));
  const auto later = trudy.heard.Last(ChatType::ChallengeStart)->GetContent<AcceptMatch>();
  ASSERT_TRUE(later);
  EXPECT_FALSE(later->now);
  EXPECT_EQ(GameStates::currentState, GAME_STATE::CHALLENGEFRIENDS) << "nothing started";
  ChallengeController::inRoom = nullptr;
  trudy.heard.records.clear();

  // A repeat replaces the row; then two challengers, and ann accepts both at once: the
  // second is refused, the first goes on to the match on the table's terms.
  Send(mallory, Offer(mallory));
  Send(mallory, Offer(mallory));
  Send(trudy, Offer(trudy));
  ASSERT_TRUE(Until(ann, [&] { return Row("mallory") && Row("trudy"); }));
  EXPECT_EQ(ChallengePopup::current->Rows().size(), 2u) << "one row per challenger";
  ann.Driver().Frames(3);  // the rows laid out one under the other
  EXPECT_EQ(ann.Shot(ShotPath("challenge_two_rows")), "");
  ann.PressObject(Row("mallory")->playButton->Owner());
  ASSERT_NE(Row("trudy"), nullptr);
  // The overlay of the first accept covers the rows; the second accept comes while it is checked.
  // The refusal itself leaves the row (seen before a frame: once the first accept's match
  // starts, it closes every row, and on a slow machine that may come within a frame or two).
  ChallengePopup::current->PlayNow(*Row("trudy"));
  EXPECT_NE(Row("trudy"), nullptr) << "the refused row stays";
  ann.Driver().Frames(2);
  EXPECT_NE(ann.Driver().Screen().find("You have accepted another opponent"), std::string::npos) << ann.Driver().Screen();
  ASSERT_TRUE(Until(ann, [&] { return mallory.heard.Last(ChatType::ChallengeStart) != nullptr; })) << ann.Driver().Screen();
  const auto start = mallory.heard.Last(ChatType::ChallengeStart)->GetContent<AcceptMatch>();
  ASSERT_TRUE(start && start->now && !start->secret.empty());
  EXPECT_EQ(trudy.heard.Last(ChatType::ChallengeStart), nullptr) << "the second accept started nothing";
  ASSERT_TRUE(Until(ann, [&] { return GameStates::currentState == GAME_STATE::MATCHMAKING; })) << ann.Driver().Screen();
  const GameData& game = GameManager::Instance()->recentMatch.gameData;
  EXPECT_EQ(game.gameID, "pwf-open");
  EXPECT_EQ(game.gameConfig.goalToWin, 3);
  EXPECT_EQ(GameManager::Instance()->recentMatch.roomName, start->secret);
  // The challenger joins the private room named by the secret: ann's room fills.
  rooms::ConnectSettings rs;
  rs.Server.Port = backend.Port();
  rs.UserId = "mallory";
  rs.Token = Token("mallory");
  ASSERT_TRUE(mallory.rooms.Connect(rs));
  ASSERT_TRUE(Until(ann, [&] { return mallory.rooms.IsConnectedAndReady(); }));
  ASSERT_TRUE(PhotonMatchmaking::JoinOrCreateMatch(mallory.rooms, "pwf-open", std::string(roomkeys::kPublicLobby), 0, -2,
                                                   start->secret, start->secret, "{}"));
  ASSERT_TRUE(Until(ann, [&] {
    const rooms::Room* room = PhotonInterface::Client() ? PhotonInterface::Client()->CurrentRoom() : nullptr;
    return room && room->Name == start->secret && room->PlayerCount() >= 2;
  })) << "both players in the room of the secret";
}

// The global chat room follows ann's matches: she is in it at the menu, out of it once a
// match is found, in it again after the match is cancelled (a private text then comes to
// her through it) and when the menu's scene loads after a match. trudy watches the room
// as a bare client of the relay.
TEST_F(Challenges, TheGlobalRoomIsLeftForAFoundMatchAndJoinedAgainAfterACancelAndBackAtTheMenu) {
  onlinetest::OnlinePlayer ann(backend.BaseUrl(), folder.path / "ann", "local");
  ASSERT_EQ(ann.LogIn("ann", "pw-1234"), "");
  ASSERT_TRUE(ann.Until([] {
    ChatInstance* chat = ChatInstance::Existing();
    return chat && chat->Client() && chat->Client()->CanChat() && VKR_MainMenuChat::challengeView;
  })) << "ann's chat";
  rtc::NetworkSettings rs;
  rs.Signalling.Port = backend.Port();
  rs.Token = Token("trudy");
  RtcChatRoom::Setting global;
  global.RoomName = RtcChatRoom::kGlobalRoom;
  RtcChatRoom trudy(rtc::MakeRelayNetworkFactory(), rs, global, "KE");
  trudy.Join();
  const auto watching = [&](const std::function<bool()>& done) {
    return ann.Until([&] {
      ServiceBare();
      trudy.Update(onlinetest::OnlinePlayer::kMenuFrame);
      return done();
    });
  };
  ASSERT_TRUE(watching([&] { return trudy.IsUserOnline("ann"); })) << "ann in the global room at the menu";

  // mallory challenges, ann plays, mallory joins the room of the secret: the match is found.
  Bare& mallory = Connect("mallory");
  ASSERT_TRUE(watching([&] { return mallory.chat->CanChat(); }));
  // mallory's room client is ready before ann says yes: her phone waits for him in game time.
  rooms::ConnectSettings room;
  room.Server.Port = backend.Port();
  room.UserId = "mallory";
  room.Token = Token("mallory");
  ASSERT_TRUE(mallory.rooms.Connect(room));
  ASSERT_TRUE(watching([&] { return mallory.rooms.IsConnectedAndReady(); }));
  Send(mallory, Offer(mallory));
  ASSERT_TRUE(watching([&] { return Row("mallory") != nullptr; })) << ann.Driver().Screen();
  ann.PressObject(Row("mallory")->playButton->Owner());
  ASSERT_TRUE(watching([&] { return mallory.heard.Last(ChatType::ChallengeStart) != nullptr; })) << ann.Driver().Screen();
  const auto start = mallory.heard.Last(ChatType::ChallengeStart)->GetContent<AcceptMatch>();
  ASSERT_TRUE(start && start->now);
  // ann's phone opens the room of the secret and is its master; mallory comes in after.
  ASSERT_TRUE(watching([&] {
    const rooms::Room* r = PhotonInterface::Client() ? PhotonInterface::Client()->CurrentRoom() : nullptr;
    return r && r->Name == start->secret;
  })) << ann.Driver().Screen();
  ASSERT_TRUE(PhotonMatchmaking::JoinOrCreateMatch(mallory.rooms, "pwf-open", std::string(roomkeys::kPublicLobby), 0, -2,
                                                   start->secret, start->secret, "{}"));
  ASSERT_TRUE(watching([&] { return GameStates::currentState == GAME_STATE::MATCHFOUND; })) << ann.Driver().Screen();
  ASSERT_TRUE(watching([&] { return !trudy.IsUserOnline("ann"); })) << "ann left the global room for her match";
  EXPECT_FALSE(ChatInstance::Existing()->GlobalRoom()->InRoom());
  EXPECT_FALSE(trudy.SendPrivateMessage("ann", ChatData::CreateMessage(ChatType::PM, "too early")));

  // mallory calls the match off before it starts: ann's matchmaking page hosts the room again.
  ASSERT_TRUE(mallory.rooms.SetRoomProperties({{std::string(roomkeys::kState), static_cast<int32_t>(GAME_STATE::CANCELMATCH)}}));
  ASSERT_TRUE(watching([&] { return GameStates::currentState == GAME_STATE::MAIN_MENU; })) << ann.Driver().Screen();
  ASSERT_TRUE(watching([&] { return trudy.IsUserOnline("ann"); })) << "ann back in the global room after the cancel";
  ASSERT_TRUE(trudy.SendPrivateMessage("ann", ChatData::CreateMessage(ChatType::PM, "welcome back")));
  ASSERT_TRUE(watching([&] {
    const auto& lines = PrivateConversations::Get().Lines("trudy");
    return !lines.empty() && lines.back().text == "welcome back";
  })) << "trudy's text reached ann through the global room";

  // Out of the room as for a match; the menu's scene loading again (back from the match) brings her back.
  LumoraRtcChatManager* manager = RtcChannelChatManager::Existing()->globalChatManager.Get();
  ASSERT_NE(manager, nullptr);
  manager->autoConnect = false;
  manager->Leave();
  ASSERT_TRUE(watching([&] { return !trudy.IsUserOnline("ann"); }));
  GameManager::LoadScene("MainMenu", true);
  ASSERT_TRUE(watching([&] { return trudy.IsUserOnline("ann"); })) << "ann back in the global room at the menu";
  EXPECT_TRUE(manager->autoConnect);
}


// A league's room ends the global one: once ann's phone is on the list of her league's
// room (the league's lobby, reached through the menus), trudy no longer finds her in the
// global room and cannot send her a record through it; Back to the menus brings her back.
TEST_F(Challenges, ALeaguesRoomEndsTheGlobalRoomUntilTheMenusLoadAgain) {
  onlinetest::OnlinePlayer ann(backend.BaseUrl(), folder.path / "ann", "local");
  ASSERT_EQ(ann.LogIn("ann", "pw-1234"), "");
  rtc::NetworkSettings rs;
  rs.Signalling.Port = backend.Port();
  rs.Token = Token("trudy");
  RtcChatRoom::Setting global;
  global.RoomName = RtcChatRoom::kGlobalRoom;
  RtcChatRoom trudy(rtc::MakeRelayNetworkFactory(), rs, global, "KE");
  trudy.Join();
  const auto watching = [&](const std::function<bool()>& done) {
    return ann.UntilReal([&] {
      trudy.Update(onlinetest::OnlinePlayer::kMenuFrame);
      return done();
    });
  };
  engine::ui::UiDriver& driver = ann.Driver();
  ASSERT_TRUE(watching([&] { return trudy.IsUserOnline("ann"); })) << "ann in the global room at the menu";

  ASSERT_TRUE(driver.Press("Friends league"));
  ASSERT_TRUE(watching([&] { return driver.CanPress("Sign Up"); })) << driver.Screen();
  ASSERT_TRUE(driver.Press("Sign Up"));
  ASSERT_TRUE(watching([&] { return driver.CanPress("Yes"); })) << driver.Screen();
  ASSERT_TRUE(driver.Press("Yes"));
  ASSERT_TRUE(watching([&] { return driver.CanPress("Play"); })) << driver.Screen();
  ASSERT_TRUE(driver.Press("Play"));
  const auto leagueRoom = [&]() -> const RtcChatRoom* {
    for (engine::GameObject* root : ann.Runtime().ActiveScene().RootObjects())
      for (RoomChatPanel* p : root->GetComponentsInChildren<RoomChatPanel>(true))
        if (p->Room()) return p->Room();
    return nullptr;
  };
  ASSERT_TRUE(watching([&] { return GameStates::currentState == GAME_STATE::TOURNAMENTMENU && leagueRoom() && leagueRoom()->Connected(); }))
      << driver.Screen();
  EXPECT_TRUE(leagueRoom()->RoomName().starts_with("league-")) << leagueRoom()->RoomName();
  ASSERT_TRUE(watching([&] { return !trudy.IsUserOnline("ann"); })) << "ann left the global room for her league's";
  EXPECT_FALSE(ChatInstance::Existing()->GlobalRoom()->InRoom());
  EXPECT_FALSE(trudy.SendPrivateMessage("ann", ChatData::CreateMessage(ChatType::PM, "are you there?")));
  // A while in the lobby: nothing brings the global room back by itself.
  ann.Until([] { return false; }, 90);
  trudy.Update(onlinetest::OnlinePlayer::kMenuFrame);
  EXPECT_FALSE(trudy.IsUserOnline("ann"));

  ASSERT_TRUE(watching([&] { return driver.CanPress("LeagueBack"); })) << driver.Screen();
  ASSERT_TRUE(driver.Press("LeagueBack"));
  ASSERT_TRUE(watching([&] { return GameStates::currentState == GAME_STATE::PWFLEAGUE; })) << driver.Screen();
  ASSERT_TRUE(watching([&] { return trudy.IsUserOnline("ann"); })) << "ann back in the global room with the menus";
  ASSERT_TRUE(trudy.SendPrivateMessage("ann", ChatData::CreateMessage(ChatType::PM, "welcome back")));
  ASSERT_TRUE(watching([&] {
    const auto& lines = PrivateConversations::Get().Lines("trudy");
    return !lines.empty() && lines.back().text == "welcome back";
  })) << "trudy's text reached ann through the global room";
}

// A player's name can stay on a phone's list of the global room for a moment after she left
// it (for her league's room, say): what the room cannot hand her then goes through the chat
// service, which reaches her wherever she is, instead of being lost.
TEST_F(Challenges, ARecordForAPlayerWhoJustLeftTheGlobalRoomGoesThroughTheChatService) {
  onlinetest::OnlinePlayer ann(backend.BaseUrl(), folder.path / "ann", "local");
  ASSERT_EQ(ann.LogIn("ann", "pw-1234"), "");
  const std::string token = Token("trudy");  // one session for trudy's chat and her room
  Bare& trudy = bare["trudy"];
  trudy.heard.self = "trudy";
  trudy.chat = std::make_unique<chat::ChatClient>(trudy.heard);
  chat::ConnectSettings cs;
  cs.Server.Port = backend.Port();
  cs.Token = token;
  ASSERT_TRUE(trudy.chat->Connect(cs));
  rtc::NetworkSettings rs;
  rs.Signalling.Port = backend.Port();
  rs.Token = token;
  RtcChatRoom::Setting global;
  global.RoomName = RtcChatRoom::kGlobalRoom;
  RtcChatRoom trudysRoom(rtc::MakeRelayNetworkFactory(), rs, global, "KE");
  rs.Token = Token("mallory");
  RtcChatRoom mallorysRoom(rtc::MakeRelayNetworkFactory(), rs, global, "KE");
  trudysRoom.Join();
  mallorysRoom.Join();
  const auto watching = [&](const std::function<bool()>& done) {
    return ann.UntilReal([&] {
      ServiceBare();
      trudysRoom.Update(onlinetest::OnlinePlayer::kMenuFrame);
      mallorysRoom.Update(onlinetest::OnlinePlayer::kMenuFrame);
      return done();
    });
  };
  ASSERT_TRUE(watching([&] {
    const RtcChatRoom* room = ChatInstance::Existing() ? ChatInstance::Existing()->GlobalRoom() : nullptr;
    return trudy.chat->CanChat() && room && room->IsUserOnline("trudy") && mallorysRoom.IsUserOnline("trudy");
  })) << "trudy in the global room for ann and mallory";

  // trudy goes; ann's phone has not heard of it yet (no frame of hers runs) when it writes to her.
  trudysRoom.Leave();
  for (int i = 0; i < 300 && mallorysRoom.IsUserOnline("trudy"); ++i) {
    mallorysRoom.Update(onlinetest::OnlinePlayer::kMenuFrame);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_FALSE(mallorysRoom.IsUserOnline("trudy")) << "the relay has trudy out of the room";
  const RtcChatRoom* annsRoom = ChatInstance::Existing()->GlobalRoom();
  ASSERT_TRUE(annsRoom->IsUserOnline("trudy")) << "ann's list is behind";
  ASSERT_TRUE(ChatInstance::Existing()->GlobalRoom()->SendPrivateMessage("trudy", ChatData::CreateMessage(ChatType::PM, "still there?")));
  ASSERT_TRUE(watching([&] { return trudy.heard.Last(ChatType::PM) != nullptr; })) << "the record reached trudy";
  EXPECT_EQ(trudy.heard.Last(ChatType::PM)->GetMessage(), "still there?");
  EXPECT_FALSE(ann.Driver().IsShown("Not sent: the player is not online")) << ann.Driver().Screen();
}

}  // namespace
