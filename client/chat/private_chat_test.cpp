// The private conversations' stored partner list, the room overlay's filter and the
// match's data room as the host and the client see it, with a network of the
// test's own: who is let in and whose name a message carries; and the room chat's sounds.

#include <gtest/gtest.h>

#include <deque>

#include "client/chat/chat_block_list.h"
#include "client/chat/match_chat_room.h"
#include "client/chat/private_conversations.h"
#include "client/chat/vkr_mp_chat.h"
#include "client/services/player_settings.h"
#include "platform/engine/stored_settings.h"
#include "platform/engine/test_support.h"
#include "platform/engine/ui/input_field.h"
#include "platform/render/recording_audio.h"
#include "platform/rtc/fake_network.h"

namespace {

TEST(PrivateConversations, ThePartnerListKeepsItsOrderNewestFirstOncePerPlayer) {
  PlayerSettings::Store().DeleteAll();
  PrivateConversations& c = PrivateConversations::Get();
  c.Clear();
  const struct {
    const char* add;  // "" adds nothing
    std::vector<std::string> partners;
    const char* stored;
  } steps[] = {
      {"", {}, ""},
      {"a", {"a"}, "a"},
      {"b", {"b", "a"}, "a,b"},
      {"a", {"a", "b"}, "b,a"},
      {"ann", {"a", "b"}, "b,a"},    // oneself is no partner
      {"x,y", {"a", "b"}, "b,a"},    // a name that would split the list
  };
  for (const auto& s : steps) {
    if (*s.add) c.AddPartner("ann", s.add);
    EXPECT_EQ(c.Partners("ann"), s.partners) << s.add;
    EXPECT_EQ(PlayerSettings::Store().GetString("pm:ann"), s.stored) << s.add;
  }
  EXPECT_TRUE(c.Partners("bob").empty()) << "another player on the phone has a list of its own";
}

TEST(PrivateConversations, AReceivedTextMakesItsPartnerAndCountsUntilRead) {
  PlayerSettings::Store().DeleteAll();
  PrivateConversations& c = PrivateConversations::Get();
  c.Clear();
  c.Add("ann", "bob", "bob", "hi", true);
  c.Add("ann", "bob", "ann", "hello", false);  // ann's own echo
  c.Add("ann", "bob", "bob", "there?", true);
  EXPECT_EQ(c.Partners("ann"), std::vector<std::string>{"bob"});
  ASSERT_EQ(c.Lines("bob").size(), 3u);
  EXPECT_EQ(c.Lines("bob")[1].sender, "ann");
  EXPECT_EQ(c.Unread("bob"), 2);
  EXPECT_EQ(c.TakeUnread("bob"), 2);
  EXPECT_EQ(c.Unread("bob"), 0);
  for (int i = 0; i < 60; ++i) c.Add("ann", "bob", "bob", std::to_string(i), false);
  EXPECT_EQ(c.Lines("bob").size(), PrivateConversations::kLinesKept);
  EXPECT_EQ(c.Lines("bob").back().text, "59");
}

TEST(ChatBlockList, BlockingIsPerPlayerAndUndone) {
  PlayerSettings::Store().DeleteAll();
  chat_block::SetBlocked("ann", "mallory", true);
  EXPECT_TRUE(chat_block::IsBlocked("ann", "mallory"));
  EXPECT_FALSE(chat_block::IsBlocked("bob", "mallory"));
  chat_block::SetBlocked("ann", "mallory", false);
  EXPECT_FALSE(chat_block::IsBlocked("ann", "mallory"));
}

TEST(RoomChatFilter, MutedSendersAndRefusedPhrasesAreNotShown) {
  VKR_MPChat chat;
  chat.m_MutedPlayers = {3};
  const struct {
    int sender;
    const char* text;
    bool ok;
  } cases[] = {
      {1, "good game", true},   {3, "good game", false},   {1, "jar jar binks", false},
      {1, "you f00k", false},   {1, "Jar Jar Binks", true}, {-1, "F00K", true},
  };
  for (const auto& c : cases) EXPECT_EQ(chat.MessageOK(c.sender, c.text), c.ok) << c.sender << " " << c.text;
}

TEST(RoomChatSounds, ALineChimesARefusedOneBuzzesUnlessSilentAndOneSoundPlaysAtATime) {
  engine::FakeLoop loop;
  render::RecordingAudio audio;
  render::Audio::SetCurrent(&audio);
  auto* chat = loop.runtime.CreateObject("RoomChat")->AddComponent<VKR_MPChat>();
  chat->input = loop.runtime.CreateObject("RoomChatInput")->AddComponent<engine::ui::InputField>();
  const struct {
    VKR_MPChat::MessageFilterBehavior mode;
    const char* line;
    std::vector<std::string> played;
  } cases[] = {
      {VKR_MPChat::MessageFilterBehavior::Alert, "good game", {"audio/chat_message.wav"}},
      {VKR_MPChat::MessageFilterBehavior::Alert, "you f00k", {"audio/chat_error.wav"}},
      {VKR_MPChat::MessageFilterBehavior::Silent, "you f00k", {"audio/chat_message.wav"}},
      {VKR_MPChat::MessageFilterBehavior::Alert, "", {}},
  };
  size_t before = 0;
  for (const auto& c : cases) {
    chat->FilterMode = c.mode;
    chat->input->SetTextWithoutNotify(c.line);
    chat->Send();
    const std::vector<std::string> all = audio.Played();
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()), c.played) << c.line;
    before = all.size();
    audio.Finish();
  }
  // A second line while the chime still plays adds no second sound.
  for (const char* line : {"one", "two"}) {
    chat->input->SetTextWithoutNotify(line);
    chat->Send();
  }
  EXPECT_EQ(audio.Played().size(), before + 1);
  EXPECT_EQ(chat->Messages().size(), 3u);  // good game, one, two
  render::Audio::SetCurrent(nullptr);
}

