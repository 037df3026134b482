// The connection screens of an online match through the UI driver, with the room
// client on the real room service: the reconnection widget in each of its states,
// the rejoin refusals and the failure page, the slow-network warning, the signal
// icons; and the matchmaking screen with its watcher.

#include <gtest/gtest.h>

#include "client/lobby_pages/failed_to_rejoin_page.h"
#include "client/lobby_pages/match_making_page.h"
#include "client/lobby_pages/match_making_watcher.h"
#include "client/lobby_pages/quantum_network_widget.h"
#include "client/lobby_pages/reconnecting_widget.h"
#include "client/lobby_pages/signal_quality.h"
#include "client/lobby_pages/wifi_signal_view.h"
#include "client/match_play/quantum_events.h"
#include "client/services/game_states.h"
#include "client/services/player_settings.h"
#include "client/widgets/information_widget.h"
#include "simulation/messages/events.h"
#include "tests/lobby_ui/lobby_fixture.h"
#include "client/services/localized_text.h"

namespace {

using Mode = ReconnectingWidget::Mode;

// Puts ann and bob in room r1 with a match running, so each test starts from a live game with the
// reconnection widget closed. Drop cuts ann's connection; NetworkStatusListener and the widget
// react to it, and the driver presses and reads the screen. Three times matter together: the
// server keeps a lost place for 60 s, the widget counts down from 70 s, and a frame is 1/30 s.
class Reconnection : public LobbyTest {
 protected:
  void SetUp() override {
    LobbyTest::SetUp();
    MeetInRoom();
    StartMatch();
    widget = Widget<ReconnectingWidget>();
    ASSERT_NE(widget, nullptr);
    ASSERT_EQ(widget->CurrentMode(), Mode::Closed);
  }
  // The local connection drops as a lost network does.
  void Drop() {
    client->SimulateConnectionLoss();
    Run(3);
  }
  std::string Reason() const { return driver.Read("RejoinReason"); }
  Page_ID OpenPage() const { return UI_Manager::Instance()->OpenPage; }

