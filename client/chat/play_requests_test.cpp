// Two players' chat handlers joined by a loopback that delivers a private record to
// its addressee and echoes it to its sender, as the chat service does: the whole
// road of a challenge, and the records that must change nothing.

#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "client/chat/vkr_main_chat.h"
#include "client/chat/vkr_main_menu_chat.h"
#include "client/services/localized_text.h"
#include "client/services/vkr_global_event.h"
#include "platform/engine/test_support.h"

namespace {

struct Post {
  std::string from, to, text;
};

// Private records queue here and are delivered in order by Flush.
struct Loopback {
  std::deque<Post> queue;
  std::map<std::string, class Peer*> peers;
  void Flush();
};

class Peer : public VKR_MainChat {
 public:
  Loopback* net = nullptr;
  std::string me;
  std::vector<std::string> sent;  // texts this peer sent, for the assertions
  std::string lastMatchID;        // this phone's VKR_MainChat::lastMatchID
  bool SendPrivateMessage(const std::string& target, const std::string& message) override {
    sent.push_back(message);
    net->queue.push_back({me, target, message});
    return true;
  }
};

// Each player's game is a process of its own: the last started secret is each one's.
void Deliver(Peer& to, const std::string& sender, const std::string& text, const std::string& conversation) {
  VKR_MainChat::lastMatchID = to.lastMatchID;
  to.OnPrivateMessage(sender, text, conversation);
  to.lastMatchID = VKR_MainChat::lastMatchID;
}

void Loopback::Flush() {
  while (!queue.empty()) {
    Post p = queue.front();
    queue.pop_front();
    if (peers.count(p.to)) Deliver(*peers[p.to], p.from, p.text, p.from);
    Deliver(*peers[p.from], p.from, p.text, p.to);  // the echo
  }
}

class PlayRequests : public ::testing::Test {
 protected:
  PlayRequests() {
    for (const char* name : {"ann", "bob", "cat"}) {
      Peer* p = loop_.runtime.CreateObject(name)->AddComponent<Peer>();
      p->net = &net_;
      p->me = name;
      p->localId = [name] { return std::string(name); };
      p->nowMs = [this] { return now_; };
      p->buildCode = [name] { return std::string(name) == "cat" ? 8 : 7; };
      p->inRoom = [] { return false; };
      p->startMatch = [this, name](const ChallengeContent& c, const std::string& secret) { started_[name].push_back(c.game + ":" + secret); };
      p->onChallengeReceived = [this, name](const ChallengeData& d) { popups_[name].push_back(d.player1); };
      net_.peers[name] = p;
    }
    VKR_MainChat::lastMatchID.clear();
  }
  ChallengeContent Offer(int64_t stamp, int build = 7) {
    ChallengeContent c;
    c.source = ChallengeSource::Private;
    c.game = "g1";
    c.currency = "KES";
    c.amount = "50";
    c.matchType = MatchType::pwf;
    c.stamp = stamp;
    c.build = build;
    return c;
  }
  Peer& operator[](const std::string& n) { return *net_.peers[n]; }

