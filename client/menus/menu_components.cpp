/*
 * Connects the type names used in screen layouts to the components they create. Each registration
 * stores a function that adds its component to the object being built and then fills it from the
 * entry's JSON: Read and ReadColor give plain values straight away, while Bind and BindList hand
 * the binder a field to be filled with a reference. RegisterMenuComponents is the way in; it runs
 * the groups of this file and those of the other modules, once per process. It has to run before a
 * layout that uses these names is loaded.
 */
#include "client/menus/menu_components.h"

#include <string>

#include "client/animation/animation_layouts.h"
#include "client/assets/asset_components.h"
#include "client/assets/asset_downloader.h"
#include "client/match/go_to_state.h"
#include "client/match_presentation/presentation_components.h"
#include "client/menus/back_state_button.h"
#include "client/menus/login_page.h"
#include "client/menus/main_menu_handler.h"
#include "client/menus/main_menu_page.h"
#include "client/menus/match_menu_components.h"
#include "client/menus/scene_handler_splash.h"
#include "client/menus/settings_widget.h"
#include "client/menus/vs_ai_menu_widget.h"
#include "client/phone_services/notification_widget.h"
#include "client/phone_services/push_notice.h"
#include "client/phone_services/text_content_item.h"
#include "client/phone_services/text_content_viewer.h"
#include "client/service_pages/small_components.h"
#include "client/service_pages/swipe_menu_card.h"
#include "client/services/game_state.h"
#include "client/services/localized_text.h"
#include "client/tutorial/scene_tutorial.h"
#include "client/services/page.h"
#include "client/services/ui_manager.h"
#include "client/services/widget.h"
#include "client/tutorial/tutorial_widget.h"
#include "client/widgets/widget_components.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/engine/ui/text.h"

using engine::ui::Json;
using engine::ui::LayoutBinder;
using engine::ui::Read;
using engine::ui::RegisterComponentType;

namespace {

// Finds the state by comparing the text with the name of each value from 0 to kGameStateCount - 1,
// so the enum must stay without gaps and the count must match it. The comparison is exact, case
// included. A missing key reads as "", and a name that fits no state is logged as a layout error
// and becomes MAIN_MENU, so a misspelling does not stop the screen from loading.
GAME_STATE StateOf(const Json& p, std::string_view key) {
  std::string name = Read<std::string>(p, key, "");
  for (int i = 0; i < kGameStateCount; ++i)
    if (GameStateName(static_cast<GAME_STATE>(i)) == name) return static_cast<GAME_STATE>(i);
  engine::ui::LogLayoutError("layout", "unknown game state \"" + name + "\"");
  return GAME_STATE::MAIN_MENU;
}

// Pages are added with AddPage and the id read from the layout, since the UI manager opens and
// finds them by Page_ID. The JSON keys equal the member names, leading underscores included;
// changing a key here means changing it in the layouts that use it too.
void RegisterScreens() {
  RegisterComponentType("MainMenuPage", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* page = AddPage<MainMenuPage>(o, PageIdOf(p));
    b.Bind(p, "_usernameText", page->_usernameText);
    b.Bind(p, "_countryText", page->_countryText);
    b.Bind(p, "_settingsButton", page->_settingsButton);
    b.Bind(p, "_chatButton", page->_chatButton);
    b.Bind(p, "_noInternetButton", page->_noInternetButton);
    // A list of objects goes into a vector, so this one takes BindList where the single references
    // take Bind.
    b.BindList(p, "_onlineOnlyObjects", page->_onlineOnlyObjects);
    b.Bind(p, "_userCurrencyText", page->_userCurrencyText);
    b.Bind(p, "_currencyPanel", page->_currencyPanel);
    b.Bind(p, "_countryFlagImage", page->_countryFlagImage);
    b.Bind(p, "_walletButton", page->_walletButton);
    b.Bind(p, "_verificationButton", page->_verificationButton);
    b.Bind(p, "_tournamentButton", page->_tournamentButton);
    b.Bind(p, "_liveButton", page->_liveButton);
    b.Bind(p, "_streamMenuButton", page->_streamMenuButton);
    b.Bind(p, "_playerLobbyButton", page->_playerLobbyButton);
    b.Bind(p, "_oneOnOneButton", page->_oneOnOneButton);
    b.Bind(p, "_virtualLeagueButton", page->_virtualLeagueButton);
    b.Bind(p, "_playWithFriendsButton", page->_playWithFriendsButton);
    b.Bind(p, "_pwfLeagueButton", page->_pwfLeagueButton);
    b.Bind(p, "_localVsButton", page->_localVsButton);
    b.Bind(p, "_playWithAIButton", page->_playWithAIButton);
    b.Bind(p, "_leaderboardButton", page->_leaderboardButton);
    b.Bind(p, "_infoButton", page->_infoButton);
    b.Bind(p, "_profileButton", page->_profileButton);
    b.Bind(p, "quickChallengeButton", page->quickChallengeButton);
    b.Bind(p, "_waButton", page->_waButton);
    b.Bind(p, "_waLocalButton", page->_waLocalButton);
  });
  // The keys mix one and two leading underscores, as in "_userName" and "__registerButton", and
  // must be copied exactly, because the text is what links the layout to the field.
  RegisterComponentType("LoginPage", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* page = AddPage<LoginPage>(o, PageIdOf(p));
    b.Bind(p, "_userName", page->_userName);
    b.Bind(p, "_password", page->_password);
    b.Bind(p, "_loginButton", page->_loginButton);
    b.Bind(p, "_reasonText", page->_reasonText);
    b.Bind(p, "__forgotUsernameButton", page->__forgotUsernameButton);
    b.Bind(p, "__forgotPasswordButton", page->__forgotPasswordButton);
    b.Bind(p, "__registerButton", page->__registerButton);
    b.Bind(p, "_settingButton", page->_settingButton);
  });
}