  ReconnectingWidget* widget = nullptr;
};

TEST_F(Reconnection, ADropShowsTheCountdownAndRetryRejoinsWithinTheTimeToLive) {
  Drop();
  ASSERT_EQ(widget->CurrentMode(), Mode::LocalLost) << driver.Screen();
  EXPECT_EQ(driver.Read("ReconnectMessage"), Localize(ReconnectingWidget::kLocalLost));
  EXPECT_TRUE(driver.IsShown("ReconnectRetry"));
  // With the three frames of Drop this is 153 frames, or 5.1 s: 64.9 s are left, and the label
  // cuts them down to 01:04.
  RunSeconds(5);
  EXPECT_EQ(driver.Read("ReconnectTimer"), "01:04") << "70 s of the runtime configuration, 5 s gone";
  PageShots(loop.runtime).Check("reconnecting_local", [&] { Run(1); });

  ASSERT_TRUE(driver.Press("ReconnectRetry"));
  Run(6);
  EXPECT_TRUE(client->InRoom()) << "rejoined its own place";
  EXPECT_EQ(client->CurrentRoom()->Name, "r1");
  EXPECT_EQ(widget->CurrentMode(), Mode::Closed) << "the listener closes it once the room is joined";
  EXPECT_FALSE(driver.IsShown("ReconnectMessage"));
}

TEST_F(Reconnection, RetryAfterTheTimeToLiveJoinsTheRoomByName) {
  Drop();
  // 61 s lies between the two limits: the server's 60 s are over, while the widget's 70 s still
  // run, so Retry is still on offer. The room clock moves 33 ms a frame, so these 1830 frames are
  // 60.4 s there, only just enough.
  RunSeconds(61);  // the place is given up on the server after 60 s
  ASSERT_EQ(widget->CurrentMode(), Mode::LocalLost);
  ASSERT_TRUE(driver.Press("ReconnectRetry"));
  Run(8);
  EXPECT_TRUE(client->InRoom()) << "32748 on the rejoin: joined by name instead";
  EXPECT_EQ(widget->CurrentMode(), Mode::Closed);
  EXPECT_NE(OpenPage(), Page_ID::FailedToRejoin);
}

TEST_F(Reconnection, TheCountdownRunningOutShowsTheFailurePage) {
  // Drops and waits add up to 111 frames, or 3.7 s, which is past these 3 s. If the second drop
  // started the countdown again, only 1.6 s of it would have run and the failure page would not be
  // open yet.
  widget->CountDownDuration = 3;
  Drop();
  RunSeconds(2);
  Drop();  // a drop reported again does not give the time back
  RunSeconds(1.5);
  EXPECT_EQ(OpenPage(), Page_ID::FailedToRejoin) << driver.Screen();
  EXPECT_EQ(Reason(), Localize(ReconnectingWidget::kTimerRunOut));
  EXPECT_EQ(GameStates::currentState, GAME_STATE::MATCHISSUE);
  EXPECT_EQ(widget->CurrentMode(), Mode::Closed);
  PageShots(loop.runtime).Check("rejoin_failed", [&] { Run(1); });
}

// Eleven refusals in a row end on the failure page and three are survived, so the bound on retries
// lies between them. A room that is not found is given up after a single refusal.
TEST_F(Reconnection, RefusedRejoinsEndOnTheFailurePageWithTheirReason) {
  const struct {
    int16_t code;
    int refusals;  // how many times in a row the service refuses
    const char* reason;  // empty: no failure, the player gets back in
  } cases[] = {
      {rooms::codes::kActiveMemberExists, 11, NetworkStatusListener::kActiveJoiner},
      {rooms::codes::kActiveMemberExists, 3, ""},
      {rooms::codes::kRoomNotFound, 1, NetworkStatusListener::kGameDoesNotExist},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " x" + std::to_string(c.refusals));
    // A failed case leaves the failure page open, which would end the frame loop below before its
    // first frame.
    GameStates::SetCurrent_State_TO(GAME_STATE::STARTMATCH);
    UI_Manager::Instance()->GoToPage(Page_ID::Game);
    Drop();
    ASSERT_EQ(widget->CurrentMode(), Mode::LocalLost);
    int refused = 0;
    client->InjectFaults().RefuseNextJoin = c.code;
    ASSERT_TRUE(driver.Press("ReconnectRetry"));
    // One press is enough: further tries follow without another, and the loop allows them up to
    // 450 frames, or 15 s.
    for (int frame = 0; frame < 30 * 15 && !client->InRoom() && OpenPage() != Page_ID::FailedToRejoin; ++frame) {
      // The fault refuses one join and is then empty, so it is set again until the wanted number
      // is reached. For three refusals, the first is set above, `refused` going to 1 and 2 sets
      // two more, and at 3 it stays empty and the next join gets in.
      if (!client->InjectFaults().RefuseNextJoin && ++refused < c.refusals) client->InjectFaults().RefuseNextJoin = c.code;
      Run(1);
    }
    const bool fails = *c.reason != '\0';
    if (fails) {
      EXPECT_EQ(OpenPage(), Page_ID::FailedToRejoin);
      EXPECT_EQ(Reason(), c.reason);
      EXPECT_FALSE(Open(Widget_ID::ReconnectingPopUp));
    } else {
      EXPECT_TRUE(client->InRoom());
      EXPECT_NE(OpenPage(), Page_ID::FailedToRejoin);
      EXPECT_EQ(NetworkStatusListener::Instance()->_rejoinIterations, 0) << "the bound starts again for the next drop";
    }
    // A refusal still waiting here would hit the recovery below.
    client->InjectFaults().RefuseNextJoin.reset();
    if (!client->InRoom()) {
      client->Disconnect();
      Run(2);
      // Connect runs only if the rejoin could not be started. Ann may still be outside the room
      // afterwards, so it is then joined by name; the next case needs her back in r1.
      ASSERT_TRUE(client->ReconnectAndRejoin() || client->Connect(roomstest::LoopRooms::Settings("ann")));
      Run(6);
      if (!client->InRoom()) {
        ASSERT_TRUE(client->JoinRoom("r1"));
      }
      Run(4);
    }
    ASSERT_TRUE(client->InRoom());
    UI_Manager::Instance()->RemoveWidget(Widget_ID::ReconnectingPopUp);
    Run(1);
  }
}

