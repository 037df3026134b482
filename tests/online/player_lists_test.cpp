// The lists of players through the running game: ann's copy of the game against the real
// backend, room and chat services on loopback, with more players in the players' lobby's
// room (bare room clients) or on the global chat channel (bare chat clients) than a page
// has rows for on the screen.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "client/friends/friends_page.h"
#include "client/friends/online_players_page.h"
#include "client/friends/player_lobby_page.h"
#include "client/friends/search_player_page.h"
#include "client/lobby/photon_matchmaking.h"
#include "client/services/ui_manager.h"
#include "platform/chat/chat_client.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/rooms/room_client.h"
#include "servers/modules/all_modules.h"
#include "tests/online/backend_accounts.h"
#include "tests/online/online_player.h"
#include "tests/server_harness/test_client.h"
#include "tests/server_harness/test_server.h"

namespace {

namespace st = server::testing;

// The room service takes 16 members in a room: ann and the others fill it.
constexpr int kOthers = 15;
constexpr int kRoomPlaces = 16;

struct Size {
  int width, height;
};
constexpr Size kSizes[] = {{1280, 720}, {720, 1280}};
std::string Shape(Size size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }

// A bare chat client: it only listens.
struct Chatter {
  chat::ChatListener heard;
  std::unique_ptr<chat::ChatClient> client;
};

std::string Other(int i) {
  char name[16];  // room for any int: the release build checks it
  std::snprintf(name, sizeof name, "p%02d", i);
  return name;
}

class PlayerLists : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder.path);
    ASSERT_EQ(onlinetest::Register(backend.Port(), "ann"), "");
    for (int i = 0; i < kRoomPlaces; ++i) ASSERT_EQ(onlinetest::Register(backend.Port(), Other(i)), "") << Other(i);
  }
  // The others come into the lobby's room as the page's own phones would.
  void EnterOthers(int count = kOthers) {
    for (int i = 0; i < count; ++i) {
      rooms::ConnectSettings s;
      s.Server.Port = backend.Port();
      s.UserId = Other(i);
      s.Token = onlinetest::SessionToken(backend.Port(), Other(i));
      ASSERT_TRUE(others[Other(i)].Connect(s)) << Other(i);
    }
  }
  // The others on the global chat channel, as the phones of players at the menu are.
  void ChatOthers(int count) {
    for (int i = 0; i < count; ++i) {
      Chatter& c = chatters[Other(i)];
      c.client = std::make_unique<chat::ChatClient>(c.heard);
      chat::ConnectSettings s;
      s.Server.Port = backend.Port();
      s.Token = onlinetest::SessionToken(backend.Port(), Other(i));
      ASSERT_TRUE(c.client->Connect(s)) << Other(i);
    }
  }
  void ServiceOthers() {
    for (auto& [name, c] : chatters) {
      c.client->Service();
      if (c.client->CanChat() && !subscribed[name]) subscribed[name] = c.client->Subscribe({"Global"}, 0, 0);
    }
    for (auto& [name, client] : others) {
      client.Service();
      if (client.IsConnectedAndReady() && !client.InRoom() && !asked[name])
        asked[name] = PhotonMatchmaking::Send(client, PhotonMatchmaking::PlayerLobbyRequest());
    }
  }
  bool Until(onlinetest::OnlinePlayer& ann, const std::function<bool()>& done) {
    return ann.UntilReal([&] {
      ServiceOthers();
      return done();
    });
  }

  // Once the others are in the lobby's room, ann's menu button opens its page; null when
  // either does not come.
  PlayerLobby* OpenLobby(onlinetest::OnlinePlayer& ann) {
    const bool in = Until(ann, [&] {
      for (auto& [name, client] : others)
        if (!client.InRoom()) return false;
      return true;
    });
    EXPECT_TRUE(in) << "the others in the lobby's room";
    EXPECT_TRUE(in && ann.Driver().Press("PlayerLobbyButton"));
    return in ? UI_Manager::Instance()->GetPage<PlayerLobby>() : nullptr;
  }
  // The page of type P, once its list holds every other player, scrolls to its last row.
  template <class P>
  void ScrollsOnceFull(onlinetest::OnlinePlayer& ann, const std::string& shots) {
    auto* page = UI_Manager::Instance()->GetPage<P>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(Until(ann, [&] { return page->list.Rows().size() == static_cast<size_t>(kRoomPlaces); })) << ann.Driver().Screen();
    ScrollsToItsLastRow(ann, page->list, shots);
  }
  // ann's phone signed in, at each phone shape in turn: `road` is what she does there.
  void AtEachShape(const std::function<void(onlinetest::OnlinePlayer& ann, const std::string& shape)>& road) {
    for (const Size size : kSizes) {
      const std::string shape = Shape(size);
      SCOPED_TRACE(shape);
      onlinetest::OnlinePlayer ann(backend.BaseUrl(), folder.path / ("ann" + shape), "local", size.width, size.height);
      ASSERT_EQ(ann.LogIn("ann", onlinetest::kPassword), "");
      road(ann, shape);
    }
  }
  // Screens of the test go where DF_SHOTS_DIR says (else into the test's folder).
  std::string ShotPath(const std::string& name) const {
    const char* dir = std::getenv("DF_SHOTS_DIR");
    return (dir && *dir ? std::filesystem::path(dir) : folder.path).string() + "/" + name + ".png";
  }

  // A list longer than its box scrolls inside it: at first the top rows show and the last
  // does not; a finger's drag up the list brings the last row into
  // view whole; the page keeps the layout rules throughout. `shots` names its screenshots.
  void ScrollsToItsLastRow(onlinetest::OnlinePlayer& ann, const PlayerList& list, const std::string& shots) {
    engine::GameObject& first = list.Rows().front()->Owner();
    engine::GameObject& last = list.Rows().back()->Owner();
    auto shown = [](const engine::GameObject& row) { return !engine::ui::ShownRectOf(row).Empty(); };
    auto whole = [](const engine::GameObject& row) {
      return engine::ui::ShownRectOf(row).height == engine::ui::WorldRectOf(row).height;
    };
    ann.Driver().Frames(2);
    EXPECT_TRUE(shown(first));
    EXPECT_FALSE(shown(last)) << "not every row fits the box";
    for (const std::string& p : engine::ui::LayoutProblems()) ADD_FAILURE() << p;
    EXPECT_EQ(ann.Shot(ShotPath(shots + "_long")), "");
    ASSERT_NE(first.GetComponentInParent<engine::ui::ScrollRect>(), nullptr) << "the list scrolls";

    // The finger goes up the list, from near its bottom to near its top, until the end shows.
    const render::Rect box = ann.ScreenRect(*first.Parent()->Parent());
    for (int i = 0; i < 6 && !whole(last); ++i) {
      ann.Drag(box.x + box.w / 2, box.y + box.h * 0.9f, box.x + box.w / 2, box.y + box.h * 0.1f);
      ann.Driver().Frames(10);
    }
    // The row whole in the box, its buttons as a finger can press them.
    EXPECT_TRUE(whole(last)) << ann.Driver().Screen();
    EXPECT_EQ(engine::ui::ShownRectOf(last).width, engine::ui::WorldRectOf(last).width);
    EXPECT_FALSE(shown(first));
    for (const std::string& p : engine::ui::LayoutProblems()) ADD_FAILURE() << p;
    EXPECT_EQ(ann.Shot(ShotPath(shots + "_scrolled")), "");
  }

  // Every player of the test signs up from this one address.
  server::TestServer backend{server::AllModules, [](server::ServerConfig& c) { c.registrationsPerHour = 2 * kOthers; }};
  engine::TempFolder folder{"player_lists"};
  std::map<std::string, rooms::RoomClient> others;
  std::map<std::string, bool> asked;
  std::map<std::string, Chatter> chatters;
  std::map<std::string, bool> subscribed;
};

