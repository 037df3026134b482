// The match's call on a fake clock, over a call the test drives: the listen
// address and its cut, names from the relay and never from a first text, one call
// made for any number of listens with retries that back off, the spectator's
// media, and the in-match panel's lines, lock and reminder; the voice role table.

#include <gtest/gtest.h>

#include "client/calls/emoji_manager.h"
#include "client/calls/in_game_chat_setup.h"
#include "client/calls/main_chat_app.h"
#include "client/calls/screen_share_frame.h"
#include "client/calls/screen_sharing_manager.h"
#include "client/calls/voice_chat.h"
#include "client/calls/voice_widget.h"
#include "client/chat/chat_record.h"
#include "client/chat/chat_view_item.h"
#include "client/match/game_manager.h"
#include "client/services/localized_text.h"
#include "client/services/ui_manager.h"
#include "platform/engine/canvas_group.h"
#include "client/services/player_stores_fixture.h"
#include "platform/engine/game_object.h"
#include "platform/engine/test_support.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/rich_text.h"
#include "platform/engine/ui/text.h"
#include "platform/render/frame_capture.h"
#include "tests/call_fakes/fake_call.h"

namespace {

using callfakes::FakeCall;
using callfakes::FakeCallFactory;

// Puts MainChatApp on fake calls and permissions through its static hooks and runs it on a
// hand-stepped clock of 0.1 s a frame. A test sets the match, makes the app, queues events on the
// newest fake call and then runs a frame, which is when the app takes them in.
class CallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shared = std::make_shared<FakeCallFactory::Shared>();
    // The lambda and the factories it makes share one record with the test, so what the app asks
    // for and what it gets can be read there.
    MainChatApp::makeFactory = [s = shared] { return std::make_unique<FakeCallFactory>(s); };
    perms = std::make_shared<phone::FakePermissions>();
    MainChatApp::permissions = perms;
    MainChatApp::playThroughSpeaker = false;
    PlayerSettings::SetLocalPlayerID("ann");
  }
  void TearDown() override {
    // These statics outlive the test. Left set, they would hand the next test hooks and instances
    // that belong to this one.
    MainChatApp::makeFactory = nullptr;
    MainChatApp::permissions = nullptr;
    MainChatApp::forwardToPanel = nullptr;
    MainChatApp::Instance = nullptr;
    InGameChatSetup::Instance = nullptr;
    if (GameManager* gm = GameManager::Existing()) gm->recentMatch = {};
  }
  // An online match of ann and bobo in room "match-9" (or pass-and-play without a room).
  void Match(bool online = true, bool spectating = false) {
    GameManager* gm = GameManager::Instance();
    gm->recentMatch = {};
    gm->recentMatch.roomName = online ? "match-9" : "";
    gm->recentMatch.isSpectating = spectating;
    MatchRequest r;
    r.players = {{"ann", 0, true, 1, 0}, {"bobo", 0, false, 2, 1}};
    gm->recentMatch.SetMatchRequest(r);
  }
  // The frame run here lets the component start before it is handed over, and moves the clock on
  // by 0.1 s.
  MainChatApp* App(bool inGame = true) {
    auto* app = loop.runtime.CreateObject("Call")->AddComponent<MainChatApp>();
    app->isInGame = inGame;
    loop.Frame();
    return app;
  }
  // At least one call must have been made, as back() on an empty list is undefined; several tests
  // assert made.size() first.
  FakeCall& Last() { return *shared->made.back(); }
  void Accepted(FakeCall& call, rtc::ConnectionId id, const std::string& name, bool listener = false) {
    rtc::CallEvent e;
    e.Type = rtc::CallEventType::CallAccepted;
    e.Peer = id;
    e.PeerName = name;
    e.PeerListener = listener;
    call.events.push_back(e);
  }
  // PeerName stays empty, so the app can name the sender only through the id of an earlier
  // CallAccepted.
  void Text(FakeCall& call, rtc::ConnectionId id, const std::string& text) {
    rtc::CallEvent e;
    e.Type = rtc::CallEventType::Message;
    e.Peer = id;
    e.Text = text;
    call.events.push_back(e);
  }

  PlayerStoresFixture stores{"calls"};
  engine::FakeLoop loop;
  std::shared_ptr<FakeCallFactory::Shared> shared;
  std::shared_ptr<phone::FakePermissions> perms;
};

TEST(ListenAddress, IsCutTo256CharactersAndFallsBackToTheDefaultRoom) {
  // The lengths sit around the limit: 256 characters pass whole and 300 lose 44. The fallback of
  // 257 loses one, so the cut must come after the choice between address and fallback, not before
  // it.
  const struct {
    std::string address, fallback, listened;
  } cases[] = {
      {"match-9", "default1", "match-9"},
      {"", "default1", "default1"},
      {std::string(256, 'a'), "", std::string(256, 'a')},
      {std::string(300, 'b'), "", std::string(256, 'b')},
      {"", std::string(257, 'c'), std::string(256, 'c')},
  };
  for (const auto& c : cases) EXPECT_EQ(MainChatApp::ListenAddress(c.address, c.fallback), c.listened) << c.address.size();
}

// What the call logs of its configuration names the TURN server, never its log-in.
TEST(CallNetConfig, ItsDescriptionNamesNoTurnCredentials) {
  rtc::NetConfig c;
  c.Signalling.Tls = true;
  // The user name and password occur nowhere else in this configuration, so finding either in the
  // description can only mean that the log-in was written out.
  c.IceServers = {{"turn:turn.example:3478", "turn-user-7", "turn-pass-7"}, {"stun:stun.example:19302", "", ""}};
  const std::string d = rtc::Describe(c);
  EXPECT_NE(d.find("wss://"), std::string::npos);
  EXPECT_NE(d.find("turn:turn.example:3478"), std::string::npos);
  for (const char* secret : {"turn-user-7", "turn-pass-7"}) EXPECT_EQ(d.find(secret), std::string::npos) << d;
}