// Widgets take their Widget_ID from the layout through WidgetIdOf; that id is what AddWidget and
// RemoveWidget on the UI manager name later.
void RegisterWidgets() {
  RegisterComponentType("VsAIMenuWidget", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* w = AddWidget<VsAIMenuWidget>(o, WidgetIdOf(p));
    b.Bind(p, "_gameModeSelector", w->_gameModeSelector);
    b.Bind(p, "_stadiumSelector", w->_stadiumSelector);
    b.Bind(p, "_playButton", w->_playButton);
    b.Bind(p, "_backButton", w->_backButton);
    b.Bind(p, "_formationButton", w->_formationButton);
  });
  RegisterComponentType("SettingsWidget", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* w = AddWidget<SettingsWidget>(o, WidgetIdOf(p));
    b.Bind(p, "__backButton", w->__backButton);
    b.Bind(p, "__logoutButton", w->__logoutButton);
    b.Bind(p, "__masterVolumeSlider", w->__masterVolumeSlider);
    b.Bind(p, "__musicVolumeSlider", w->__musicVolumeSlider);
    b.Bind(p, "__sfxVolumeSlider", w->__sfxVolumeSlider);
    b.Bind(p, "buttonLanguageLeft", w->buttonLanguageLeft);
    b.Bind(p, "buttonLanguageRight", w->buttonLanguageRight);
    b.Bind(p, "languageChanger", w->languageChanger);
  });
  // The current language's native name is the object's own text.
  RegisterComponentType("LanguageChanger", [](engine::GameObject& o, const Json&, LayoutBinder&) {
    // GetComponent looks at the object immediately, unlike a binding, so the Text must already
    // have been added to it when this entry is built.
    o.AddComponent<LanguageChanger>()->textLanguageNativeName = o.GetComponent<engine::ui::Text>();
  });
}