TEST_F(PlayerLists, ALobbyLongerThanItsBoxScrollsToItsLastRow) {
  EnterOthers();
  AtEachShape([&](onlinetest::OnlinePlayer& ann, const std::string& shape) {
    PlayerLobby* page = OpenLobby(ann);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(Until(ann, [&] { return page->list.Rows().size() == static_cast<size_t>(kOthers); })) << ann.Driver().Screen();
    EXPECT_EQ(ann.TextOf("PlayerLobbyCount"), std::to_string(kOthers + 1) + " online");
    ScrollsToItsLastRow(ann, page->list, "player_lobby-" + shape);
    ASSERT_TRUE(ann.Driver().Press("PlayerLobbyBack"));
    ASSERT_TRUE(Until(ann, [&] { return ann.OpenPage() == Page_ID::MainMenu; }));
  });
}

// A full lobby turns ann away: the page says so instead of joining for ever, and lets
// her in by itself once a player leaves and a place is free.
TEST_F(PlayerLists, AFullLobbySaysSoAndLetsThePlayerInOnceAPlaceIsFree) {
  EnterOthers(kRoomPlaces);
  onlinetest::OnlinePlayer ann(backend.BaseUrl(), folder.path / "ann", "local");
  ASSERT_EQ(ann.LogIn("ann", onlinetest::kPassword), "");
  PlayerLobby* page = OpenLobby(ann);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(Until(ann, [&] { return ann.Driver().IsShown("The lobby is full"); })) << ann.Driver().Screen();
  EXPECT_TRUE(page->list.Rows().empty());
  EXPECT_FALSE(ann.Driver().IsShown("PlayerLobbyCount"));
  for (const std::string& p : engine::ui::LayoutProblems()) ADD_FAILURE() << p;
  EXPECT_EQ(ann.Shot(ShotPath("player_lobby_full")), "");

  others[Other(0)].LeaveRoom(false);
  asked[Other(0)] = true;  // and stays out
  ASSERT_TRUE(Until(ann, [&] { return page->list.Rows().size() == static_cast<size_t>(kRoomPlaces - 1); }))
      << ann.Driver().Screen();
  EXPECT_EQ(ann.TextOf("PlayerLobbyCount"), std::to_string(kRoomPlaces) + " online");
  EXPECT_FALSE(ann.Driver().IsShown("The lobby is full"));
}

