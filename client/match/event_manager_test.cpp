// The event markers: lit for the kinds and tables the game server names, dark
// before the answer and after a failure.

#include "client/match/event_manager.h"

#include <gtest/gtest.h>

#include "platform/engine/test_support.h"
#include "tests/api_support/api_test_fixture.h"

namespace {

using http::FakeReply;

class EventHighlights : public ApiFixture {
 protected:
  // Builds an item whose image starts dark, so a lit image can only come from the code under test.
  // _notifItem stays unset, which ShowNotif accepts.
  EventItem* Marker(const std::string& kind) {
    engine::GameObject* o = loop.runtime.CreateObject("Item " + kind);
    auto* item = o->AddComponent<EventItem>();
    item->gameType = kind;
    engine::GameObject* image = loop.runtime.CreateObject("Notif", o);
    image->SetActive(false);
    item->_notifImage = image;
    return item;
  }
  EventManager* Manager(std::vector<EventItem*> items) {
    engine::Runtime::BuildScope scope(loop.runtime);
    auto* m = loop.runtime.CreateObject("EventManager")->AddComponent<EventManager>();
    for (auto* i : items) m->_mainMenuItem.push_back(i);
    // The hook must be in place before Start runs, because Start asks for the list at once. It
    // also bypasses the log-in check in LoadCurrentEvent.
    m->fetch = [this](OnAnswer<std::vector<EventResponse>> ok, OnFailed failed) {
      api->GetHighlightedTable(std::move(ok), std::move(failed));
    };
    return m;
  }
  static bool Lit(EventItem* i) { return i->_notifImage->ActiveSelf(); }
  engine::FakeLoop loop;
};

TEST_F(EventHighlights, KindsNamedByTheServerLightOnceAndTablesAnswerTheirStatus) {
  EventItem* pwf = Marker("pwf");
  EventItem* league = Marker("league");
  // Both tables are of kind "pwf", so one marker lights while its count reaches 2, and "league"
  // gets no entry.
  http.Queue(FakeReply::Ok(
      R"({"status":true,"message":"ok","data":[{"_id":"t1","betType":"pwf"},{"_id":"t2","betType":"pwf"}]})"));
  EventManager* m = Manager({pwf, league});
  // This item is not in _mainMenuItem, so the answer itself cannot light it; only its own
  // IsOnEvent call can.
  EventItem* card = Marker("card");
  loop.Frame();
  card->IsOnEvent("t1");
  EXPECT_FALSE(Lit(card)) << "asked before the answer: stays dark";
  EXPECT_FALSE(m->GetEventStatus("t1"));
  // Until this call the reply is only queued, which is what lets the checks above see the time
  // before the answer.
  http.Drain();
  EXPECT_TRUE(Lit(pwf));
  EXPECT_FALSE(Lit(league));
  EXPECT_EQ(m->Counts().at("pwf").eventCount, 2);
  EXPECT_FALSE(Lit(card)) << "nothing lights it later unless asked again";
  card->IsOnEvent("t1");
  EXPECT_TRUE(Lit(card));
  EXPECT_FALSE(m->GetEventStatus("t9"));
}

TEST_F(EventHighlights, AFailedRequestLeavesEveryMarkerAsItWas) {
  EventItem* pwf = Marker("pwf");
  // The error status leads to OnFailedGetEvent, which only logs, so the marker keeps its dark
  // start.
  http.Queue(FakeReply::Status(500, "down"));
  Manager({pwf});
  loop.Frame();
  http.Drain();
  EXPECT_FALSE(Lit(pwf));
}

}  // namespace