using rtc::fake::FakeFactory;
using rtc::fake::FakeNetwork;
using rtc::fake::Opened;
using rtc::fake::Text;

TEST(MatchChatRoom, TheHostLetsInTheOpponentAloneAndNamesEverySenderItself) {
  std::vector<FakeNetwork*> made;
  std::vector<std::string> heard;
  MatchChatRoom room(std::make_unique<FakeFactory>(&made), {}, "secret", true, "ann", "bob");
  room.onPublic = [&](const std::string& sender, const std::string& record) { heard.push_back(sender + " " + record); };
  int joined = 0;
  room.onJoined = [&] { ++joined; };
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0]->asked, std::vector<std::string>{"host match-secret"});
  made[0]->events = {Opened(2, "mallory"), Text(2, R"({"sender":"bob","type":"Public","data":"from mallory"})"),
                     Opened(3, "bob"), Text(3, R"({"sender":"admin","type":"Public","data":"hi","fromServer":true})"),
                     Text(3, R"({"sender":"bob","type":"Private","data":"x","target":"ann"})"), Text(3, "not json")};
  room.Update(0.016);
  EXPECT_EQ(made[0]->asked, (std::vector<std::string>{"host match-secret", "drop 2"}));
  EXPECT_EQ(heard, std::vector<std::string>{"bob hi"});
  EXPECT_EQ(joined, 1) << "the opponent joined; mallory, turned away, did not";
  ASSERT_TRUE(room.SendPublic("line"));
  ASSERT_EQ(made[0]->sent.size(), 1u);
  EXPECT_TRUE(made[0]->sent[0].starts_with("3:")) << made[0]->sent[0];
}

TEST(MatchChatRoom, AClientJoinsAgainWithAGrowingPauseUntilTheHostIsThere) {
  std::vector<FakeNetwork*> made;
  MatchChatRoom room(std::make_unique<FakeFactory>(&made), {}, "secret", false, "bob", "ann");
  std::vector<double> pauses;
  for (int i = 0; i < 4; ++i) {
    rtc::NetworkEvent failed;
    failed.Type = rtc::NetEventType::ConnectionFailed;
    made.back()->events.push_back(failed);
    room.Update(0);
    const size_t before = made.size();
    double waited = 0;
    while (made.size() == before && waited < 60) {
      room.Update(0.25);
      waited += 0.25;
    }
    pauses.push_back(waited);
  }
  EXPECT_EQ(pauses, (std::vector<double>{1, 2, 4, 8}));
  EXPECT_EQ(made.back()->asked, std::vector<std::string>{"join match-secret"});
  made.back()->events = {Opened(1, "ann")};
  room.Update(0);
  EXPECT_TRUE(room.Connected());
}

}  // namespace