TEST_F(Reconnection, TheOpponentAwayShowsTheSimulationsCountdown) {
  QuantumSimulation* game = QuantumSimulation::Default();
  game->Mode = TestMode::Multiplayer;  // slot 1 is the other phone's player
  EventPlayerNotReady away;
  away.Match = *game->CurrentMatch();
  away.PlayerRef = PlayerRef::FromSlot(1);
  // The event is raised by hand while bob stays connected, so the simulation's own timer does not
  // start and the label below still reads the full 70 s.
  QuantumEvents::Raise(away);
  Run(2);
  ASSERT_EQ(widget->CurrentMode(), Mode::OpponentAway);
  EXPECT_EQ(driver.Read("ReconnectMessage"), Localize(ReconnectingWidget::kOpponentAway));
  EXPECT_FALSE(driver.IsShown("ReconnectRetry"));
  EXPECT_EQ(driver.Read("ReconnectTimer"), "01:10") << "the match's own disconnect timer, not yet running";
  PageShots(loop.runtime).Check("reconnecting_opponent", [&] { Run(1); });

  EventPlayerReady back;
  back.Match = *game->CurrentMatch();
  back.PlayerRef = PlayerRef::FromSlot(1);
  QuantumEvents::Raise(back);
  Run(1);
  EXPECT_EQ(widget->CurrentMode(), Mode::Closed);
}

TEST_F(Reconnection, DropsOfAnotherKindOfMatchOrAfterTheEndRaiseNothing) {
  const struct {
    const char* what;
    GAME_STATE state;
    MatchType type;
    const char* gameId;
  } cases[] = {
      {"the match is finished", GAME_STATE::MATCHFINISH, MatchType::oneononeBet, "g1"},
      {"one phone, two players", GAME_STATE::STARTMATCH, MatchType::passandplay, "g1"},
      {"no game data from the server", GAME_STATE::STARTMATCH, MatchType::oneononeBet, ""},
  };
  // Each case breaks one condition and keeps the other two, so silence can be put down to that
  // one. All three values are written every time, as nothing restores them between cases.
  for (const auto& c : cases) {
    GameManager::Instance()->recentMatch.gameData.matchType = c.type;
    GameManager::Instance()->recentMatch.gameData.gameID = c.gameId;
    GameStates::currentState = c.state;
    int raised = 0;
    const auto id = NetworkStatusListener::Instance()->OnPlayerDisconnected.AddListener([&] { ++raised; });
    Drop();
    EXPECT_EQ(raised, 0) << c.what;
    EXPECT_EQ(widget->CurrentMode(), Mode::Closed) << c.what;
    // The callback holds a reference to this round's `raised`, so it must be gone before the round
    // ends.
    NetworkStatusListener::Instance()->OnPlayerDisconnected.RemoveListener(id);
    ASSERT_TRUE(client->ReconnectAndRejoin());
    Run(6);
    ASSERT_TRUE(client->InRoom()) << c.what;
  }
}

TEST_F(Reconnection, AnExpiredTicketFailsTheRejoin) {
  // Refused only now, after SetUp has connected ann, so the first connection works and the retry
  // fails.
  rooms.Refuse("ann");
  Drop();
  ASSERT_TRUE(driver.Press("ReconnectRetry"));
  Run(6);
  EXPECT_EQ(OpenPage(), Page_ID::FailedToRejoin);
  EXPECT_EQ(Reason(), NetworkStatusListener::kTicketExpired);
}