  engine::FakeLoop loop_;
  Loopback net_;
  int64_t now_ = 1'000'000'000;
  std::map<std::string, std::vector<std::string>> popups_, started_;
};

TEST_F(PlayRequests, AnAcceptedChallengeStartsBothPlayersInOneRoomWithAFreshSecret) {
  ASSERT_TRUE((*this)["ann"].SendPWFRequestTo("bob", Offer(now_)));
  net_.Flush();
  // The challenger's own echo opens no pop-up; the other player's does.
  EXPECT_TRUE(popups_["ann"].empty());
  ASSERT_EQ(popups_["bob"], std::vector<std::string>{"ann"});
  const ChallengeData request = *(*this)["bob"].GetChallengeDataByPlayer1("ann");
  (*this)["bob"].AcceptRequest(true, request, ChallengeSource::Private);
  (*this)["bob"].StartPWFRequest(true, ChallengeSource::Private, request);
  net_.Flush();
  ASSERT_EQ(started_["ann"].size(), 1u);
  ASSERT_EQ(started_["bob"], started_["ann"]);
  const std::string secret = started_["ann"][0].substr(3);
  EXPECT_EQ(secret.size(), 44u);  // 32 random bytes in Base64
  EXPECT_TRUE(started_["cat"].empty());
  // A second delivery of the same start record starts nothing more.
  Deliver((*this)["ann"], "bob", (*this)["bob"].sent.back(), "bob");
  EXPECT_EQ(started_["ann"].size(), 1u);
}

TEST_F(PlayRequests, ARequestIsGoodForAHundredSecondsToTheMillisecond) {
  const struct {
    int64_t age;
    bool shown;
  } cases[] = {{100000, true}, {100001, false}};
  for (const auto& c : cases) {
    popups_.clear();
    (*this)["ann"].SendPWFRequestTo("bob", Offer(now_ - c.age));
    net_.Flush();
    EXPECT_EQ(popups_["bob"].size(), c.shown ? 1u : 0u) << c.age;
  }
}

TEST_F(PlayRequests, ARequestFromAnotherBuildIsDeclinedAndChangesNoCurrency) {
  (*this)["ann"].SendPWFRequestTo("cat", Offer(now_, 7));
  net_.Flush();
  EXPECT_TRUE(popups_["cat"].empty());
  const ChatData decline = ChatData::Parse((*this)["cat"].sent.back());
  EXPECT_EQ(decline.Type(), ChatType::Cantplay);
  EXPECT_EQ(decline.GetMessage(), VKR_MainChat::kBuildMismatch);
  EXPECT_TRUE((*this)["cat"].m_challengeData.empty());
}

// A refusal travels in fixed words; each phone reads the known ones in its own language
// and any other (a server's reason) as it came.
TEST(ChatRefusals, KnownRefusalsAreReadInThePhonesLanguage) {
  struct Case {
    std::string sent;
    const char* en;
    const char* sw;
  } cases[] = {
      {VKR_MainChat::kBuildMismatch, "Build version is not the same", "Toleo la programu si sawa"},
      {"Table is closed", "Table is closed", "Meza imefungwa"},
      {"The offer does not match its table", "The offer does not match its table", "Ofa hailingani na meza yake"},
      {"ticket not found", "ticket not found", "ticket not found"},
  };
  for (const char* language : {"en", "sw"}) {
    SCOPED_TRACE(language);
    ASSERT_TRUE(localized_text::Package().SetLanguage(language));
    for (const Case& c : cases)
      EXPECT_EQ(VKR_MainChat::ShownRefusal(c.sent), language == std::string("en") ? c.en : c.sw) << c.sent;
  }
  localized_text::Package().SetLanguage("en");
}

TEST_F(PlayRequests, AStartRecordOlderThanThirtySecondsStartsNothing) {
  (*this)["ann"].SendPWFRequestTo("bob", Offer(now_));
  net_.Flush();
  const ChallengeData request = *(*this)["bob"].GetChallengeDataByPlayer1("ann");
  (*this)["bob"].StartPWFRequest(true, ChallengeSource::Private, request);
  now_ += 30001;
  net_.Flush();
  EXPECT_TRUE(started_["ann"].empty());
  EXPECT_TRUE(started_["bob"].empty());
}

TEST_F(PlayRequests, ANotNowStartTellsTheChallengerAndStartsNothing) {
  (*this)["ann"].SendPWFRequestTo("bob", Offer(now_));
  net_.Flush();
  (*this)["bob"].StartPWFRequest(false, ChallengeSource::Private, *(*this)["bob"].GetChallengeDataByPlayer1("ann"));
  net_.Flush();
  EXPECT_TRUE(started_["ann"].empty());
}

TEST_F(PlayRequests, TwoRequestsBetweenTheSamePlayersLeaveTheNewerOne) {
  (*this)["ann"].SendPWFRequestTo("bob", Offer(now_));
  ChallengeContent second = Offer(now_);
  second.game = "g2";
  (*this)["ann"].SendPWFRequestTo("bob", second);
  net_.Flush();
  ASSERT_EQ((*this)["bob"].m_challengeData.size(), 1u);
  EXPECT_EQ((*this)["bob"].m_challengeData[0].content.game, "g2");
}

struct Unread {
  std::vector<std::string> seen;
  void Count(int v) { seen.push_back("count " + std::to_string(v)); }
  void From(std::string who) { seen.push_back("PM " + who); }
};

TEST_F(PlayRequests, ADirectTextIsFiledUnderItsAuthorAndRaisesTheUnreadEventsOnlyForTheAddressee) {
  VKR_GlobalEventInternal::Reset();
  Unread mention, pm, tab;
  VKR_GlobalEvent<int>::Register("Mention", {&mention, &Unread::Count});
  VKR_GlobalEvent<std::string>::Register("PM", {&pm, &Unread::From});
  VKR_GlobalEvent<int>::Register("pm_tab", {&tab, &Unread::Count});
  std::vector<std::string> filed;
  for (const char* n : {"ann", "bob"})
    (*this)[n].onDirectText = [&filed, n](const std::string& sender, const std::string& conversation, const std::string& text) {
      filed.push_back(std::string(n) + ": " + conversation + "/" + sender + " " + text);
    };
  (*this)["ann"].SendPrivateMessage("bob", ChatData::CreateMessage(ChatType::PM, "hi"));
  net_.Flush();
  EXPECT_EQ(filed, (std::vector<std::string>{"bob: ann/ann hi", "ann: bob/ann hi"}));
  EXPECT_EQ(mention.seen, std::vector<std::string>{"count 1"});
  EXPECT_EQ(pm.seen, std::vector<std::string>{"PM ann"});
  EXPECT_EQ(tab.seen, std::vector<std::string>{"count 1"});
  VKR_GlobalEventInternal::Reset();
}

TEST(ChatRecord, ParseTable) {
  const struct {
    const char* text;
    int type;
    std::optional<std::string> content;
  } cases[] = {
      {R"({"type":2,"content":"hi"})", 2, "hi"},
      {R"({"type":"2","content":"x"})", 2, "x"},
      {R"({"type":10})", 10, ""},
      {R"({"type":300})", 0, std::nullopt},
      {R"({"type":-1,"content":"x"})", 0, std::nullopt},
      {R"({"type":"two","content":"x"})", 0, std::nullopt},
      {R"({"type":2.5,"content":"x"})", 0, std::nullopt},
      {"not json", 0, "Unknown Message Format"},
      {"[2]", 0, "Unknown Message Format"},
      {R"({"content":"x"})", 0, std::nullopt},
  };
  for (const auto& c : cases) {
    const ChatData d = ChatData::Parse(c.text);
    EXPECT_EQ(d.type, c.type) << c.text;
    EXPECT_EQ(d.content, c.content) << c.text;
  }
  EXPECT_EQ(ChatData::CreateMessage(ChatType::PM, "hi"), R"({"type":2,"content":"hi"})");
  EXPECT_EQ(ChatData::CreateJSON(ChatType::Mention), R"({"type":10})");
}

// ann's offer on the public channel (logged as hers, open) is taken up by bob:
// he asks whether it is open, she says yes, his start record starts both phones
// with one secret. Nobody takes it up a second time, and a start record for
// another game claims nothing.
TEST_F(PlayRequests, AnOpenOfferIsTakenUpOnceAndStartsBothPlayersOnThePublishersTerms) {
  std::vector<std::string> answers;
  VKR_MainChat::onOfferAnswer = [&](const std::string& from, const std::string& game, bool open) {
    answers.push_back(from + ":" + game + ":" + (open ? "open" : "closed"));
  };
  ChallengeContent offer = Offer(now_);
  offer.source = ChallengeSource::Public;
  (*this)["ann"].LogPWFRequest("ann", "", offer);

  (*this)["bob"].CheckPublicMatch("ann", "g1");
  (*this)["cat"].CheckPublicMatch("ann", "other-game");
  net_.Flush();
  EXPECT_EQ(answers, (std::vector<std::string>{"ann:g1:open", "ann:other-game:closed"}));

  // cat claims ann's offer for a game she does not offer: nothing is taken up.
  ChallengeContent elsewhere = offer;
  elsewhere.game = "other-game";
  (*this)["cat"].StartPWFRequest(true, ChallengeSource::Public, (*this)["cat"].LogPWFRequest("ann", "cat", elsewhere));
  net_.Flush();
  EXPECT_TRUE(started_["ann"].empty());

  // bob's start record, with a fee of his own making: ann plays on her own offer's terms.
  ChallengeContent claimed = offer;
  claimed.amount = "0";
  (*this)["bob"].StartPWFRequest(true, ChallengeSource::Public, (*this)["bob"].LogPWFRequest("ann", "bob", claimed));
  net_.Flush();
  ASSERT_EQ(started_["ann"].size(), 1u);
  ASSERT_EQ(started_["bob"], started_["ann"]);
  EXPECT_EQ((*this)["ann"].GetChallengeDataByPlayer1("ann")->player2, "bob");
  EXPECT_EQ((*this)["ann"].GetChallengeDataByPlayer1("ann")->content.amount, "50");

  // Taken: the next one to ask hears it is closed, and cat's start starts nothing on ann's phone.
  answers.clear();
  (*this)["cat"].CheckPublicMatch("ann", "g1");
  (*this)["cat"].StartPWFRequest(true, ChallengeSource::Public, (*this)["cat"].LogPWFRequest("ann", "cat", offer));
  net_.Flush();
  EXPECT_EQ(answers, (std::vector<std::string>{"ann:g1:closed"}));
  EXPECT_EQ(started_["ann"].size(), 1u);
  VKR_MainChat::onOfferAnswer = nullptr;
}

TEST(ChatMentions, WhoAMessageMentions) {
  const struct {
    const char* message;
    std::vector<std::string> names;
  } cases[] = {
      {"@bob hello", {"bob"}},
      {"hello @bob", {}},               // no blank after the name
      {"@me hi", {}},                    // the local player
      {"@bob hi @bob yo", {"bob", "bob"}},
      {"@ nobody", {}},                  // "@ " names nobody
      {"@a @b @c @d @e @f @g ", {"a", "b", "c", "d", "e"}},  // bounded
  };
  for (const auto& c : cases) EXPECT_EQ(VKR_MainChat::Mentions(c.message, "me"), c.names) << c.message;
}

TEST(ChatMentions, LinksAreMadeOnceAndPeerMarkupStaysText) {
  const std::string link = "<color=#FF7E13><u><link=\"ann\">@ann </link></u></color> ";
  EXPECT_EQ(VKR_MainChat::UpdatePlayerTag("hi @ann there"), "hi " + link + "there");
  // The same name twice: two links, never a link inside a link.
  EXPECT_EQ(VKR_MainChat::UpdatePlayerTag("@ann @ann "), link + link);
  EXPECT_EQ(VKR_MainChat::UpdatePlayerTag("end @ann"), "end @ann");
  // A name that could close the tag is no link; markup typed by a peer is escaped.
  EXPECT_EQ(VKR_MainChat::UpdatePlayerTag("@a\">x go").find("<link"), std::string::npos);
  EXPECT_EQ(VKR_MainChat::UpdatePlayerTag("<b>loud</b>").find("<b>"), std::string::npos);
}

TEST(MainMenuChat, SubscribesGlobalTheCountryAndTheLastFiveOffersInThatOrder) {
  using Channels = std::vector<std::pair<std::string, int>>;
  EXPECT_EQ(VKR_MainMenuChat::MenuChannels("Kenya"), (Channels{{"Global", -1}, {"Kenya", -1}, {"PublicMatch", 5}}));
  EXPECT_EQ(VKR_MainMenuChat::MenuChannels(""), (Channels{{"Global", -1}, {"PublicMatch", 5}}));
}

}  // namespace
