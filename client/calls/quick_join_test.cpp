// The one-to-one video call screen over a call the test drives: what a fresh phone
// loads, the options passed to the call, joining only when asked and starting
// muted, the overlay's lines and rates, and a frame's rotation on its view.

#include <gtest/gtest.h>

#include "client/calls/call_app.h"
#include "client/calls/main_chat_app.h"
#include "client/calls/quick_join_video_chat.h"
#include "client/services/player_stores_fixture.h"
#include "client/services/ui_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/test_support.h"
#include "platform/engine/ui/rect_transform.h"
#include "tests/call_fakes/fake_call.h"

namespace {

using callfakes::FakeCall;
using callfakes::FakeCallFactory;
using Settings = QuickJoinVideoChat::Settings;

TEST(QuickJoinSettings, AFreshPhoneLoadsTheDefaultsAndWhatIsSavedComesBack) {
  engine::StoredSettings store;
  const std::string prefix = "CallAppUI_VideoCall_";
  EXPECT_EQ(QuickJoinVideoChat::LoadSettings(store, prefix), Settings{}) << "audio and video on, 320 x 240 at 30, rejoin off";
  // Apart from video, each field differs from its default, so a key that is not saved or not read
  // back shows up as a mismatch. The height "abc" comes back as typed, because the text fields are
  // stored as text and become numbers only when a call is set up.
  const Settings chosen{false, true, "Camera 2", "640", "abc", "15", 1, true, false};
  QuickJoinVideoChat::SaveSettings(store, prefix, chosen);
  EXPECT_EQ(QuickJoinVideoChat::LoadSettings(store, prefix), chosen);
  EXPECT_EQ(QuickJoinVideoChat::LoadSettings(store, "CallAppUI_Other_"), Settings{}) << "each screen keeps its own";
  store.SetInt(prefix + "audio", 7);
  EXPECT_FALSE(QuickJoinVideoChat::LoadSettings(store, prefix).audio) << "only a stored 1 is on";
  QuickJoinVideoChat::RemoveSettings(store, prefix);
  EXPECT_EQ(QuickJoinVideoChat::LoadSettings(store, prefix), Settings{});
}

// The whole text has to be the number: "12x" stops at the x and " 640" at its first space, so both
// give 320. The last case has too many digits for a 32-bit int and falls back instead of wrapping.
// A minus sign belongs to a number, so -5 comes through unchanged.
TEST(QuickJoinSettings, FieldsThatHoldNoWholeNumberPassTheirDefault) {
  const struct {
    const char* text;
    int value;
  } cases[] = {{"640", 640}, {"abc", 320}, {"", 320}, {"12x", 320}, {" 640", 320}, {"-5", -5}, {"99999999999", 320}};
  for (const auto& c : cases) EXPECT_EQ(QuickJoinVideoChat::WholeOr(c.text, 320), c.value) << c.text;
}

// 5 frames in 2 s are 2.5 and give 2, while 7 in 2 s are 3.5 and give 4: both halves go to the
// even neighbour. 29 in 1.02 s are about 28.4, so the measured time counts and not a nominal
// second. Zero seconds give 0 rather than a division by zero.
TEST(QuickJoinOverlay, RatesRoundHalvesToEvenAndLinesSayWhatTheVideoIs) {
  const struct {
    int frames;
    double seconds;
    int fps;
  } rates[] = {{30, 1.0, 30}, {5, 2.0, 2}, {7, 2.0, 4}, {29, 1.02, 28}, {3, 0, 0}};
  for (const auto& r : rates) EXPECT_EQ(QuickJoinVideoChat::FramesPerSecond(r.frames, r.seconds), r.fps) << r.frames << "/" << r.seconds;
  EXPECT_EQ(QuickJoinVideoChat::OverlayLine("Local:", false, -1, -1, rtc::PixelFormat::Rgba, 0, 0), "Local:no video");
  EXPECT_EQ(QuickJoinVideoChat::OverlayLine("Remote:", true, 320, 240, rtc::PixelFormat::Rgba, 90, 30), "Remote:320x240 RGBA32 r:90 FPS:30");
}

// Runs the screen on a fake loop, with calls made by a fake factory. The factory and the
// permissions are static members of MainChatApp, so they are set before a screen is built and
// cleared after each test; otherwise one test's fakes would serve the next.
class QuickJoinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shared = std::make_shared<FakeCallFactory::Shared>();
    MainChatApp::makeFactory = [s = shared] { return std::make_unique<FakeCallFactory>(s); };
    perms = std::make_shared<phone::FakePermissions>();
    MainChatApp::permissions = perms;
    MainChatApp::playThroughSpeaker = false;
  }
  void TearDown() override {
    MainChatApp::makeFactory = nullptr;
    MainChatApp::permissions = nullptr;
  }
  template <class T>
  T* Control(const std::string& name) {
    return loop.runtime.CreateObject(name)->AddComponent<T>();
  }
  // The screen with the controls the tests read; it stands after one frame.
  QuickJoinVideoChat* Screen() {
    loop.runtime.CreateObject("Ui")->AddComponent<UI_Manager>();
    engine::GameObject* o = loop.runtime.CreateObject("VideoCall");
    // CallApp goes on the object first, because the screen's OnAwake looks for it there and keeps
    // a null pointer if it finds none.
    o->AddComponent<CallApp>();
    auto* s = o->AddComponent<QuickJoinVideoChat>();
    s->uAudioToggle = Control<engine::ui::Toggle>("Audio");
    s->uVideoToggle = Control<engine::ui::Toggle>("Video");
    s->uMuteToggle = Control<engine::ui::Toggle>("Mute");
    s->uVideoDropdown = Control<engine::ui::Dropdown>("Camera");
    s->uIdealWidth = Control<engine::ui::InputField>("Width");
    s->uMessageOutput = Control<engine::ui::Text>("Messages");
    s->uSetupPanel = loop.runtime.CreateObject("Setup");
    s->uInCallBase = loop.runtime.CreateObject("InCall");
    for (const char* name : {"Local", "Remote"}) {
      engine::GameObject* view = loop.runtime.CreateObject(name);
      view->AddComponent<engine::ui::RectTransform>();
      (std::string(name) == "Local" ? s->uLocalVideoImage : s->uRemoteVideoImage) = view->AddComponent<engine::ui::Image>();
    }
    s->roomName = "call/ann/bobo";
    // The controls are in place before this frame, since OnStart adds listeners only to those it
    // finds. Those left out, such as the rejoin toggle, stay null and the screen skips them.
    loop.Frame();
    return s;
  }
  static rtc::CallEvent FrameOf(rtc::ConnectionId peer, int rotation) {
    rtc::CallEvent e;
    e.Type = rtc::CallEventType::FrameUpdate;
    e.Peer = peer;
    // 2 x 2 pixels of 4 bytes are the 16 bytes given; with another count the picture would be
    // refused and the view hidden.
    e.VideoFrame = {2, 2, rotation, rtc::PixelFormat::Rgba, std::vector<uint8_t>(16, 200)};
    return e;
  }

  // Members are destroyed in reverse order, so the stores outlast the loop declared after them.
  PlayerStoresFixture stores{"quickjoin"};
  engine::FakeLoop loop;
  std::shared_ptr<FakeCallFactory::Shared> shared;
  std::shared_ptr<phone::FakePermissions> perms;
};