TEST_F(Reconnection, TheSlowNetworkWarningOpensOnlyWhereItMay) {
  auto* slow = Widget<QuantumNetworkWidget>();
  ASSERT_NE(slow, nullptr);
  slow->_maxPing = 60;  // one frame of the test's clock is 33 ms of round trip already
  const Match* match = QuantumSimulation::Default()->CurrentMatch();
  // Up to 10 s of a slow connection: whether the warning opened once the turn timer ran.
  auto slowFor = [&](int delayMs) {
    client->InjectFaults().DelayMs = delayMs;
    bool opened = false, timed = false;
    for (int frame = 0; frame < 300 && !opened; ++frame) {
      Run(1);
      // Remembers that the turn timer and a slow round trip were seen together at least once.
      // Without this, a warning that stays closed in the gated cases would prove nothing, since
      // its moment might never have come.
      timed = timed || (match->TurnData.TimerTicks > 20 && client->RoundTripMs() > 60);
      opened = Open(Widget_ID::SlowNetworkWidget);
    }
    EXPECT_TRUE(timed) << "the turn timer never ran on a slow connection";
    return opened;
  };
  ASSERT_TRUE(slowFor(80));
  EXPECT_EQ(driver.Read("SlowNetworkText"), Localize(QuantumNetworkWidget::kMessage));
  PageShots(loop.runtime).Check("slow_network", [&] { Run(1); });

  client->InjectFaults().DelayMs = 0;
  RunSeconds(3);
  ASSERT_LE(client->RoundTripMs(), 60);
  EXPECT_FALSE(Open(Widget_ID::SlowNetworkWidget)) << "it closes the warning it opened";

  const struct {
    const char* what;
    bool spectating;
    Page_ID page;
  } gated[] = {{"a spectator", true, Page_ID::Game}, {"on the failure page", false, Page_ID::FailedToRejoin}};
  for (const auto& g : gated) {
    GameManager::Instance()->recentMatch.isSpectating = g.spectating;
    UI_Manager::Instance()->GoToPage(g.page);
    EXPECT_FALSE(slowFor(80)) << g.what;
    client->InjectFaults().DelayMs = 0;
    // The round trip needs time to fall; otherwise the next case would start with a slow
    // connection already measured.
    RunSeconds(3);
  }
}

TEST_F(Reconnection, SignalIconsShowTheRoundTripInItsColour) {
  client->InjectFaults().DelayMs = 130;
  RunSeconds(4);
  const std::string local = driver.Read("P1Signal");
  // The measured round trip is not a fixed number, so the expected text and colour come from
  // helpers fed with the current value. The opponent's ping arrives in an event, so 165 can be
  // checked below as exact text and as red.
  EXPECT_EQ(local, PingLabel(client->RoundTripMs())) << driver.Screen();
  auto* p1 = driver.FindAny("P1Signal")->GetComponent<WifiSignalView>();
  EXPECT_EQ(p1->wifiImage->color, SignalColour(client->RoundTripMs()));

  QuantumSimulation* game = QuantumSimulation::Default();
  game->Mode = TestMode::Multiplayer;
  EventOpponentPingUpdated ping;
  ping.Player = PlayerRef::FromSlot(1);
  ping.Ping = 165;
  QuantumEvents::Raise(ping);
  Run(1);
  EXPECT_EQ(driver.Read("P2Signal"), "165ms");
  auto* p2 = driver.FindAny("P2Signal")->GetComponent<WifiSignalView>();
  // The extra parentheses keep the macro from splitting the braces at their commas.
  EXPECT_EQ(p2->wifiImage->color, (engine::ui::Color{1, 0, 0, 1}));
}

// --- the matchmaking screen

