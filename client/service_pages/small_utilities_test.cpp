/*
 * Tests the small interface helpers: toast messages, the help popup, the card carousel, and the
 * components that blink, move, scroll, hide or hook into game states. Objects are created in a
 * fake loop's runtime, and the tests advance time by stepping frames of chosen length, so timings
 * are exact and need no real waiting. A first frame often matters by itself, since it lets Start
 * run before the checked behaviour begins. Toasts, game states and the game manager are reached
 * through static calls, so the shared fixture renews the client context after each test.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "client/api/player_data.h"
#include "client/match/game_manager.h"
#include "client/service_pages/help_popup.h"
#include "client/service_pages/small_components.h"
#include "client/service_pages/ss_tools.h"
#include "client/service_pages/swipe_menu_card.h"
#include "client/services/client_context.h"
#include "client/services/game_states.h"
#include "platform/engine/test_support.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/log/log.h"

namespace {

class UtilitiesTest : public ::testing::Test {
 protected:
  // Runs while the loop and its objects still exist, because members are destroyed only after
  // TearDown.
  void TearDown() override {
    ClientContext::Fresh();
    MainUser::ResetPlayerData();
  }
  engine::GameObject* Object(const char* name, engine::GameObject* parent = nullptr) {
    return loop.runtime.CreateObject(name, parent);
  }
  engine::FakeLoop loop;
};

TEST_F(UtilitiesTest, ToastsSitAtTheirEdgeAndGoAfterTheirTime) {
  // Expected placement and lifetime of one toast: anchorY picks the screen edge, offsetY is the
  // signed distance from it, and seconds is the time the enum value stands for.
  struct Case {
    SSTools::Position position;
    SSTools::Time time;
    float anchorY, offsetY;
    double seconds;
  };
  // Rect y grows downwards: the top edge is anchor 0.
  for (const Case c : {Case{SSTools::Position::bottom, SSTools::Time::twoSecond, 1, -200, 2},
                       Case{SSTools::Position::top, SSTools::Time::sixSecond, 0, 200, 6},
                       Case{SSTools::Position::top, SSTools::Time::oneSecond, 0, 200, 1},
                       Case{SSTools::Position::bottom, SSTools::Time::threeSecond, 1, -200, 3}}) {
    SSTools::ShowActualMessage("Player left", c.position, c.time);
    engine::GameObject* toast = SSTools::LastToast();
    ASSERT_NE(toast, nullptr);
    // The visible strip is the toast's first child, so that is where the placement is read.
    const auto& geometry = toast->Child(0)->GetComponent<engine::ui::RectTransform>()->geometry;
    EXPECT_EQ(geometry.anchorMin.x, 0.5f);
    EXPECT_EQ(geometry.anchorMin.y, c.anchorY);
    EXPECT_EQ(geometry.anchoredPosition.x, 0.0f);
    EXPECT_EQ(geometry.anchoredPosition.y, c.offsetY);
    EXPECT_EQ(SSTools::LastToastText(), "Player left");
    // Stops 0.05 s short of the lifetime, then passes it by the same amount: a two-second toast is
    // checked at 1.95 and after 2.05. The extra short frame gives the removal time to finish, so
    // the next case starts without a toast.
    loop.Frame(c.seconds - 0.05);
    EXPECT_NE(SSTools::LastToast(), nullptr);
    loop.Frame(0.1);
    loop.Frame(0.01);
    EXPECT_EQ(SSTools::LastToast(), nullptr);
  }
}

// The screen is the reference canvas, 1920x1080; the strip is 96 high: at 152..248 at
// the top edge, at 832..928 at the bottom one.
TEST_F(UtilitiesTest, AToastMovesToTheNearestPlaceThatCoversNothingShown) {
  // One full-width item of the test screen, with y as its top edge measured from the top of the
  // screen.
  struct Box {
    const char* kind;  // "text", "label", "empty", "button" or "backdrop" (dims what is before it)
    float y, height;
  };
  // The order of the boxes matters: a later one is drawn over the earlier ones, which is how a
  // backdrop comes to dim them.
  struct Case {
    const char* what;
    SSTools::Position position;
    std::vector<Box> screen;
    float offsetY;
  };
  // Offsets give the strip's centre, 48 from either edge. A title at 140..180 pushes a top toast's
  // upper edge to 180, so its offset is 228. A button at 780..860 under a bottom toast leaves two
  // choices: down 28 to 860..956, or up 148 to 684..780. The nearer one wins, giving -172. With
  // the button at 900..1000, going below would end at 1096, past the screen, so the toast rises to
  // 804..900, which is -228.
  const std::vector<Case> cases = {
      {"an empty screen", SSTools::Position::top, {}, 200},
      {"a title along the strip's upper edge: just below it", SSTools::Position::top, {{"text", 140, 40}}, 228},
      {"a header's buttons over the strip: below them",
       SSTools::Position::top,
       {{"button", 0, 150}, {"text", 150, 60}},
       256},
      {"one free band between rows", SSTools::Position::top, {{"text", 0, 400}, {"text", 620, 460}}, 448},
      {"a control under a bottom toast: the edge side is nearer", SSTools::Position::bottom, {{"button", 780, 80}},
       -172},
      {"no room below the control: above it", SSTools::Position::bottom, {{"button", 900, 100}}, -228},
      {"a text over the whole screen: nowhere covers less, it stays", SSTools::Position::top, {{"text", 0, 1080}},
       200},
      {"an empty label is nothing to read", SSTools::Position::top, {{"empty", 100, 200}}, 200},
      {"a tall label's box below its line is free", SSTools::Position::top, {{"label", 130, 600}}, 220},
      {"a control dimmed under a popup's backdrop is still kept clear", SSTools::Position::bottom,
       {{"button", 780, 80}, {"backdrop", 0, 1080}}, -172},
      {"a dimmed text everywhere: the popup's own control decides", SSTools::Position::bottom,
       {{"text", 0, 1080}, {"backdrop", 0, 1080}, {"button", 780, 80}}, -172},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::ui::Json children = engine::ui::Json::array();
    for (const Box& b : c.screen) {
      const std::string kind = b.kind;
      // Anchor and pivot at the top left make the position the item's upper corner, so y and y +
      // height are plain screen coordinates.
      engine::ui::Json item = {{"name", kind},
                               {"rect", {{"anchor", {0, 0}}, {"pivot", {0, 0}}, {"position", {0, b.y}},
                                         {"size", {1920, b.height}}}}};
      // The Button is what makes this item a control; the backdrop below has an Image alone,
      // partly transparent.
      if (kind == "button") item["components"] = {{{"type", "Image"}}, {{"type", "Button"}}};
      else if (kind == "backdrop") item["components"] = {{{"type", "Image"}, {"color", "#000000A0"}}};
      // A text's letters fill its box (a line is 1.2 font sizes high), but for "label":
      // a line of the default size at the top of its box.
      else if (kind == "label") item["components"] = {{{"type", "Text"}, {"text", "Shown"}, {"align", "top"}}};
      else
        item["components"] = {
            {{"type", "Text"}, {"text", kind == "text" ? "Shown" : ""}, {"align", "top"}, {"fontSize", b.height / 1.2f}}};
      children.push_back(item);
    }
    engine::GameObject* canvas = engine::ui::BuildLayout(
        {{"name", "Screen"}, {"components", {{{"type", "Canvas"}}}}, {"children", children}}, nullptr, loop.runtime);
    // The canvas has to be set before the message is shown, so that the toast is placed against
    // this screen's content.
    SSTools::SetParent(canvas);
    SSTools::ShowActualMessage("Your Match is Running", c.position, SSTools::Time::sixSecond);
    // A frame passes before the position is read, and the six-second lifetime keeps the toast
    // alive meanwhile.
    loop.Frame(0.1);
    engine::GameObject* toast = SSTools::LastToast();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->Child(0)->GetComponent<engine::ui::RectTransform>()->geometry.anchoredPosition.y, c.offsetY);
    // The parent is cleared before the canvas is destroyed, so no toast is placed on a dead
    // object. The frame after that lets the destruction finish before the next case builds its own
    // screen.
    SSTools::SetParent(nullptr);
    loop.runtime.Destroy(canvas);
    loop.Frame(0.1);
  }
}

TEST_F(UtilitiesTest, AToastMovesOffWhatIsShownUnderItLater) {
  engine::GameObject* canvas = engine::ui::BuildLayout(
      engine::ui::Json::parse(R"({"name": "Screen", "components": [{"type": "Canvas"}], "children": [
        {"name": "Back", "active": false, "rect": {"anchor": [0, 0], "pivot": [0, 0], "position": [0, 0], "size": [1920, 200]},
         "components": [{"type": "Image"}, {"type": "Button"}]}]})"),
      nullptr, loop.runtime);
  SSTools::SetParent(canvas);
  SSTools::ShowActualMessage("Your Match is Running", SSTools::Position::top, SSTools::Time::sixSecond);
  loop.Frame(0.1);
  // The reference is kept across the move, so the second check also shows that the same strip is
  // shifted, not replaced by a new one.
  const auto& geometry = SSTools::LastToast()->Child(0)->GetComponent<engine::ui::RectTransform>()->geometry;
  // The button spans 0..200 and would overlap the strip at 152..248, but while inactive it does
  // not count.
  EXPECT_EQ(geometry.anchoredPosition.y, 200);
  canvas->Child(0)->SetActive(true);
  loop.Frame(0.1);
  // Below the button: the strip's top at 200.
  EXPECT_EQ(geometry.anchoredPosition.y, 248);
  SSTools::SetParent(nullptr);
}

TEST_F(UtilitiesTest, ModifyMessageFillsThePlaceholdersOfTheLastToast) {
  SSTools::ShowActualMessage("Player #1 unmuted the mic", SSTools::Position::top, SSTools::Time::threeSecond);
  // Keys and values are paired by index, so "#1" becomes "2".
  SSTools::ModifyMessage({"#1"}, {"2"});
  EXPECT_EQ(SSTools::LastToastText(), "Player 2 unmuted the mic");
  // "#x" has a value but does not occur in the text, while "mic" occurs but has no value, so
  // nothing changes.
  SSTools::ModifyMessage({"#x", "mic"}, {"y"});  // more keys than values: the extra key is left alone
  EXPECT_EQ(SSTools::LastToastText(), "Player 2 unmuted the mic");
}

// Builds a complete help popup by hand, with label texts that hold the placeholders Init has to
// fill.
class HelpPopupTest : public UtilitiesTest {
 protected:
  void SetUp() override {
    // Waking is held back until SetUp ends, so the popup wakes with its references, templates and
    // close button already in place.
    engine::Runtime::BuildScope scope(loop.runtime);
    engine::GameObject* root = Object("Help");
    popup = root->AddComponent<HelpPopup>();
    popup->m_HelpPopup = Object("Panel", root);
    popup->m_HelpScrollBar = Object("Bar", root)->AddComponent<engine::ui::Slider>();
    popup->m_HelpCloseButtons = {Object("Close", root)->AddComponent<engine::ui::Button>()};
    popup->m_ObsToDisableWhenEnabled = {Object("CardButtons", root)};
    popup->m_LeagueOnlyContent = Object("LeagueOnly", root);
    popup->m_NormalOnlyContent = Object("NormalOnly", root);
    popup->pImg = Object("p", root);
    popup->wImg = Object("w", root);
    auto text = [&](const char* name, const char* t) {
      auto* label = Object(name, root)->AddComponent<engine::ui::Text>();
      label->SetText(t);
      return label;
    };
    // Init fills #Legs from the card's totalAllowed, #GoalCount from GoalsToWin, #Timeout from the
    // manager's BackgroundTimeout and #Brand from BrandID.
    popup->m_GameWinConditionsText = text("Win", "Best of #Legs, first to #GoalCount, #Timeout s away");
    popup->m_LeagueRulesText = text("League", "#Legs legs");
    popup->m_BrandSponsorText = text("Sponsor", "Brought by #Brand");
    popup->PrixeText = text("Prize", "prize");
    // Starts disabled so that the test can see Init switch it on.
    popup->PrixeText->SetEnabled(false);
    // The panel and both images start closed. The card buttons stay active, because opening
    // something is expected to hide them.
    for (auto* o : {popup->m_HelpPopup.Get(), popup->pImg.Get(), popup->wImg.Get()}) o->SetActive(false);
  }
  // Reads the object's own flag, which does not depend on whether its parents are active.
  bool Shown(const engine::Ref<engine::GameObject>& o) const { return o->ActiveSelf(); }
  HelpPopup* popup = nullptr;
};

TEST_F(HelpPopupTest, InitFillsTheRulesFromTheCard) {
  GameManager::Instance()->BackgroundTimeout = 60;
  BaseCard card;
  card.BrandID = "Tusker";
  card.GoalsToWin = 3;
  card.matchInfo.totalAllowed = 5;
  popup->Init(card);
  EXPECT_EQ(popup->m_GameWinConditionsText->GetText(), "Best of 5, first to 3, 60 s away");
  EXPECT_EQ(popup->m_LeagueRulesText->GetText(), "5 legs");
  EXPECT_EQ(popup->m_BrandSponsorText->GetText(), "Brought by Tusker");
  EXPECT_TRUE(popup->PrixeText->Enabled());
  // A second card proves that the placeholders survive: had Init worked on its last output,
  // "#Legs" would be gone and the text would still say 5.
  card.matchInfo.totalAllowed = 7;
  popup->Init(card);  // filled from the templates, not from the last texts
  EXPECT_EQ(popup->m_LeagueRulesText->GetText(), "7 legs");
}

// A key toggles its own image. While an image is open, the other image's key only closes it, but
// "h" closes it and opens the panel in the same call.
TEST_F(HelpPopupTest, KeysOpenAndCloseTheirImageOrThePanel) {
  // The selected match type decides which content block opens: a league match shows the league
  // part and hides the normal one.
  GameManager::Instance()->SelectedMatch = MatchType::leagueGamePlay;
  popup->PopUP("p");
  EXPECT_TRUE(Shown(popup->pImg));
  EXPECT_FALSE(Shown(popup->m_ObsToDisableWhenEnabled[0]));
  EXPECT_TRUE(Shown(popup->m_LeagueOnlyContent));
  EXPECT_FALSE(Shown(popup->m_NormalOnlyContent));
  popup->PopUP("p");
  EXPECT_FALSE(Shown(popup->pImg));
  EXPECT_TRUE(Shown(popup->m_ObsToDisableWhenEnabled[0]));

  popup->PopUP("p");
  popup->PopUP("w");  // only closes what was open
  EXPECT_FALSE(Shown(popup->pImg));
  EXPECT_FALSE(Shown(popup->wImg));
  EXPECT_FALSE(popup->IsOpen());

  popup->PopUP("w");
  popup->PopUP("h");  // from an image straight to the help panel
  EXPECT_FALSE(Shown(popup->wImg));
  EXPECT_TRUE(Shown(popup->m_HelpPopup));
  EXPECT_TRUE(popup->IsOpen());
  // Opening the panel sets its scroll bar to 1.
  EXPECT_EQ(popup->m_HelpScrollBar->Value(), 1);
  // Pressing the button, not calling the popup directly, checks that the popup attached its own
  // close handler.
  popup->m_HelpCloseButtons[0]->Press();
  EXPECT_FALSE(Shown(popup->m_HelpPopup));
  EXPECT_FALSE(popup->IsOpen());
  popup->PopUP("h");
  popup->PopUP("h");
  EXPECT_FALSE(Shown(popup->m_HelpPopup));
}

// Three cards sit at 0, 0.5 and 1 along the bar, so a value of 0.6 belongs to the middle one.
TEST_F(UtilitiesTest, CarouselSnapsToTheCardWhoseBandHoldsTheValue) {
  engine::GameObject* root = Object("Cards");
  auto* swipe = root->AddComponent<Swipe_MenuCard>();
  swipe->scrollBar = Object("Bar")->AddComponent<engine::ui::Slider>();
  std::vector<engine::ui::RectTransform*> cards;
  for (int i = 0; i < 3; ++i) cards.push_back(Object("Card", root)->AddComponent<engine::ui::RectTransform>());
  bool held = true;
  // Replaces the real pointer. The lambda captures held by reference, so changing the variable
  // later acts as letting go.
  swipe->pointerHeld = [&] { return held; };
  swipe->scrollBar->SetValue(0.6f);
  // The fixed step equals the frame length used below, so frames and fixed steps advance together.
  loop.runtime.SetFixedDeltaTime(0.02);
  loop.Frame(0.02);
  // While the pointer is held, the bar's value is remembered as it is and nothing snaps.
  EXPECT_FLOAT_EQ(swipe->RememberedValue(), 0.6f);
  held = false;
  // Two seconds of frames let the bar and the card scales settle. They approach their targets
  // gradually, hence the tolerances: the chosen card ends near full size and the others near 0.9.
  for (int i = 0; i < 100; ++i) loop.Frame(0.02);
  EXPECT_NEAR(swipe->scrollBar->Value(), 0.5f, 0.01f);
  EXPECT_NEAR(cards[1]->geometry.scale.x, 1.0f, 0.01f);
  EXPECT_NEAR(cards[0]->geometry.scale.x, 0.9f, 0.01f);
  EXPECT_NEAR(cards[2]->geometry.scale.x, 0.9f, 0.01f);
}

TEST_F(UtilitiesTest, MovingObjectTravelsAtItsSpeedAndWraps) {
  engine::GameObject* object = Object("Ticker");
  auto* rect = object->AddComponent<engine::ui::RectTransform>();
  auto* mover = object->AddComponent<MovingUIObject>();
  mover->speed = 100;
  int ends = 0;
  mover->onRunningEnd.AddListener([&] { ++ends; });
  // A frame of zero length runs Start, which places the element at its minimum without moving it.
  loop.Frame(0);
  EXPECT_EQ(rect->geometry.anchoredPosition.x, -1200);
  mover->run = true;
  loop.Frame(1);
  EXPECT_FLOAT_EQ(rect->geometry.anchoredPosition.x, -1100);
  // Fourteen seconds at 100 units each go from -1200 to exactly 200. That equals the maximum
  // without passing it, so the wrap and its single event come one frame later.
  for (int i = 0; i < 13; ++i) loop.Frame(1);
  EXPECT_FLOAT_EQ(rect->geometry.anchoredPosition.x, 200);
  loop.Frame(1);
  EXPECT_FLOAT_EQ(rect->geometry.anchoredPosition.x, -1200);
  EXPECT_EQ(ends, 1);
}

TEST_F(UtilitiesTest, BlinkRunsOnlyWhenAskedAndStoppingRestoresTheFirstColour) {
  engine::GameObject* object = Object("Blink");
  auto* graphic = object->AddComponent<engine::ui::Image>();
  auto* blink = object->AddComponent<BlinkColor>();
  blink->target = graphic;
  blink->duration = 1;
  // Outside a build scope the component wakes as soon as it is added, and Awake has already
  // disabled it.
  EXPECT_FALSE(blink->Enabled());
  blink->Blink(true);
  // Update draws before it advances the phase: the first frame paints 0 and moves on to 0.5, the
  // second paints 0.5. Green runs from 1 to 0, so it reads 0.5.
  loop.Frame(0.5);
  loop.Frame(0.5);
  EXPECT_NEAR(graphic->color.g, 0.5f, 0.01f);  // half way from white to red
  blink->Blink(false);
  EXPECT_EQ(graphic->color, (engine::ui::Color{1, 1, 1, 1}));
  blink->duration = 0;  // no division by zero: it simply flips
  blink->Blink(true);
  loop.Frames(3);
  EXPECT_FALSE(std::isnan(graphic->color.g));
}

TEST_F(UtilitiesTest, ProfileStatusShowsOneIconPerStatus) {
  engine::GameObject* root = Object("Profile");
  auto* status = root->AddComponent<ProfileStatus>();
  status->_verifiedIcon = Object("Verified", root);
  status->_pendingIcon = Object("Pending", root);
  status->_unverifiedIcon = Object("Unverified", root);
  // The digits stand for the verified, pending and unverified icons, in that order. An unknown
  // status such as "rejected" lights none of them, and only an empty one counts as unverified.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"verified", "100"}, {"pending", "010"}, {"", "001"}, {"rejected", "000"}};
  for (const auto& [value, shown] : cases) {
    status->SetVerifiedStatus(value);
    const std::string seen = std::string(status->_verifiedIcon->ActiveSelf() ? "1" : "0") +
                             (status->_pendingIcon->ActiveSelf() ? "1" : "0") +
                             (status->_unverifiedIcon->ActiveSelf() ? "1" : "0");
    EXPECT_EQ(seen, shown) << value;
  }
}

TEST_F(UtilitiesTest, GameStateHookRaisesOnEntryAndGoesWithItsComponent) {
  engine::GameObject* object = Object("Hook");
  auto* hook = object->AddComponent<OnGameStateEvent>();
  hook->_state = GAME_STATE::LEAGUEPLAY;
  int raised = 0;
  hook->_onEventCalled.AddListener([&] { ++raised; });
  // Start registers the hook in this frame, so the watched state has to be set before it.
  loop.Frame();
  GameStates::SetCurrent_State_TO(GAME_STATE::LEAGUEPLAY);
  EXPECT_EQ(raised, 1);
  loop.runtime.Destroy(object);
  loop.Frame();
  // Leaving for the main menu first makes the next change a real entry into the league state, so a
  // hook still registered would raise the count to 2.
  GameStates::SetCurrent_State_TO(GAME_STATE::MAIN_MENU);
  GameStates::SetCurrent_State_TO(GAME_STATE::LEAGUEPLAY);
  EXPECT_EQ(raised, 1);
}

TEST_F(UtilitiesTest, SceneKindIsSetWhenTheComponentWakes) {
  GameManager::Instance()->activeScene = GameManager::ActiveScene::MainMenu;
  // The capture has to exist before the component wakes, because the line is logged in Awake.
  dflog::Capture capture;
  {
    // The scope delays Awake until the scene kind has been assigned; without it the component
    // would wake with its default, MainMenu.
    engine::Runtime::BuildScope scope(loop.runtime);
    Object("SceneName")->AddComponent<SetSceneActiveName>()->activeScene = GameManager::ActiveScene::League;
  }
  loop.Frame();
  EXPECT_EQ(GameManager::Instance()->activeScene, GameManager::ActiveScene::League);
  EXPECT_TRUE(capture.Contains(" ActiveScene is  <color=green> : MainMenu</color>"));
}

TEST_F(UtilitiesTest, ShowWithDurationHidesAfterItsTime) {
  engine::GameObject* target = Object("Banner");
  auto* shower = Object("Shower")->AddComponent<ShowWithDuration>();
  shower->objectTarget = target;
  shower->_duration = 2;
  // Start hides the banner here, since _showOnStart is false by default.
  loop.Frame();
  EXPECT_FALSE(target->ActiveSelf());
  shower->Show();
  EXPECT_TRUE(target->ActiveSelf());
  // At 1.5 s the two seconds are not over; the next frame takes the total to 2.5 s.
  loop.Frame(1.5);
  EXPECT_TRUE(target->ActiveSelf());
  loop.Frame(1);
  EXPECT_FALSE(target->ActiveSelf());
}

TEST_F(UtilitiesTest, ScrollImageWrapsOverOneTileAndHidesWhenOff) {
  engine::GameObject* object = Object("Scroll");
  auto* rect = object->AddComponent<engine::ui::RectTransform>();
  auto* scroll = object->AddComponent<ScrollImage>();
  scroll->scrollSpeed = 10;
  scroll->tileSizeZ = 25;
  // Has to be on before the first Update, which would otherwise deactivate the object.
  scroll->isRotateImage = true;
  // Records the start position while game time is still 0.
  loop.Frame(0);
  loop.Frame(3);  // 30 units: one tile and 5 more
  EXPECT_NEAR(rect->geometry.anchoredPosition.y, 5, 0.01);
  // Hides the object within the call, without waiting for a frame.
  scroll->Rotate(false);
  EXPECT_FALSE(object->ActiveSelf());
}

TEST(DictionaryHelpers, SetAndAddSafelyReplaceTheValue) {
  std::map<std::string, int> counts{{"a", 1}};
  Set(counts, std::string("a"), 5);
  Set(counts, std::string("b"), 2);
  // emplace alone would keep the 5 already stored under "a"; the erase before it is what lets 9
  // in.
  AddSafely(counts, std::string("a"), 9);
  EXPECT_EQ(counts, (std::map<std::string, int>{{"a", 9}, {"b", 2}}));
}

}  // namespace