void RegisterParts() {
  RegisterComponentType("SceneHandler_Splash", [](engine::GameObject& o, const Json&, LayoutBinder&) {
    o.AddComponent<SceneHandler_Splash>();
  });
  RegisterComponentType("MainMenuHandler", [](engine::GameObject& o, const Json&, LayoutBinder&) {
    o.AddComponent<MainMenuHandler>();
  });
  RegisterComponentType("BackStateButton", [](engine::GameObject& o, const Json&, LayoutBinder&) {
    o.AddComponent<BackStateButton>();
  });
  RegisterComponentType("GoToState", [](engine::GameObject& o, const Json& p, LayoutBinder&) {
    // A misspelled target leaves a working component that leads to the main menu, with the layout
    // error in the log as the only sign.
    o.AddComponent<GoToState>()->_targetState = StateOf(p, "_targetState");
  });
  // Raises its event each time the client enters its state (a help pop-up closes on it).
  RegisterComponentType("OnGameStateEvent", [](engine::GameObject& o, const Json& p, LayoutBinder&) {
    // StateOf's fallback matters here too: with an unknown name the event would answer to
    // MAIN_MENU instead.
    o.AddComponent<OnGameStateEvent>()->_state = StateOf(p, "_state");
  });
  // Blinks a graphic's colour once its owner starts it (a received challenge's seconds).
  RegisterComponentType("BlinkColor", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* blink = o.AddComponent<BlinkColor>();
    b.Bind(p, "target", blink->target);
    // The colour already in the component serves as the fallback, and without the key it is left
    // alone, so the defaults are kept in the class only.
    if (p.contains("colorIni")) blink->colorIni = engine::ui::ReadColor(p["colorIni"], blink->colorIni);
    if (p.contains("colorFin")) blink->colorFin = engine::ui::ReadColor(p["colorFin"], blink->colorFin);
    blink->duration = Read<float>(p, "duration", blink->duration);
  });
  // Snaps a swiped row of cards to the card nearest where the finger let go.
  RegisterComponentType("Swipe_MenuCard", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    b.Bind(p, "scrollBar", o.AddComponent<Swipe_MenuCard>()->scrollBar);
  });
  // Slides its element rightwards across, from its least to its most place, again and again.
  RegisterComponentType("MovingUIObject", [](engine::GameObject& o, const Json& p, LayoutBinder&) {
    auto* m = o.AddComponent<MovingUIObject>();
    // Each Read falls back on the member's present value. A layout that gives only "speed" thus
    // changes the speed and keeps the class's own limits and run flag.
    m->run = Read<bool>(p, "run", m->run);
    m->speed = Read<float>(p, "speed", m->speed);
    m->MinHorizontalPosition = Read<float>(p, "MinHorizontalPosition", m->MinHorizontalPosition);
    m->MaxHorizontalPosition = Read<float>(p, "MaxHorizontalPosition", m->MaxHorizontalPosition);
  });
  RegisterComponentType("AssetDownloader", [](engine::GameObject& o, const Json&, LayoutBinder&) {
    o.AddComponent<AssetDownloader>();
  });
}

}  // namespace

// Later calls return at the flag. It is set before the first registration, so a call made from
// within one of the groups below would return as well instead of starting over.
void RegisterMenuComponents() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  // A content page built from a localised tagged text: "holders" name, per tag, the
  // template a block of that tag is copied from; the copies go under "_container".
  RegisterComponentType("LocalizationContentViewer", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* v = o.AddComponent<LocalizationContentViewer>();
    v->localizationKey = Read<std::string>(p, "localizationKey", "");
    b.Bind(p, "_container", v->_container);
    // A viewer without a "holders" array is allowed: it keeps its key and container and has an
    // empty list.
    if (!p.contains("holders") || !p["holders"].is_array()) return;
    // One entry is pushed for each JSON element, none skipped, so index i means the same holder in
    // both lists. With three elements, the loop below binds holders[0] to holders[2] from
    // p["holders"][0] to [2]. Skipping an element here would shift the later ones onto the wrong
    // template.
    for (const Json& h : p["holders"]) v->holders.push_back({Read<std::string>(h, "group", ""), {}});
    // Bound once the list stops growing: the binder keeps the field's place.
    for (std::size_t i = 0; i < v->holders.size(); ++i) b.Bind(p["holders"][i], "holder", v->holders[i].holder);
  });
  RegisterComponentType("ScreenTextItem", [](engine::GameObject& o, const Json&, LayoutBinder&) {
    o.AddComponent<ScreenTextItem>();
  });
  // The chat notification pop-up and its push notice (a push that arrives with the game open).
  RegisterComponentType("NotificationWidget", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* w = AddWidget<NotificationWidget>(o, WidgetIdOf(p));
    b.BindList(p, "chatComponents", w->chatComponents);
    b.Bind(p, "_mainChatPanel", w->_mainChatPanel);
  });
  RegisterComponentType("PushNotice", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    // Added as a plain component, not through AddWidget, so its layout entry needs no widget id.
    auto* n = o.AddComponent<PushNotice>();
    b.Bind(p, "_title", n->_title);
    b.Bind(p, "_body", n->_body);
    b.Bind(p, "_okButton", n->_okButton);
  });
  RegisterWidgetComponents();
  RegisterScreens();
  RegisterAnimationComponents();
  RegisterWidgets();
  RegisterTutorialComponents();
  RegisterParts();
  // Also registers the formation components, which is why they have no call of their own here.
  RegisterMatchMenuComponents();
  RegisterPresentationComponents();
  RegisterAssetComponents();
}