TEST_F(CallTest, PeersAreNamedByTheRelayAndAFirstTextIsNeverTakenForAName) {
  Match();
  MainChatApp* app = App();
  std::vector<std::string> online, chat;
  // The events are static and the lambdas refer to this test's own vectors, so both listeners are
  // removed at the end; a later test's event would otherwise write into vectors that are gone.
  const auto a = MainChatApp::onPlayerOnline.AddListener([&](const std::string& n) { online.push_back(n); });
  const auto b = MainChatApp::onReceivedChat.AddListener([&](const std::string& n, const std::string& t) { chat.push_back(n + "|" + t); });
  app->ListenRoom("");
  ASSERT_EQ(shared->made.size(), 1u);
  FakeCall& call = Last();
  EXPECT_EQ(call.listened, std::vector<std::string>{"match-9"}) << "the match's room is the default";
  // All of these are handled in order in one frame, so peers 2 and 3 have names before their texts
  // come. Of the five texts three reach the chat: peer 2's first equals his relay name and is
  // taken as the old announcement, and peer 9 was never accepted. Mallory's "bobo" is an ordinary
  // line, since it differs from the name the relay gave.
  Accepted(call, 2, "bobo");
  Accepted(call, 3, "mallory");
  Text(call, 2, "bobo");       // bobo's announcement of himself
  Text(call, 2, "hi");
  Text(call, 3, "I am bobo");  // mallory's first text claims a name
  Text(call, 3, "bobo");
  Text(call, 9, "from nobody");
  loop.Frame();
  EXPECT_EQ(online, (std::vector<std::string>{"bobo", "mallory"}));
  EXPECT_EQ(chat, (std::vector<std::string>{"bobo|hi", "mallory|I am bobo", "mallory|bobo"}));
  EXPECT_EQ(app->OnlineList().at(3), "mallory");
  // Each new peer is sent this phone's name, for peers that still expect it first.
  EXPECT_EQ(call.texts, (std::vector<std::string>{"ann", "ann"}));
  MainChatApp::onPlayerOnline.RemoveListener(a);
  MainChatApp::onReceivedChat.RemoveListener(b);
}

TEST_F(CallTest, ListeningWithoutACallMakesOneAndRetriesTheAskedAddressWithBackOff) {
  Match();
  MainChatApp* app = App();
  // The try at 0 s fails and the next is due after 3 s, so the count is still 1 at 2.9 s and 2 at
  // 3.1 s. The wait then doubles to 6 s: the count is still 2 at 8.9 s and 3 at 9.2 s, by when
  // calls can be made again.
  shared->fail = true;
  app->ListenRoom("room-a");
  app->ListenRoom("room-b");
  app->ListenRoom("room-b");
  EXPECT_EQ(shared->asked, 1) << "asks while a retry waits make no call";
  loop.Frames(29);  // 2.9 s
  EXPECT_EQ(shared->asked, 1);
  loop.Frames(2);
  EXPECT_EQ(shared->asked, 2) << "after 3 s";
  loop.Frames(58);
  EXPECT_EQ(shared->asked, 2);
  shared->fail = false;
  loop.Frames(3);
  EXPECT_EQ(shared->asked, 3) << "after 6 s more";
  ASSERT_EQ(shared->made.size(), 1u);
  EXPECT_EQ(Last().listened, std::vector<std::string>{"room-b"}) << "the last address asked, never the default";
  // Another 30 s pass with a live call, which must bring no further tries.
  loop.Frames(300);
  EXPECT_EQ(shared->asked, 3);
  // Without the relay at all, the tries end.
  app->ShutdownButtonPressed();
  // The shutdown above has to come first: with a live call ListenRoom would have no need to make
  // another, and no failure would be seen.
  shared->fail = true;
  shared->asked = 0;
  app->ListenRoom("room-c");
  // The 60 s must outlast all the waits together. If the limit or the waits grow, this number has
  // to grow too, or the count is read before the tries have ended.
  loop.Frames(600);
  EXPECT_EQ(shared->asked, MainChatApp::kMaxCallAttempts);
}

TEST_F(CallTest, ASpectatorListensWithMediaOffMakesNoViewsAndCannotSwitchThemOn) {
  Match(true, true);
  MainChatApp* app = App();
  // Sound and picture are asked for in two ways before the call is made, so the media found off
  // below shows that being a spectator outweighs both.
  app->CustomSetting(true, true);
  app->mMediaConfig.Audio = true;
  app->ListenRoom("");
  FakeCall& call = Last();
  EXPECT_FALSE(call.media.Audio);
  EXPECT_FALSE(call.media.Video);
  Accepted(call, 2, "bobo");
  loop.Frame();
  EXPECT_EQ(app->ConnectionCount(), 0u);
  // The switches must give up before the permission step; the empty request list at the end shows
  // that a spectator's phone is not even asked.
  app->ToggleAudio();
  app->ToggleVideo();
  loop.Frame();
  EXPECT_FALSE(call.media.Audio);
  EXPECT_FALSE(call.media.Video);
  EXPECT_TRUE(perms->requested.empty());
}

// The panel's one state line: the player's words in his language, never the call's
// address or connection ids, through a call's whole life.
TEST_F(CallTest, TheStateLineSaysWhereTheCallStandsInThePlayersLanguage) {
  // The same marker goes into the Info of every event, so one search of the shown line for its
  // first characters tells whether any Info got through.
  const auto event = [](rtc::CallEventType type, rtc::ConnectionId peer = rtc::kLocalPeer, std::string name = "") {
    rtc::CallEvent e;
    e.Type = type;
    e.Peer = peer;
    e.PeerName = name;
    e.Info = "c2VjcmV0LXJvb20tYWRkcmVzcw==";
    return e;
  };
  using T = rtc::CallEventType;
  // The rows build on each other and cannot be reordered. A listener changes nothing in the line,
  // while two players are listed in order of arrival. The CallEnded rows carry no name, so the app
  // must remember names by id: ending 3 and 5 leaves only bobo, and ending 2, the last player,
  // gives the line that he left.
  const struct Step {
    std::vector<rtc::CallEvent> events;
    bool listener;  // the peer of a CallAccepted
    std::string en, sw;
  } steps[] = {
      {{}, false, "Connecting the call...", "Tunaunganisha simu..."},
      {{event(T::WaitForIncomingCall)}, false, "Waiting for the other player...", "Tunamsubiri mchezaji mwingine..."},
      {{event(T::CallAccepted, 5, "watcher-1")}, true, "Waiting for the other player...", "Tunamsubiri mchezaji mwingine..."},
      {{event(T::CallAccepted, 2, "bobo")}, false, "In the call with bobo", "Kwenye simu na bobo"},
      {{event(T::CallAccepted, 3, "cleo")}, false, "In the call with bobo, cleo", "Kwenye simu na bobo, cleo"},
      {{event(T::CallEnded, 3), event(T::CallEnded, 5)}, false, "In the call with bobo", "Kwenye simu na bobo"},
      {{event(T::CallEnded, 2)}, false, "bobo left the call", "bobo ameondoka kwenye simu"},
      {{event(T::CallAccepted, 2, "bobo")}, false, "In the call with bobo", "Kwenye simu na bobo"},
      {{event(T::ConnectionFailed)}, false, "The call could not connect", "Simu haikuweza kuunganishwa"},
  };
  for (const char* language : {"en", "sw"}) {
    SCOPED_TRACE(language);
    ASSERT_TRUE(localized_text::Package().SetLanguage(language));
    Match();
    MainChatApp* app = App();
    app->uState = loop.runtime.CreateObject("State")->AddComponent<engine::ui::Text>();
    app->ListenRoom("");
    FakeCall& call = Last();
    for (const Step& step : steps) {
      // The event is copied because the table is const and is run again for the second language;
      // the listener flag is set on the copy.
      for (rtc::CallEvent e : step.events) {
        if (e.Type == T::CallAccepted) e.PeerListener = step.listener;
        call.events.push_back(e);
      }
      loop.Frame();
      EXPECT_EQ(app->uState->GetText(), language == std::string("en") ? step.en : step.sw) << step.en;
      EXPECT_EQ(app->uState->GetText().find("c2Vj"), std::string::npos);
    }
    // A new call after the failure starts over; hanging up says the call ended.
    app->ListenRoom("");
    Last().events.push_back(event(T::WaitForIncomingCall));
    loop.Frame();
    EXPECT_EQ(app->uState->GetText(), language == std::string("en") ? "Waiting for the other player..." : "Tunamsubiri mchezaji mwingine...");
    app->ShutdownButtonPressed();
    EXPECT_EQ(app->uState->GetText(), language == std::string("en") ? "Call ended" : "Simu imekwisha");
    // The app has to be gone before the next language makes its own, because a second MainChatApp
    // beside a living one destroys itself.
    loop.runtime.Destroy(&app->Owner());
    loop.Frame();
  }
  // The language belongs to the shared package and not to the fixture, so it is set back for the
  // tests that follow.
  localized_text::Package().SetLanguage("en");
}