TEST_F(QuickJoinTest, NothingJoinsUntilJoinIsPressedAndTheMicrophoneStartsMuted) {
  MainChatApp::permissions = std::make_shared<phone::DesktopPermissions>();
  QuickJoinVideoChat* s = Screen();
  s->OnToggle(true, {});
  loop.Frames(40);
  EXPECT_TRUE(shared->made.empty()) << "opening the screen makes no call, however long it stays open";
  s->uIdealWidth->SetTextWithoutNotify("abc");
  s->uVideoDropdown->SetValueWithoutNotify(0);
  s->JoinButtonPressed();
  ASSERT_EQ(shared->made.size(), 1u);
  FakeCall& call = *shared->made.back();
  EXPECT_EQ(call.listened, std::vector<std::string>{"call/ann/bobo"});
  EXPECT_TRUE(call.muted) << "heard only once the player unmutes";
  EXPECT_TRUE(s->uMuteToggle->IsOn());
  EXPECT_EQ(call.media.IdealWidth, 320) << "a width that is no number passes 320";
  EXPECT_EQ(call.media.VideoDevice, "") << "the list's first entry passes no camera";
  EXPECT_TRUE(call.media.Audio && call.media.Video) << "what a fresh phone loads, with the permissions given";
  EXPECT_FALSE(s->uSetupPanel->ActiveSelf());
  // SetIsOn notifies, unlike the setters above, so this goes through OnMuteToggle to the call as a
  // player's tap would.
  s->uMuteToggle->SetIsOn(false);
  EXPECT_FALSE(call.muted);
  // Leaving the screen ends the call.
  s->OnToggle(false, {});
  EXPECT_EQ(shared->disposed, 1);
  EXPECT_FALSE(s->App()->HasCall());
  EXPECT_TRUE(s->uSetupPanel->ActiveSelf());
}