class MatchMaking : public LobbyTest {
 protected:
  void SetUp() override {
    LobbyTest::SetUp();
    PlayerSettings::SetLocalPlayerID("ann");
    // Set after LobbyTest::SetUp, which resets NetworkLinks. It only counts the calls, so no room
    // is really left, and there is no room client until a test calls MeetInRoom.
    NetworkLinks::cancelMatch = [this] { ++cancels; };
    Open("MainMenu", 3);
    GameStates::SetCurrent_State_TO(GAME_STATE::MATCHMAKING);
    Run(2);
    page = UI_Manager::Instance()->GetPage<MatchMakingPage>();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(UI_Manager::Instance()->OpenPage, Page_ID::MatchMaking);
  }
  int cancels = 0;
  MatchMakingPage* page = nullptr;
};

TEST_F(MatchMaking, TheSearchShowsTheLocalPlayerAgainstAnonymous) {
  EXPECT_EQ(driver.Read("MatchP1"), "ann");
  EXPECT_EQ(driver.Read("MatchP2"), MatchMakingPage::kAnonymous);
  EXPECT_EQ(driver.Read("MatchMakingTitle"), "Looking for an opponent");
  EXPECT_FALSE(driver.IsShown("MatchPrize"));
  EXPECT_FALSE(driver.IsShown("MatchLoading"));
  EXPECT_TRUE(page->_backButton->Interactable());
  EXPECT_TRUE(page->OnProcessing);
  PageShots(loop.runtime).Check("matchmaking_search", [&] { Run(1); });
}

TEST_F(MatchMaking, NoOpponentIn20SecondsCancelsOnceWithAMessage) {
  RunSeconds(10);
  EXPECT_NE(driver.Read("MatchWaitLine").find("Waiting for an opponent"), std::string::npos);
  RunSeconds(11);
  EXPECT_EQ(cancels, 1);
  EXPECT_TRUE(driver.IsShown(Localize(MatchMakingWatcher::kCancelledTitle))) << driver.Screen();
  EXPECT_TRUE(driver.IsShown(Localize(MatchMakingWatcher::kChallengeAnother))) << driver.Screen();
  // Another 45 s would hold two more limits of 20 s, so a watcher that started over would show up
  // as a second cancel.
  RunSeconds(45);
  EXPECT_EQ(cancels, 1) << "no second notice while no room could be reached";
  driver.Press("Ok");
  Run(2);
  EXPECT_EQ(GameStates::currentState, GAME_STATE::CHOOSEOPPONENT);
}

TEST_F(MatchMaking, LeagueGamesGetNoWaitingLimits) {
  // SetUp entered the search before the match type was set. Leaving for the main menu and coming
  // back makes the search start with the league type.
  GameStates::SetCurrent_State_TO(GAME_STATE::MAIN_MENU);
  GameManager::Instance()->recentMatch.gameData.matchType = MatchType::leagueGamePlay;
  GameStates::SetCurrent_State_TO(GAME_STATE::MATCHMAKING);
  RunSeconds(25);
  EXPECT_EQ(cancels, 0);
  EXPECT_FALSE(Open(Widget_ID::Information));
}