TEST_F(CallTest, TheMicrophoneAsksOnceThenFlipsAndTheCameraOnlySwitchesOn) {
  Match();
  MainChatApp* app = App();
  app->ListenRoom("");
  FakeCall& call = Last();
  // The answer is set before the press. After a refusal the next press must ask again, which is
  // why changing the answer to Allowed is enough to switch the microphone on.
  perms->answers[std::string(phone::kRecordAudioPermission)] = phone::PermissionStatus::Denied;
  app->ToggleAudio();
  loop.Frames(2);
  EXPECT_FALSE(call.media.Audio) << "refused: stays off";
  perms->answers[std::string(phone::kRecordAudioPermission)] = phone::PermissionStatus::Allowed;
  app->ToggleAudio();
  loop.Frames(2);
  EXPECT_TRUE(call.media.Audio) << "granted: on";
  // No frame is run after this press: the permission is already held, so the flip must happen
  // within the call itself.
  app->ToggleAudio();
  EXPECT_FALSE(call.media.Audio) << "with the permission, a press flips it";
  app->ToggleVideo();
  loop.Frames(2);
  EXPECT_TRUE(call.media.Video);
  app->ToggleVideo();
  EXPECT_TRUE(call.media.Video) << "the camera button never switches it off";
  app->MuteMic(true);
  EXPECT_TRUE(call.muted);
  // The same two bytes are sent with the flag off and then on, so the flag alone accounts for the
  // difference.
  app->ScreenShare = false;
  app->SendData(std::vector<uint8_t>{1, 2});
  EXPECT_TRUE(call.data.empty()) << "no screen sharing, no data";
  app->ScreenShare = true;
  app->SendData(std::vector<uint8_t>{1, 2});
  EXPECT_EQ(call.data.size(), 1u);
  // The state change itself must end the call, as no frame runs before the checks. A count of
  // exactly 1 also shows that the call is not disposed of twice.
  GameStates::SetCurrent_State_TO(GAME_STATE::RESULT);
  EXPECT_EQ(shared->disposed, 1) << "the match's end phase ends the call";
  EXPECT_EQ(app->GetCall(), nullptr);
}

TEST_F(CallTest, ASecondCallInASceneDestroysItself) {
  Match();
  // App() runs a frame, so the first one already holds Instance when the second is added. The
  // order decides which of the two survives.
  MainChatApp* first = App();
  engine::GameObject* other = loop.runtime.CreateObject("Call2");
  other->AddComponent<MainChatApp>();
  loop.Frames(2);
  EXPECT_EQ(MainChatApp::Instance, first);
  EXPECT_EQ(loop.runtime.FindObjectsOfType<MainChatApp>().size(), 1u);
}