TEST_F(QuickJoinTest, WithoutPermissionsBothMediaTogglesEndUpOff) {
  perms->answers[std::string(phone::kCameraPermission)] = phone::PermissionStatus::Denied;
  QuickJoinVideoChat* s = Screen();
  // Loading switches both toggles on and CheckPermissions then switches them off. Only the camera
  // was given an answer, so the microphone toggle shows that a permission nobody has granted
  // counts as lacking.
  EXPECT_FALSE(s->uAudioToggle->IsOn());
  EXPECT_FALSE(s->uVideoToggle->IsOn());
  // Switching one on asks; the refusal puts it back off.
  s->uVideoToggle->SetIsOn(true);
  loop.Frames(2);
  // A single entry also shows that opening the screen asked for nothing: the loaded values are set
  // without notifying.
  EXPECT_EQ(perms->requested, std::vector<std::string>{std::string(phone::kCameraPermission)});
  EXPECT_FALSE(s->uVideoToggle->IsOn());
}

TEST_F(QuickJoinTest, TheOverlaySaysNoVideoAndAFramesTurnIsUndoneOnThePeersView) {
  QuickJoinVideoChat* s = Screen();
  EXPECT_EQ(s->OverlayText(), "Local:no video\nRemote:no video");
  s->JoinButtonPressed();
  FakeCall& call = *shared->made.back();
  rtc::CallEvent accepted;
  accepted.Type = rtc::CallEventType::CallAccepted;
  accepted.Peer = 2;
  accepted.PeerName = "bobo";
  call.events.push_back(accepted);
  call.events.push_back(FrameOf(rtc::kLocalPeer, 90));
  call.events.push_back(FrameOf(2, 90));
  loop.Frame();
  const auto turn = [](engine::ui::Image* i) { return i->Owner().GetComponent<engine::ui::RectTransform>()->geometry.rotation; };
  EXPECT_EQ(turn(s->uLocalVideoImage.Get()), 90.0f);
  EXPECT_EQ(turn(s->uRemoteVideoImage.Get()), -90.0f) << "the sender's quarter turn undone";
  ASSERT_TRUE(s->uRemoteVideoImage->GetPicture());
  EXPECT_FALSE(s->uRemoteVideoImage->GetPicture()->mirrored);
  EXPECT_TRUE(s->uLocalVideoImage->GetPicture()->mirrored) << "one's own picture as in a mirror";
  // The rate is still 0 because Update works it out only after more than a second, and just two
  // frames have run.
  EXPECT_EQ(s->OverlayText(), "Local:2x2 RGBA32 r:90 FPS:0\nRemote:2x2 RGBA32 r:90 FPS:0");
  // The peer hangs up: its picture goes.
  rtc::CallEvent ended = accepted;
  ended.Type = rtc::CallEventType::CallEnded;
  call.events.push_back(ended);
  loop.Frame();
  EXPECT_FALSE(s->uRemoteVideoImage->GetPicture());
  EXPECT_EQ(turn(s->uRemoteVideoImage.Get()), 0.0f);
}