TEST_F(PlayerLists, ThePlayersOnlineLongerThanTheirBoxScrollToTheLastRow) {
  ChatOthers(kRoomPlaces);
  AtEachShape([&](onlinetest::OnlinePlayer& ann, const std::string& shape) {
    ASSERT_TRUE(ann.Driver().Press("Play with friends"));
    ASSERT_TRUE(Until(ann, [&] { return ann.Driver().IsShown("FriendsOnline"); })) << ann.Driver().Screen();
    ASSERT_TRUE(ann.Driver().Press("FriendsOnline"));
    ScrollsOnceFull<OnlinePlayersPage>(ann, "players_online-" + shape);
    EXPECT_EQ(ann.TextOf("OnlineCount"), std::to_string(kRoomPlaces) + " online");
    ASSERT_TRUE(ann.Driver().Press("PlayerOnlineBack"));
  });
}

TEST_F(PlayerLists, APlayerSearchLongerThanItsBoxScrollsToTheLastRow) {
  AtEachShape([&](onlinetest::OnlinePlayer& ann, const std::string& shape) {
    ASSERT_TRUE(ann.Driver().Press("Play with friends"));
    ASSERT_TRUE(Until(ann, [&] { return ann.Driver().IsShown("FriendsAddPlayer"); })) << ann.Driver().Screen();
    ASSERT_TRUE(ann.Driver().Press("FriendsAddPlayer"));
    ASSERT_TRUE(Until(ann, [&] { return ann.Driver().IsShown("PlayerSearch"); })) << ann.Driver().Screen();
    ann.Driver().Type("PlayerSearch", "p");
    ASSERT_TRUE(ann.Driver().Press("PlayerSearchButton"));
    ScrollsOnceFull<SearchPlayerPage>(ann, "player_search-" + shape);
    ASSERT_TRUE(ann.Driver().Press("SearchPlayerBack"));
  });
}

TEST_F(PlayerLists, AFriendsListLongerThanItsBoxScrollsToTheLastRow) {
  {
    // ann's friends, made before her phone signs in (a later sign-in would end the phone's session).
    const std::string token = onlinetest::SessionToken(backend.Port(), "ann");
    const auto found = st::Call(backend.Port(), "POST", "/api/PlayWithFriend/searchAllPlayers", R"({"userName":"p"})",
                                {{"Authorization", token}, {"Content-Type", "application/json"}});
    const nlohmann::json players = nlohmann::json::parse(found.body, nullptr, false)["data"];
    ASSERT_EQ(players.size(), static_cast<size_t>(kRoomPlaces)) << found.body;
    for (const nlohmann::json& p : players) {
      const auto added = st::Call(backend.Port(), "POST", "/api/PlayWithFriend/addPlayerFriendList",
                                  nlohmann::json{{"playerId", p["_id"]}}.dump(),
                                  {{"Authorization", token}, {"Content-Type", "application/json"}});
      ASSERT_NE(added.body.find("Friend added"), std::string::npos) << added.body;
    }
  }
  AtEachShape([&](onlinetest::OnlinePlayer& ann, const std::string& shape) {
    ASSERT_TRUE(ann.Driver().Press("Play with friends"));
    ScrollsOnceFull<FriendsPage>(ann, "friends_list-" + shape);
    ASSERT_TRUE(ann.Driver().Press("FriendsMenuBack"));
  });
}

}  // namespace