TEST_F(CallTest, FramesAreDrawnInTheirViewsOwnMirroredAndAPeerLeavingTakesItsPictureAway) {
  Match();
  MainChatApp* app = App();
  engine::GameObject* places = loop.runtime.CreateObject("Places");
  // Both sides are built by the same code, through pointers to the app's fields. The images start
  // hidden, so finding one active later shows that a frame made it visible.
  for (auto [place, view, image, name] :
       {std::tuple{&app->parentLeft, &app->parentLocal, &app->uLocalVideoImage, "Local"},
        std::tuple{&app->parentRight, &app->parentRemote, &app->uRemoteVideoImage, "Remote"}}) {
    *place = loop.runtime.CreateObject(std::string(name) + "Place", places);
    *view = loop.runtime.CreateObject(std::string(name) + "View", places);
    engine::GameObject* picture = loop.runtime.CreateObject(std::string(name) + "Image", view->Get());
    picture->AddComponent<engine::ui::RectTransform>();
    *image = picture->AddComponent<engine::ui::Image>();
    picture->SetActive(false);
  }
  app->CustomSetting(true, true);
  app->ListenRoom("");
  FakeCall& call = Last();
  Accepted(call, 2, "bobo");
  // The byte count is passed apart from the size so that a frame can be made wrong. A whole
  // picture has width x height x 4 bytes: 4x2 needs 32, 6x4 needs 96 and 8x4 needs 128.
  const auto frame = [&](rtc::ConnectionId peer, int width, int height, size_t bytes, int rotation = 0) {
    rtc::CallEvent e;
    e.Type = rtc::CallEventType::FrameUpdate;
    e.Peer = peer;
    e.VideoFrame = {width, height, rotation, rtc::PixelFormat::Rgba, std::vector<uint8_t>(bytes, 200)};
    call.events.push_back(e);
  };
  frame(rtc::kLocalPeer, 4, 2, 32);
  frame(2, 6, 4, 96);
  frame(7, 8, 4, 128);  // a peer with no view
  loop.Frame();
  const engine::ui::Image* local = app->uLocalVideoImage.Get();
  const engine::ui::Image* remote = app->uRemoteVideoImage.Get();
  ASSERT_NE(local->GetPicture(), nullptr);
  ASSERT_NE(remote->GetPicture(), nullptr);
  EXPECT_TRUE(local->Owner().ActiveSelf());
  EXPECT_EQ(local->GetPicture()->width, 4);
  EXPECT_TRUE(local->GetPicture()->mirrored) << "one's own picture, as in a mirror";
  EXPECT_EQ(remote->GetPicture()->width, 6);
  EXPECT_FALSE(remote->GetPicture()->mirrored) << "the peer as it sent itself";
  // The next good frame has the same size and the same bytes, so only the version can tell the new
  // picture from this one.
  const uint64_t shown = remote->GetPicture()->version;
  // One byte less than the 96 that 6x4 needs. The old picture must go as well, not stay up as if
  // it were current.
  frame(2, 6, 4, 95);  // short of a whole picture
  loop.Frame();
  EXPECT_EQ(remote->GetPicture(), nullptr) << "a frame of the wrong size is not drawn";
  EXPECT_FALSE(remote->Owner().ActiveSelf());
  frame(2, 6, 4, 96);
  loop.Frame();
  ASSERT_NE(remote->GetPicture(), nullptr);
  EXPECT_NE(remote->GetPicture()->version, shown) << "each frame is a new picture";
  const auto turn = [](const engine::ui::Image* i) { return i->Owner().GetComponent<engine::ui::RectTransform>()->geometry.rotation; };
  EXPECT_EQ(turn(remote), 0.0f);
  // The pixels are the same as before and only the rotation differs, so the size check passes and
  // the turn is put on the view, not on the picture.
  frame(2, 6, 4, 96, 270);  // sent a quarter turn back
  loop.Frame();
  EXPECT_EQ(turn(remote), -270.0f) << "the view turns the sender's turn back";
  rtc::CallEvent left;
  left.Type = rtc::CallEventType::CallEnded;
  left.Peer = 2;
  call.events.push_back(left);
  loop.Frame();
  EXPECT_EQ(remote->GetPicture(), nullptr);
  EXPECT_FALSE(remote->Owner().ActiveSelf()) << "the place shows no video again";
  EXPECT_EQ(turn(remote), 0.0f) << "and stands upright for the next";
  // Only the view of the peer who left is cleared; one's own picture stays until the call itself
  // ends.
  EXPECT_NE(local->GetPicture(), nullptr);
  app->ShutdownButtonPressed();
  EXPECT_EQ(local->GetPicture(), nullptr) << "the call's end clears both views";
  EXPECT_FALSE(local->Owner().ActiveSelf());
}

TEST_F(CallTest, TheVoicePopUpJoinsAsItOpensLeavesAsItClosesAndMutesTheMicrophone) {
  Match();
  // The voice button opens its pop-up through this manager, so the manager has to exist before the
  // button is pressed.
  loop.runtime.CreateObject("Ui")->AddComponent<UI_Manager>();
  MainChatApp* app = App();
  engine::GameObject* voiceObject = loop.runtime.CreateObject("Voice");
  voiceObject->SetActive(false);  // woken once its button is set, as a layout does
  auto* voice = voiceObject->AddComponent<VoiceChat>();
  voice->roomName = "voice-room";
  voice->button_voiceWidget = loop.runtime.CreateObject("VoiceButton", voiceObject)->AddComponent<engine::ui::Button>();
  voiceObject->SetActive(true);
  engine::GameObject* popup = loop.runtime.CreateObject("VoicePopup");
  popup->SetActive(false);
  popup->AddComponent<engine::CanvasGroup>();
  auto* widget = popup->AddComponent<VoiceWidget>();
  widget->WidgetID = Widget_ID::VoiceWidget;
  widget->_voiceChat = voice;
  // The pop-up is still inactive here, so its buttons are in place by the time it wakes and looks
  // for them.
  for (auto* b : {&widget->button_ok, &widget->button_onAll, &widget->button_offAll})
    *b = loop.runtime.CreateObject("Button", popup)->AddComponent<engine::ui::Button>();
  popup->SetActive(true);
  loop.Frame();
  UI_Manager::Instance()->ToggleAllWidgets(false);
  EXPECT_TRUE(shared->made.empty()) << "hiding a pop-up that was never shown leaves nothing";
  voice->button_voiceWidget->onClick.Invoke();
  ASSERT_EQ(shared->made.size(), 1u) << "the voice button opens the pop-up, which joins";
  EXPECT_TRUE(widget->IsOn());
  EXPECT_EQ(Last().listened, std::vector<std::string>{"voice-room"});
  // Two repeats follow each other, one through the button with the pop-up already open and one
  // straight to the app. Neither may add a second entry to the addresses listened on.
  voice->button_voiceWidget->onClick.Invoke();
  app->ListenRoom("voice-room");
  EXPECT_EQ(Last().listened.size(), 1u) << "asked again for the address it listens on, the call stays as it is";
  EXPECT_FALSE(Last().media.Audio) << "the microphone stays off until the player switches it on";
  // This press mutes and does not touch the media: Audio was already off and must still be off
  // afterwards.
  widget->button_offAll->onClick.Invoke();
  EXPECT_TRUE(Last().muted);
  EXPECT_FALSE(Last().media.Audio);
  widget->button_onAll->onClick.Invoke();
  loop.Frame();  // the first time, the phone is asked for the microphone
  EXPECT_EQ(perms->requested.size(), 1u);
  EXPECT_FALSE(Last().muted);
  EXPECT_TRUE(Last().media.Audio) << "\"All on\" switches on a microphone that was never on";
  // ToggleAudio flips the microphone once the permission is held, so a button that merely passed
  // its press on would switch it off here.
  widget->button_onAll->onClick.Invoke();
  loop.Frame();
  EXPECT_TRUE(Last().media.Audio) << "pressed again, it stays on";
  widget->button_offAll->onClick.Invoke();
  EXPECT_TRUE(Last().muted);
  // Closing the pop-up is what leaves the call. The app stays, so the next press of the voice
  // button can make a new one.
  widget->button_ok->onClick.Invoke();
  EXPECT_FALSE(widget->IsOn());
  EXPECT_EQ(app->GetCall(), nullptr) << "closed, the call is left";
  EXPECT_EQ(shared->disposed, 1);
  voice->button_voiceWidget->onClick.Invoke();
  ASSERT_EQ(shared->made.size(), 2u) << "opened again, a new call";
  // No button is pressed this time: the change of state has to close the pop-up, and the call must
  // go with it.
  GameStates::SetCurrent_State_TO(GAME_STATE::MATCHFINISH);
  EXPECT_FALSE(widget->IsOn()) << "the match's finish closes it";
  EXPECT_EQ(app->GetCall(), nullptr);
}