TEST_F(MatchMaking, AFoundMatchPreparesNamesTheMatchAndShowsThePrizeByRule) {
  MeetInRoom();
  GameStates::SetCurrent_State_TO(GAME_STATE::MATCHFOUND);
  RunSeconds(2);
  EXPECT_EQ(driver.Read("MatchMakingTitle"), "Match found!");
  EXPECT_EQ(driver.Read("MatchLoadingText"), "Preparing the game");
  // 2 s of 10 s are 0.2, and the margin of 0.02 allows for 0.2 s, or six frames.
  EXPECT_NEAR(page->_loadingBar->Value(), 0.2f, 0.02f) << "a tenth of the time gone each second";
  EXPECT_FALSE(page->_backButton->Interactable()) << "only a watcher may leave now";

  const std::vector<PlayerMatchData> players{{"ann", 0, true, 1, 0}, {"bob", 0, false, 2, 1}};
  RecetMatch& recent = GameManager::Instance()->recentMatch;
  recent.gameData.matchType = MatchType::oneononeBet;
  MatchRequest request;
  request.players = players;
  recent.SetMatchRequest(request);
  page->UpdatePlayerLable(players);
  EXPECT_EQ(driver.Read("MatchP2"), "bob");
  // The panel shows the local player's own prize, whichever side the player is.
  const struct {
    const char* what;
    float p1, p2;
    bool spectating, shown;
    const char* prize;
  } prizes[] = {{"a paid match", 90, 80, false, true, "90"}, {"no prize for the local player", 0, 90, false, false, ""},
                {"a watcher", 90, 90, true, false, ""}, {"a prize with cents", 12.5f, 3, false, true, "12.5"}};
  // The cases share one page, so their order matters: the panel is first shown with 90, has to
  // disappear for a prize of 0 and for a watcher, and comes back with 12.5. In the second case the
  // 90 belongs to bob and must not be taken for ann's.
  for (const auto& p : prizes) {
    recent.isSpectating = p.spectating;
    page->SetMatchDetails({"42", p.p1, p.p2});
    Run(1);
    EXPECT_EQ(driver.IsShown("MatchPrize"), p.shown) << p.what;
    if (p.shown) {
      EXPECT_EQ(driver.Read("MatchPrizeText"), p.prize) << p.what;
    }
  }
  EXPECT_EQ(driver.Read("MatchNumber"), "Match: 42");
  EXPECT_EQ(GameManager::Instance()->recentMatch.matchId, "42");
  GameManager::Instance()->recentMatch.isSpectating = false;
  page->SetMatchDetails({"42", 90, 90});
  EXPECT_EQ(driver.Read("MatchWatching"), "Watching: 0");
  PageShots(loop.runtime).Check("matchmaking_found", [&] { Run(1); });
}

TEST_F(MatchMaking, BackTwiceSendsOneCancelOnceInARoom) {
  // Both presses come before there is a room, so the wish to leave is kept and the overlay stays
  // up. MeetInRoom then lets one cancel go out, and the later press adds none.
  driver.Press("MatchMakingBack");
  driver.Press("MatchMakingBack");
  RunSeconds(1);
  EXPECT_EQ(cancels, 0) << "no room yet: nothing to cancel";
  EXPECT_TRUE(Open(Widget_ID::LoadingOverlay));
  MeetInRoom();
  Run(2);
  EXPECT_EQ(cancels, 1);
  EXPECT_FALSE(Open(Widget_ID::LoadingOverlay));
  driver.Press("MatchMakingBack");
  Run(2);
  EXPECT_EQ(cancels, 1) << "already leaving";
}

TEST_F(MatchMaking, ARoomCancellationGoesBackToTheMainMenu) {
  // Only the state is set here; the notice, the move to MAIN_MENU and the change of page all have
  // to follow from it within two frames.
  GameStates::SetCurrent_State_TO(GAME_STATE::CANCELMATCH);
  Run(2);
  EXPECT_TRUE(driver.IsShown("Match Cancelled")) << driver.Screen();
  EXPECT_TRUE(driver.IsShown("The opponent is left or the match is ended")) << driver.Screen();
  EXPECT_EQ(GameStates::currentState, GAME_STATE::MAIN_MENU);
  EXPECT_FALSE(page->OnProcessing);
  EXPECT_EQ(UI_Manager::Instance()->OpenPage, Page_ID::MainMenu);
}

TEST_F(MatchMaking, ATournamentSearchCannotBeLeft) {
  // The search is entered anew, as in the league test, so that it starts with the tournament type
  // already in place.
  GameStates::SetCurrent_State_TO(GAME_STATE::MAIN_MENU);
  GameManager::Instance()->recentMatch.gameData.matchType = MatchType::tournament;
  GameStates::SetCurrent_State_TO(GAME_STATE::MATCHMAKING);
  Run(1);
  EXPECT_FALSE(page->_backButton->Interactable());
}

}  // namespace
