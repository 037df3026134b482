// A block the chat service held back for its rate is not lost: ann's copy of the game
// against the real backend and chat service on loopback toggles her block of mallory
// faster than the service takes block changes; the service refuses the last, and the
// game sends her list again once the rate allows. mallory, a bare client of the chat
// protocol, sees what the service decided: ann offline for him, his texts refused.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "client/chat/chat_block_list.h"
#include "client/chat/chat_instance.h"
#include "client/services/player_settings.h"
#include "platform/chat/chat_client.h"
#include "servers/modules/all_modules.h"
#include "tests/online/backend_accounts.h"
#include "tests/online/online_player.h"
#include "tests/server_harness/test_server.h"

namespace {

namespace proto = chat::proto;

struct Heard : chat::ChatListener {
  std::vector<int32_t> annsStatus;  // every status of ann's mallory is told, in order
  std::vector<int16_t> failed;
  void OnStatusUpdate(const std::string& user, int32_t s, bool, const std::string&) override {
    if (user == "ann") annsStatus.push_back(s);
  }
  void OnRequestFailed(uint8_t, int16_t code, const std::string&) override { failed.push_back(code); }
};

class ChatBlocks : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"ann", "mallory", "carla"}) ASSERT_EQ(onlinetest::Register(backend.Port(), name), "") << name;
  }

  server::TestServer backend{server::AllModules};
  engine::TempFolder folder{"chat_blocks"};
};

TEST_F(ChatBlocks, ABlockHeldBackForTheRateIsSentAgainOnceTheRateAllows) {
  onlinetest::OnlinePlayer ann(backend.BaseUrl(), folder.path / "ann", "local");
  ASSERT_EQ(ann.LogIn("ann", "pw-1234"), "");
  ASSERT_TRUE(ann.UntilReal([] {
    ChatInstance* chat = ChatInstance::Existing();
    return chat && chat->Client() && chat->Client()->CanChat();
  })) << "ann's chat";
  const std::string mallorysToken = onlinetest::SessionToken(backend.Port(), "mallory");
  Heard heard;
  chat::ChatClient mallory(heard);
  chat::ConnectSettings s;
  s.Server.Port = backend.Port();
  s.Token = mallorysToken;
  ASSERT_TRUE(mallory.Connect(s));
  const auto with = [&](const std::function<bool()>& done) {
    return ann.UntilReal([&] {
      mallory.Service();
      return done();
    });
  };
  ASSERT_TRUE(with([&] { return mallory.CanChat(); }));
  ASSERT_TRUE(mallory.AddFriends({"ann"}));
  ASSERT_TRUE(with([&] { return heard.annsStatus == std::vector<int32_t>{proto::kOnline}; }));

  // Eleven presses of Block / Unblock at once: the service takes ten a burst, and the
  // tenth lets mallory through; the eleventh, a block, is what ann's phone holds.
  const std::string me = PlayerSettings::LocalPlayerID();
  for (int i = 0; i < 11; ++i) chat_block::SetBlocked(me, "mallory", i % 2 == 0);
  ASSERT_TRUE(chat_block::IsBlocked(me, "mallory"));
  // mallory hears each change the service took: ten, then the block sent again.
  ASSERT_TRUE(with([&] { return heard.annsStatus.size() == 12; })) << "the block reached the service";
  for (size_t i = 1; i < 11; ++i) EXPECT_EQ(heard.annsStatus[i], i % 2 ? proto::kOffline : proto::kOnline) << i;
  EXPECT_EQ(heard.annsStatus.back(), proto::kOffline);
  ASSERT_TRUE(mallory.SendPrivateMessage("ann", "hello?"));
  ASSERT_TRUE(with([&] { return !heard.failed.empty(); }));
  EXPECT_EQ(heard.failed.back(), proto::codes::kNoSuchUser);
}

// ann's phone keeps mallory blocked; its chat connection is lost and made again. carla
// sees ann go and come back; mallory, watching her all along, never sees her online.
TEST_F(ChatBlocks, APlayerBlockedIsNeverToldTheBlockerIsOnlineWhenSheConnectsAgain) {
  onlinetest::OnlinePlayer ann(backend.BaseUrl(), folder.path / "ann", "local");
  ASSERT_EQ(ann.LogIn("ann", "pw-1234"), "");
  const auto connected = [] {
    ChatInstance* chat = ChatInstance::Existing();
    return chat && chat->Client() && chat->Client()->CanChat();
  };
  ASSERT_TRUE(ann.UntilReal(connected)) << "ann's chat";
  chat_block::SetBlocked(PlayerSettings::LocalPlayerID(), "mallory", true);
  Heard malloryHeard, carlaHeard;
  chat::ChatClient mallory(malloryHeard), carla(carlaHeard);
  for (auto [client, name] : {std::pair{&mallory, "mallory"}, std::pair{&carla, "carla"}}) {
    chat::ConnectSettings s;
    s.Server.Port = backend.Port();
    s.Token = onlinetest::SessionToken(backend.Port(), name);
    ASSERT_TRUE(client->Connect(s)) << name;
  }
  const auto with = [&](const std::function<bool()>& done) {
    return ann.UntilReal([&] {
      mallory.Service();
      carla.Service();
      return done();
    });
  };
  ASSERT_TRUE(with([&] { return mallory.CanChat() && carla.CanChat(); }));
  for (chat::ChatClient* watcher : {&mallory, &carla}) ASSERT_TRUE(watcher->AddFriends({"ann"}));
  ASSERT_TRUE(with([&] { return carlaHeard.annsStatus == std::vector<int32_t>{proto::kOnline} && !malloryHeard.annsStatus.empty(); }));

  ChatInstance::Existing()->Client()->Disconnect();
  ASSERT_TRUE(with([&] { return carlaHeard.annsStatus.size() >= 3 && carlaHeard.annsStatus.back() == proto::kOnline; }))
      << "carla sees ann go and come back";
  EXPECT_EQ(carlaHeard.annsStatus[1], proto::kOffline);
  ASSERT_TRUE(connected());
  // mallory was told of ann as often as carla, at the same moments, and only "offline".
  ASSERT_TRUE(with([&] { return malloryHeard.annsStatus.size() >= carlaHeard.annsStatus.size(); }));
  for (size_t i = 0; i < malloryHeard.annsStatus.size(); ++i) EXPECT_EQ(malloryHeard.annsStatus[i], proto::kOffline) << i;
}

}  // namespace