// Adds the in-match panel and a shared-screen view to the call fixture, with just the objects
// these tests touch. The match has to be set before Panel() is called, since the panel stays
// asleep without an online match.
class PanelTest : public CallTest {
 protected:
  // Fills the fields first and runs the frame last, so the panel starts with all of them set. That
  // frame also adds 0.1 s to the panel's own time, which the camera reminder test counts.
  InGameChatSetup* Panel() {
    engine::GameObject* o = loop.runtime.CreateObject("Panel");
    auto* p = o->AddComponent<InGameChatSetup>();
    p->_chatInputField = loop.runtime.CreateObject("Input", o)->AddComponent<engine::ui::InputField>();
    for (auto [prefab, container, name] : {std::tuple{&p->_player1ChatItemPrefab, &p->_player1ChatContainer, "1"},
                                           std::tuple{&p->_player2ChatItemPrefab, &p->_player2ChatContainer, "2"}}) {
      engine::GameObject* item = loop.runtime.CreateObject(std::string("Item") + name, o);
      auto* view = item->AddComponent<ChatViewItem>();
      view->_contentText = loop.runtime.CreateObject("Content", item)->AddComponent<engine::ui::Text>();
      // The item is a pattern to copy lines from, so it is hidden and does not itself look like a
      // line.
      item->SetActive(false);
      *prefab = item;
      *container = loop.runtime.CreateObject(std::string("Lines") + name, o);
    }
    for (auto* b : {&p->_player1CameraButton, &p->_player2CameraButton, &p->_player1MicButton, &p->_player2MicButton})
      *b = loop.runtime.CreateObject("Button", o)->AddComponent<engine::ui::Button>();
    loop.Frame();
    return p;
  }
  // The other player's shared-screen view of the call, hidden as the layout has it.
  engine::GameObject* ShareView(MainChatApp* app) {
    // The outer object is what gets shown and moved to a player's side; the image inside it holds
    // the picture. Both are needed before a shared frame can be drawn.
    engine::GameObject* share = loop.runtime.CreateObject("ShareView");
    share->AddComponent<engine::ui::RectTransform>();
    app->uScreenShareView = share;
    engine::GameObject* picture = loop.runtime.CreateObject("SharePicture", share);
    picture->AddComponent<engine::ui::RectTransform>();
    app->uScreenSharePicture = picture->AddComponent<engine::ui::Image>();
    share->SetActive(false);
    return share;
  }
  // Puts the text in the field and sends it as the player would. When the send is refused the text
  // stays there, and the next Say overwrites it.
  void Say(InGameChatSetup* p, const std::string& text) {
    p->_chatInputField->SetTextWithoutNotify(text);
    p->SendChat();
  }
};

TEST_F(PanelTest, LinesAreTrimmedCutAndTheOldestGoesAtTheThird) {
  Match();
  MainChatApp* app = App();
  app->ListenRoom("");
  InGameChatSetup* p = Panel();
  ASSERT_EQ(InGameChatSetup::Instance, p);
  // Trimming comes before the cut to 20 characters. Cut first, the two leading spaces would count
  // and the line would end at r instead of t.
  Say(p, "  abcdefghijklmnopqrstuvwxy  ");  // 25 characters
  EXPECT_EQ(p->Lines(1), std::vector<std::string>{"abcdefghijklmnopqrst"});
  ASSERT_EQ(Last().texts.size(), 1u);
  EXPECT_EQ(ChatData::Parse(Last().texts[0]).GetMessage(), "abcdefghijklmnopqrst");
  EXPECT_EQ(ChatData::Parse(Last().texts[0]).Type(), ChatType::PM);
  // Within a second the next send is ignored, and its text stays in the field.
  Say(p, "second");
  EXPECT_EQ(p->Lines(1).size(), 1u);
  // 11 frames are 1.1 s, just past the one-second pause between sends. The other runs of 11 frames
  // in this test serve the same end.
  loop.Frames(11);
  Say(p, "second");
  Say(p, "");
  loop.Frames(11);
  Say(p, "third");
  EXPECT_EQ(p->Lines(1), (std::vector<std::string>{"second", "third"})) << "two kept; the oldest went";
  // The other side's lines come from the call, by the sender the relay named.
  p->ReceiveChat("bobo", ChatData::CreateMessage(ChatType::PM, "<b>gg</b> and then some more text"));
  // This line and the next two must all be dropped: a sender who is not in the match, a text that
  // is no chat record, and a record of another type. One line is left on side 2.
  p->ReceiveChat("mallory", ChatData::CreateMessage(ChatType::PM, "I am bobo"));
  p->ReceiveChat("bobo", "bobo");
  p->ReceiveChat("bobo", ChatData::CreateMessage(ChatType::Global, "other type"));
  EXPECT_EQ(p->Lines(2), std::vector<std::string>{engine::ui::EscapeRichText("<b>gg</b> and then s")}) << "shown as typed";
  // Multi-byte characters count as one and are never split.
  loop.Frames(11);
  // 19 letters and two characters of two bytes each make 21 characters in 23 bytes. The cut leaves
  // 20 characters in 21 bytes; a cut at 20 bytes would split the first of the two.
  Say(p, std::string(19, 'x') + "\xC3\xA9\xC3\xA9");
  EXPECT_EQ(p->Lines(1).back(), std::string(19, 'x') + "\xC3\xA9");
  // Out of the call a line reaches nobody: it is not shown as said, and stays to be sent later.
  app->ShutdownButtonPressed();
  loop.Frames(11);
  // The pause is already over, so the only thing that can hold this line back is the missing call.
  Say(p, "lost line");
  EXPECT_EQ(p->Lines(1).back(), std::string(19, 'x') + "\xC3\xA9");
  EXPECT_EQ(p->_chatInputField->GetText(), "lost line");
  EXPECT_TRUE(p->CanSendChat()) << "nothing went, so nothing waits";
}