TEST_F(QuickJoinTest, ALostLineIsJoinedAgainWhenAskedWithBackOffAndNotAfterAHangUp) {
  QuickJoinVideoChat* s = Screen();
  // CallApp is driven directly here: pressing Join would run Apply, and with no rejoin toggle on
  // this screen that would switch the rejoin off. 4 s is the delay the screen itself passes.
  s->App()->SetAutoRejoin(true, 4);
  s->App()->SetupCall();
  s->App()->Join("call/ann/bobo");
  rtc::CallEvent lost;
  lost.Type = rtc::CallEventType::ConnectionFailed;
  shared->made.back()->events.push_back(lost);
  loop.Frame();
  EXPECT_FALSE(s->App()->HasCall());
  // The counts put a frame at about 0.1 s: after 39 the 4 s are not over, after 41 they are.
  loop.Frames(39);
  EXPECT_EQ(shared->made.size(), 1u);
  loop.Frames(2);
  ASSERT_EQ(shared->made.size(), 2u) << "after 4 s";
  EXPECT_EQ(shared->made.back()->listened, std::vector<std::string>{"call/ann/bobo"});
  shared->made.back()->events.push_back(lost);
  loop.Frame();
  loop.Frames(79);
  EXPECT_EQ(shared->made.size(), 2u) << "the second wait is 8 s";
  loop.Frames(2);
  ASSERT_EQ(shared->made.size(), 3u);
  shared->made.back()->events.push_back(lost);
  loop.Frame();
  s->ShutdownButtonPressed();
  // If the wait doubled once more it would be 16 s, about 160 frames, so 200 go well past it.
  loop.Frames(200);
  EXPECT_EQ(shared->made.size(), 3u) << "a hang-up calls the rejoin off";
}

TEST_F(QuickJoinTest, TheMessageListSaysWhereTheCallStandsAndNeverItsAddress) {
  QuickJoinVideoChat* s = Screen();
  s->JoinButtonPressed();
  FakeCall& call = *shared->made.back();
  // Each event comes from peer 2. Info carries an address in two of the steps, which the searches
  // below must not find in the list.
  const auto event = [](rtc::CallEventType type, std::string info, std::string name = "", std::string text = "") {
    rtc::CallEvent e;
    e.Type = type;
    e.Peer = 2;
    e.Info = std::move(info);
    e.PeerName = std::move(name);
    e.Text = std::move(text);
    return e;
  };
  using T = rtc::CallEventType;
  const struct {
    rtc::CallEvent event;
    const char* last;  // the list's newest line after it
  } steps[] = {
      {event(T::WaitForIncomingCall, "call/ann/bobo"), "Waiting for the other player..."},
      {event(T::CallAccepted, "", "bobo"), "In the call with bobo"},
      {event(T::Message, "", "bobo", "hi ann"), "bobo: hi ann"},
      {event(T::CallEnded, "", "bobo"), "bobo left the call"},
      {event(T::ConnectionFailed, "relay 127.0.0.1:4711 closed the line"), "The call could not connect"},
  };
  EXPECT_EQ(s->uMessageOutput->GetText(), "Connecting the call...");
  for (const auto& step : steps) {
    call.events.push_back(step.event);
    loop.Frame();
    const std::string list = s->uMessageOutput->GetText();
    // With a single line there is no '\n': rfind gives npos, npos + 1 wraps to 0, and substr takes
    // the whole text.
    EXPECT_EQ(list.substr(list.rfind('\n') + 1), step.last);
    EXPECT_EQ(list.find("call/ann"), std::string::npos) << list;
    EXPECT_EQ(list.find("127.0.0.1"), std::string::npos) << list;
    // Events are pushed through call, so the loop ends once CallApp has let go of it.
    if (!s->App()->HasCall()) break;
  }
}

}  // namespace