// Adds the emoji row to the panel fixture. Its tests need InConference rather than ListenRoom
// alone, because the buttons can be pressed only once the conference is reached.
class EmojiTest : public PanelTest {
 protected:
  EmojiManager* Emojis() {
    engine::GameObject* o = loop.runtime.CreateObject("Emojis");
    auto* e = o->AddComponent<EmojiManager>();
    e->_container = loop.runtime.CreateObject("Row", o);
    // The template lies in the row itself, beside the buttons copied from it, so it must be kept
    // hidden there.
    engine::GameObject* model = loop.runtime.CreateObject("ButtonTemplate", e->_container.Get());
    e->_buttonTemplate = model->AddComponent<engine::ui::Button>();
    loop.runtime.CreateObject("Label", model)->AddComponent<engine::ui::Text>();
    e->_shownTemplate = loop.runtime.CreateObject("Shown", o);
    e->_shownTemplate->AddComponent<engine::ui::Text>();
    e->_player1EmojiContainer = loop.runtime.CreateObject("Side1", o);
    e->_player2EmojiContainer = loop.runtime.CreateObject("Side2", o);
    loop.Frame();
    return e;
  }
  // Listening alone does not put the app in the conference; that comes with the
  // WaitForIncomingCall event, which the frame at the end delivers.
  void InConference(MainChatApp* app) {
    app->ListenRoom("");
    rtc::CallEvent e;
    e.Type = rtc::CallEventType::WaitForIncomingCall;
    e.Info = "match-9";
    Last().events.push_back(e);
    loop.Frame();
  }
  // Only the key travels. The receiving phone looks the text up in its own theme, which is why an
  // unknown key shows nothing there.
  static std::string Emoji(const std::string& key) { return ChatData::CreateMessage(ChatType::Emoji, key); }
};

TEST_F(EmojiTest, TheRowIsTheThemesAndAPressGoesThroughTheCallToTheSendersSide) {
  Match();
  MainChatApp* app = App();
  InConference(app);
  EmojiManager* e = Emojis();
  InGameChatSetup* p = Panel();
  p->_emojiManager = e;
  p->SetPlayerName("ann", "bobo");
  // Six entries in mixed order: the row comes out sorted by key and stops at five, so zzz gets no
  // button. It stays known all the same, and shows below when bobo sends it.
  e->SetEmojis({{"wow", "WOW!"}, {"hi", "<b>HEY!"}, {"zzz", "ZZZ..."}, {"haha", "HA HA!"}, {"ohno", "OH NO!"}, {"roar", "ROAR!"}});
  loop.Frame();
  // The names listed below are five, and buttons 1 and 4 are pressed later, so the test stops here
  // if the count is wrong.
  ASSERT_EQ(e->buttons.size(), EmojiManager::kMaxButtons) << "the sixth does not fit the row";
  const char* names[] = {"Emoji_haha", "Emoji_hi", "Emoji_ohno", "Emoji_roar", "Emoji_wow"};
  for (size_t i = 0; i < e->buttons.size(); ++i) {
    engine::GameObject& b = e->buttons[i]->Owner();
    EXPECT_EQ(b.Name(), names[i]);
    EXPECT_EQ(b.Parent(), e->_container.Get());
    EXPECT_TRUE(b.ActiveSelf());
    EXPECT_TRUE(e->buttons[i]->IsInteractable()) << "in the conference";
  }
  // The search leaves out the first bracket, so it does not depend on how that one is escaped. Had
  // the tag been read as markup, "b>" would not be among the shown text.
  const std::string label = e->buttons[1]->Owner().GetComponentInChildren<engine::ui::Text>()->ShownText();
  EXPECT_NE(label.find("b>HEY!"), std::string::npos) << label << ": a record's text is shown as it is, never as markup";
  EXPECT_FALSE(e->_buttonTemplate->Owner().ActiveSelf()) << "the template stays hidden";

  // ann presses "hi": the record goes through the call, and it shows at once on her side.
  const size_t before = Last().texts.size();
  // Button 1 is hi in the sorted row. Texts are counted from before the press, because the call
  // may already have sent others.
  e->buttons[1]->onClick.Invoke();
  ASSERT_EQ(Last().texts.size(), before + 1);
  EXPECT_EQ(ChatData::Parse(Last().texts.back()).Type(), ChatType::Emoji);
  EXPECT_EQ(ChatData::Parse(Last().texts.back()).GetMessage(), "hi");
  EXPECT_EQ(e->Shown(1).size(), 1u);
  EXPECT_TRUE(e->Shown(2).empty());
  // Button 4 is wow, a different emoji, so the pause holds for the whole row and not for one key.
  e->buttons[4]->onClick.Invoke();
  EXPECT_EQ(Last().texts.size(), before + 1) << "a second emoji within the pause is not sent";
  EXPECT_EQ(e->Shown(1).size(), 1u);

  // What the call brings, by the sender the relay named.
  const struct {
    const char* sender;
    const char* key;
    size_t side1, side2;  // shown on each side after it
  } received[] = {
      {"bobo", "zzz", 1, 1},
      {"bobo", "unicorn", 1, 1},  // a key this phone's theme lacks
      {"mallory", "wow", 1, 1},   // neither player (a watcher)
      {"ann", "wow", 1, 1},       // one's own name from the call is nobody's emoji
      {"bobo", "wow", 1, 2},
  };
  // The counts run on from row to row. Side 1 keeps the one emoji ann pressed herself, and side 2
  // grows from 0 to 1 with zzz and to 2 with the last wow; the three rows between add nothing.
  for (const auto& r : received) {
    p->ReceiveChat(r.sender, Emoji(r.key));
    EXPECT_EQ(e->Shown(1).size(), r.side1) << r.sender << " " << r.key;
    EXPECT_EQ(e->Shown(2).size(), r.side2) << r.sender << " " << r.key;
  }
  EXPECT_EQ(e->Shown(2), (std::vector<std::string>{"ZZZ...", "WOW!"}));
  // A flood from the other phone: the side keeps only its newest few.
  for (int i = 0; i < 40; ++i) p->ReceiveChat("bobo", Emoji(i % 2 ? "haha" : "ohno"));
  // All 40 arrive without a pause and none is held back for that; only the number shown is
  // limited. The last has i = 39, which is odd, so the newest is haha and its text is HA HA!.
  EXPECT_EQ(e->Shown(2).size(), EmojiManager::kMaxShown);
  EXPECT_EQ(e->Shown(2).back(), "HA HA!");
  // Each pops up for a moment only.
  loop.Frames(26);
  EXPECT_TRUE(e->Shown(1).empty());
  EXPECT_TRUE(e->Shown(2).empty());

  // Out of the call an emoji reaches nobody: the row cannot be pressed and nothing shows as sent.
  app->ShutdownButtonPressed();
  // The buttons are read after a frame, which gives the row time to notice that the conference is
  // over.
  loop.Frame();
  EXPECT_FALSE(e->buttons[0]->IsInteractable());
  EXPECT_FALSE(e->SendEmoji("wow"));
  EXPECT_TRUE(e->Shown(1).empty());
}

TEST_F(EmojiTest, ASpectatorHasNoRowAndSendsNothing) {
  Match(true, true);
  MainChatApp* app = App();
  InConference(app);
  EmojiManager* e = Emojis();
  e->SetEmojis({{"wow", "WOW!"}});
  loop.Frame();
  EXPECT_FALSE(e->_container->ActiveSelf());
  const size_t before = Last().texts.size();
  // The row is hidden, so the send is called directly: hiding the buttons is not enough, and the
  // method has to refuse by itself.
  EXPECT_FALSE(e->SendEmoji("wow"));
  EXPECT_EQ(Last().texts.size(), before);
}

TEST_F(PanelTest, SharingSendsTheGamesOwnFrameAndAPeersFramesAreCheckedBeforeTheyAreDrawn) {
  Match();
  MainChatApp* app = App();
  engine::GameObject* share = ShareView(app);
  app->ListenRoom("");
  // Brings the app into the conference before the peers come, followed by the opponent as peer 2
  // and a listener as peer 3.
  rtc::CallEvent waiting;
  waiting.Type = rtc::CallEventType::WaitForIncomingCall;
  Last().events.push_back(waiting);
  Accepted(Last(), 2, "bobo");
  Accepted(Last(), 3, "watcher-1", true);
  loop.Frame();
  InGameChatSetup* p = Panel();
  p->_screenShareImage = share;
  p->_player1ScreenShareContainer = loop.runtime.CreateObject("ShareLeft");
  p->_player2ScreenShareContainer = loop.runtime.CreateObject("ShareRight");
  p->SetPlayerName("ann", "bobo");
  auto* sharing = loop.runtime.CreateObject("Sharing")->AddComponent<ScreenSharingManager>();
  // The game's frame as the view drew it: 1280x720, its left half orange.
  int captures = 0;
  // The callback stands in for the view's frame and counts how often it is asked. It refers to a
  // local of this test, so it is taken out again before the test ends.
  render::SetFrameCapture([&](int maxWidth, int maxHeight, render::CapturedFrame& out) {
    ++captures;
    render::CapturedFrame whole;
    whole.Width = 1280, whole.Height = 720;
    whole.Rgba.resize(1280u * 720 * 4);
    for (size_t i = 0; i < whole.Rgba.size(); i += 4) {
      // i / 4 is the pixel and the remainder by 1280 its column. Byte 2560 is pixel 640, the first
      // of the right half.
      const bool left = i / 4 % 1280 < 640;
      whole.Rgba[i] = left ? 240 : 10, whole.Rgba[i + 1] = 120, whole.Rgba[i + 2] = left ? 10 : 240, whole.Rgba[i + 3] = 255;
    }
    render::ScaleDown(whole.Rgba.data(), 1280, 720, 1280 * 4, maxWidth, maxHeight, out);
    return true;
  });
  loop.Frames(10);
  EXPECT_EQ(captures, 0) << "nothing is taken while sharing is off";
  EXPECT_TRUE(Last().data.empty());
  p->ToggleScreenShare();
  loop.Frames(10);  // a second: the first frame at once, then one every half second
  ASSERT_EQ(Last().data.size(), 2u);
  EXPECT_EQ(sharing->FramesSent(), 2u);
  render::CapturedFrame sent;
  ASSERT_EQ(screenshare::Decode(Last().data[0], sent), "");
  EXPECT_EQ(sent.Width, 320);
  EXPECT_EQ(sent.Height, 180);
  // Column 40 of row 90 lies well inside the left half of the 320 wide picture, where red was 240.
  // The margin of 16 leaves room for what scaling and encoding change.
  EXPECT_NEAR(sent.Rgba[(90 * 320 + 40) * 4], 240, 16) << "the frame's own pixels";
  p->ToggleScreenShare();
  loop.Frames(10);
  EXPECT_EQ(Last().data.size(), 2u) << "off again, nothing more goes";
  render::SetFrameCapture(nullptr);

  // bobo's frames arrive: drawn on his side; what is no frame, or not his, is refused.
  const auto data = [&](rtc::ConnectionId from, std::vector<uint8_t> bytes) {
    // A frame is run for every message, so each one is judged before the next is sent and the
    // counters can be read in between.
    rtc::CallEvent e;
    e.Type = rtc::CallEventType::DataMessage;
    e.Peer = from;
    e.Bytes = std::move(bytes);
    Last().events.push_back(std::move(e));
    loop.Frame();
  };
  // Starts from a frame that was accepted by Decode above, so the one changed byte is all that can
  // make it fail.
  std::vector<uint8_t> bad = Last().data[0];
  bad[5] = 0xFF;  // a width the picture does not have
  data(2, bad);
  data(2, {1, 2, 3});
  EXPECT_EQ(app->SharedFramesRefused(), 2u);
  EXPECT_FALSE(share->ActiveSelf()) << "nothing shows for what was refused";
  data(2, Last().data[1]);
  EXPECT_EQ(app->SharedFramesShown(), 1u);
  ASSERT_TRUE(share->ActiveSelf());
  EXPECT_EQ(share->Parent(), p->_player2ScreenShareContainer.Get()) << "on the opponent's side";
  ASSERT_NE(app->uScreenSharePicture->GetPicture(), nullptr);
  EXPECT_EQ(app->uScreenSharePicture->GetPicture()->width, 320);
  // The same bytes were drawn when peer 2 sent them, so the sender alone decides here. Peer 3 is a
  // listener and peer 9 was never accepted; with the two bad messages that makes 4 refused.
  data(3, Last().data[1]);
  data(9, Last().data[1]);
  EXPECT_EQ(app->SharedFramesShown(), 1u) << "a watcher's or a stranger's bytes are nobody's share";
  EXPECT_EQ(app->SharedFramesRefused(), 4u);
  // A share that stops coming is taken away.
  loop.Frames(31);
  // 3.1 s have passed without a new frame, several times the half second between two frames of a
  // running share.
  EXPECT_FALSE(share->ActiveSelf());
  EXPECT_EQ(app->uScreenSharePicture->GetPicture(), nullptr);
}

TEST_F(PanelTest, AFloodOfSharedFramesIsDroppedUndecodedWhileTheSharersPaceIsAllDrawn) {
  Match();
  MainChatApp* app = App();
  engine::GameObject* share = ShareView(app);
  app->ListenRoom("");
  rtc::CallEvent waiting;
  waiting.Type = rtc::CallEventType::WaitForIncomingCall;
  Last().events.push_back(waiting);
  Accepted(Last(), 2, "bobo");
  loop.Frame();
  render::CapturedFrame shot;
  shot.Width = 160, shot.Height = 90;
  shot.Rgba.assign(160u * 90 * 4, 90);
  // One good frame is encoded once and sent again and again, so a refusal in the flood is about
  // the number of frames and not about their content.
  const std::vector<uint8_t> frame = screenshare::Encode(shot, 80);
  ASSERT_FALSE(frame.empty());
  const auto send = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      rtc::CallEvent e;
      e.Type = rtc::CallEventType::DataMessage;
      e.Peer = 2;
      e.Bytes = frame;
      Last().events.push_back(std::move(e));
    }
    loop.Frame();
  };
  // bobo's own client sends as many frames at once as the relay lets through in a second.
  send(30);
  // All 30 arrive in one frame: 4 are drawn and the other 26 refused. A share may thus come in a
  // burst of four before the pace counts.
  EXPECT_EQ(app->SharedFramesShown(), 4u);
  EXPECT_EQ(app->SharedFramesRefused(), 26u);
  EXPECT_TRUE(share->ActiveSelf()) << "what was decoded shows";
  // A second on, a frame every half second, as a share sends them: each one is drawn.
  loop.Frames(10);
  // Each round takes one frame in send and four more after it, which is 0.5 s. All ten are drawn,
  // so the count goes from 4 to 14 and the refusals stay at 26.
  for (int i = 0; i < 10; ++i) {
    send(1);
    loop.Frames(4);
  }
  EXPECT_EQ(app->SharedFramesShown(), 14u);
  EXPECT_EQ(app->SharedFramesRefused(), 26u);
  // Frames that are no share cost nothing of what may be decoded.
  for (int i = 0; i < 10; ++i) {
    // These ten are queued without running a frame, so they are handled together with the four
    // good frames sent next and come before them.
    rtc::CallEvent e;
    e.Type = rtc::CallEventType::DataMessage;
    e.Peer = 2;
    e.Bytes = {'D', 'F', 'S', 'S', 0, 1};
    Last().events.push_back(std::move(e));
  }
  // A full burst of four must still fit behind the ten: shown goes from 14 to 18, and refused from
  // 26 to 36. Had the ten used up the allowance, some of the four would be missing.
  send(4);
  EXPECT_EQ(app->SharedFramesShown(), 18u);
  EXPECT_EQ(app->SharedFramesRefused(), 36u);
}

TEST(InGameChatSetupRules, WhatCountsAsALine) {
  // The text is judged as it stands, so a leading space fails even before a word, while a space
  // inside is fine. SendChat trims first, which is why a line typed with spaces around it still
  // goes out.
  const struct {
    const char* text;
    bool valid;
  } cases[] = {{"hi", true}, {"", false}, {"   ", false}, {" hi", false}, {"\t", false}, {"h i", true}};
  for (const auto& c : cases) EXPECT_EQ(InGameChatSetup::IsChatValid(c.text), c.valid) << '"' << c.text << '"';
}

TEST_F(PanelTest, TheCameraReminderComesOnceAfterPlayStartsWhileTheCameraIsOff) {
  Match();
  App()->ListenRoom("");
  InGameChatSetup* p = Panel();
  loop.Frames(20);  // 2 s before play
  // 21 frames of 0.1 s: one was run inside Panel() and 20 just above.
  EXPECT_NEAR(p->CurrentTime(), 2.1, 1e-6);
  EXPECT_FALSE(p->NotifyFired());
  GameStates::SetCurrent_State_TO(GAME_STATE::STARTMATCH);
  // Past 10 s of screen time, counted twice a frame once armed: at once.
  loop.Frames(40);
  // The 40 frames count double, so the time goes from 2.1 to about 10.1 s and only just passes 10.
  // Fewer frames, or a shorter wait before play, would leave the reminder unfired.
  EXPECT_TRUE(p->NotifyFired());
}

TEST_F(PanelTest, PassAndPlayLeavesThePanelAsleep) {
  Match(false);
  // The panel is made in full and its start has run, so only the missing room can be what keeps
  // Instance null and the line unsaid.
  InGameChatSetup* p = Panel();
  EXPECT_EQ(InGameChatSetup::Instance, nullptr);
  Say(p, "hello");
  EXPECT_TRUE(p->Lines(1).empty());
}

TEST(VoiceRoles, TheTagDecidesMediaJoinAndVoiceButton) {
  using R = VoiceChatInGame::RoleEffect;
  // An unknown tag such as referee has the same effect as no tag. Both report "player", yet
  // neither sets media nor joins, unlike the real player tag. The empty last value is not the same
  // as false: watcher has false there.
  const struct {
    std::optional<std::string> tag;
    R effect;
  } cases[] = {
      {std::nullopt, {"player", false, false, false, false, std::nullopt}},
      {"spectator", {"spectator", true, false, true, true, true}},
      {"watcher", {"watcher", true, false, false, false, false}},
      {"player", {"player", true, true, true, true, true}},
      {"referee", {"player", false, false, false, false, std::nullopt}},
  };
  for (const auto& c : cases) {
    const R r = VoiceChatInGame::ForTag(c.tag);
    // Used only in the failure messages; ForTag above is given the tag itself, so that no tag and
    // an empty one stay apart.
    const std::string what = c.tag.value_or("(none)");
    EXPECT_EQ(r.tag, c.effect.tag) << what;
    EXPECT_EQ(r.setsMedia, c.effect.setsMedia) << what;
    EXPECT_EQ(r.video, c.effect.video) << what;
    EXPECT_EQ(r.audio, c.effect.audio) << what;
    EXPECT_EQ(r.joins, c.effect.joins) << what;
    EXPECT_EQ(r.voiceButtonShown, c.effect.voiceButtonShown) << what;
  }
}

TEST(VoiceRooms, LeagueAndTournamentRoomsAreNamedPerMatch) {
  // The match comes before the label in the room's name, so two matches of one brand get different
  // rooms.
  EXPECT_EQ(VoiceChat::SceneRoom("brand", "17"), "voice/17/brand");
  // A missing match, a missing label and a match id that is not a plain number each give the empty
  // name.
  for (const auto& [label, match] : {std::pair{"brand", ""}, {"", "17"}, {"brand", "m-17"}})
    EXPECT_EQ(VoiceChat::SceneRoom(label, match), "") << "no match the relay knows: no call, not the brand's shared room";
  EXPECT_EQ(VoiceChat::Address("voice/17/brand", std::string("room-4")), "room-4") << "a realtime room wins";
  EXPECT_EQ(VoiceChat::Address("voice/17/brand", std::nullopt), "voice/17/brand");
}

}  // namespace
