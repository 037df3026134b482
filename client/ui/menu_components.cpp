/*
 * Maps the type names used in screen layouts to functions that build the menu's pages, widgets and
 * smaller parts. RegisterMenuComponents is the entry point: on its first call it installs the text
 * localizer and runs the register functions of this file along with those of the animation,
 * tutorial, match menu, presentation and asset modules. Each registered function receives the
 * object under construction, its properties and a binder for references. Ids and game states are
 * written as names in the layouts, and the helpers at the top turn them into enum values by
 * comparing against the name of each value.
 */
#include "client/ui/menu_components.h"

#include <string>

#include "client/animation/animation_layouts.h"
#include "client/assets/asset_components.h"
#include "client/assets/asset_downloader.h"
#include "client/services/game_state.h"
#include "client/match/go_to_state.h"
#include "client/match/presentation/presentation_components.h"
#include "client/services/localized_text.h"
#include "client/tutorial/scene_tutorial.h"
#include "client/services/ui_manager.h"
#include "client/ui/auto_toggle_grouper.h"
#include "client/ui/avatar_position.h"
#include "client/ui/back_state_button.h"
#include "client/ui/confirm_exit_widget.h"
#include "client/ui/confirmation_widget.h"
#include "client/ui/information_widget.h"
#include "client/ui/loading_widget.h"
#include "client/services/page.h"
#include "client/services/widget.h"
#include "client/ui/login_page.h"
#include "client/ui/main_menu_handler.h"
#include "client/ui/main_menu_page.h"
#include "client/ui/match_menu_components.h"
#include "client/ui/no_internet_popup_widget.h"
#include "client/ui/retry_widget.h"
#include "client/ui/scene_handler_splash.h"
#include "client/ui/selector_field.h"
#include "client/ui/settings_widget.h"
#include "client/ui/user_item.h"
#include "client/ui/vs_ai_menu_widget.h"
#include "client/ui/waiting_widget.h"
#include "client/ui/warning_popup_widget.h"
#include "platform/engine/ui/layout_loader.h"

using engine::ui::Json;
using engine::ui::LayoutBinder;
using engine::ui::Read;
using engine::ui::RegisterComponentType;

namespace {

// Finds an id by trying each value from -1 to Last and comparing its name, so no separate table of
// names has to be kept in step. Last must be the highest value of the enum: with Last at 26, an id
// of 27 would never be found by name.
template <class Id, int Last>
Id IdFromName(const Json& props, std::string_view key, Id fallback) {
  std::string name = Read<std::string>(props, key, "");
  // Starts at -1 so that an id with that value can be written by name as well.
  for (int i = -1; i <= Last; ++i)
    if (NameOf(static_cast<Id>(i)) == name) return static_cast<Id>(i);
  // Only a name that was given and matches nothing is reported; a key left out of the layout logs
  // no error.
  if (!name.empty()) engine::ui::LogLayoutError("layout", "unknown " + std::string(key) + " \"" + name + "\"");
  return fallback;
}

Page_ID PageIdOf(const Json& p, std::string_view key = "PageID") {
  // If Page_ID gains a value above 28, raise this bound, or the new page's name is logged as
  // unknown and the page gets None.
  return IdFromName<Page_ID, 28>(p, key, Page_ID::None);
}
// The same rule holds for the bound 26 and Widget_ID.
Widget_ID WidgetIdOf(const Json& p) { return IdFromName<Widget_ID, 26>(p, "WidgetID", Widget_ID::None); }

// Stricter than IdFromName: an empty name has no exemption, so a key left out is reported like a
// misspelt one when no state matches. The result is then MAIN_MENU, which keeps the button usable
// but sends it to the main menu.
GAME_STATE StateOf(const Json& p, std::string_view key) {
  std::string name = Read<std::string>(p, key, "");
  // The bound is a shared count here, so states added within that count are found without a change
  // to this function.
  for (int i = 0; i < kGameStateCount; ++i)
    if (GameStateName(static_cast<GAME_STATE>(i)) == name) return static_cast<GAME_STATE>(i);
  engine::ui::LogLayoutError("layout", "unknown game state \"" + name + "\"");
  return GAME_STATE::MAIN_MENU;
}

// Registers the screen manager and the pages. In the Bind calls the string is the layout's key and
// the second value is the field it fills, and the two are spelled alike; a field renamed in a page
// class can keep its key here so that existing layouts go on working.
void RegisterScreens() {
  RegisterComponentType("UI_Manager", [](engine::GameObject& o, const Json& p, LayoutBinder&) {
    // Read from StartingPage, not the default PageID key; a missing or unknown name leaves None as
    // the starting page.
    o.AddComponent<UI_Manager>()->StartingPage = PageIdOf(p, "StartingPage");
  });
  // The plain Page and Widget types below bind no fields, so a layout can use them for screens
  // that need an id but no class of their own.
  RegisterComponentType("Page", [](engine::GameObject& o, const Json& p, LayoutBinder&) { AddPage<Page>(o, PageIdOf(p)); });
  RegisterComponentType("Widget",
                        [](engine::GameObject& o, const Json& p, LayoutBinder&) { AddWidget<Widget>(o, WidgetIdOf(p)); });
  RegisterComponentType("MainMenuPage", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    // The page is added under its id first, since the bindings below write straight into the
    // fields of the returned object.
    auto* page = AddPage<MainMenuPage>(o, PageIdOf(p));
    b.Bind(p, "_usernameText", page->_usernameText);
    b.Bind(p, "_countryText", page->_countryText);
    b.Bind(p, "_settingsButton", page->_settingsButton);
    b.Bind(p, "_noInternetButton", page->_noInternetButton);
    b.BindList(p, "_onlineOnlyObjects", page->_onlineOnlyObjects);
    b.Bind(p, "_userCurrencyText", page->_userCurrencyText);
    b.Bind(p, "_currencyPanel", page->_currencyPanel);
    b.Bind(p, "_countryFlagImage", page->_countryFlagImage);
    b.Bind(p, "_walletButton", page->_walletButton);
    b.Bind(p, "_verificationButton", page->_verificationButton);
    b.Bind(p, "_tournamentButton", page->_tournamentButton);
    b.Bind(p, "_liveButton", page->_liveButton);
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
  });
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

// Registers the pop-ups and overlays. Each takes its id from the layout's WidgetID, so that name,
// and not the type name, decides which id it is added under. Code that opens a widget asks by id:
// the main menu page, for one, requests SettingsMenu and Information. A layout with a missing or
// misspelt WidgetID therefore adds its widget under None.
void RegisterWidgets() {
  RegisterComponentType("LoadingWidget", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* w = AddWidget<LoadingWidget>(o, WidgetIdOf(p));
    b.Bind(p, "_messageText", w->_messageText);
    b.Bind(p, "_spinner", w->_spinner);
  });
  RegisterComponentType("InformationWidget", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* w = AddWidget<InformationWidget>(o, WidgetIdOf(p));
    b.Bind(p, "_title", w->_title);
    b.Bind(p, "_content", w->_content);
    b.Bind(p, "_okLabel", w->_okLabel);
    b.Bind(p, "_okButton", w->_okButton);
  });
  RegisterComponentType("ConfirmationWidget", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* w = AddWidget<ConfirmationWidget>(o, WidgetIdOf(p));
    b.Bind(p, "_title", w->_title);
    b.Bind(p, "_content", w->_content);
    b.Bind(p, "_yesButton", w->_yesButton);
    b.Bind(p, "_noButton", w->_noButton);
  });
  RegisterComponentType("ConfirmExitWidget", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* w = AddWidget<ConfirmExitWidget>(o, WidgetIdOf(p));
    b.Bind(p, "_infoText", w->_infoText);
    b.Bind(p, "_cancelButton", w->_cancelButton);
    b.Bind(p, "_exitButton", w->_exitButton);
  });
  RegisterComponentType("NoInternetPopUpWidget", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* w = AddWidget<NoInternetPopUpWidget>(o, WidgetIdOf(p));
    b.Bind(p, "_retryButton", w->_retryButton);
    b.Bind(p, "_offlineButton", w->_offlineButton);
  });
  RegisterComponentType("RetryWidget", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    // The widget is created inside the argument, which is evaluated before Bind runs, so the field
    // already exists when it is bound. The next two types with a single field do the same.
    b.Bind(p, "_retryButton", AddWidget<RetryWidget>(o, WidgetIdOf(p))->_retryButton);
  });
  RegisterComponentType("WaitingWidget", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    b.Bind(p, "_messageText", AddWidget<WaitingWidget>(o, WidgetIdOf(p))->_messageText);
  });
  RegisterComponentType("WarningPopupWidget", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    b.Bind(p, "_closeButton", AddWidget<WarningPopupWidget>(o, WidgetIdOf(p))->_closeButton);
  });
  RegisterComponentType("VsAIMenuWidget", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* w = AddWidget<VsAIMenuWidget>(o, WidgetIdOf(p));
    b.Bind(p, "_gameModeSelector", w->_gameModeSelector);
    b.Bind(p, "_stadiumSelector", w->_stadiumSelector);
    b.Bind(p, "_playButton", w->_playButton);
    b.Bind(p, "_backButton", w->_backButton);
    b.Bind(p, "_formationButton", w->_formationButton);
  });
  RegisterComponentType("SettingsWidget", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    // The main menu's settings button opens Widget_ID::SettingsMenu, so the layout has to give
    // this widget that id for the button to reach it.
    auto* w = AddWidget<SettingsWidget>(o, WidgetIdOf(p));
    b.Bind(p, "__backButton", w->__backButton);
    b.Bind(p, "__logoutButton", w->__logoutButton);
    b.Bind(p, "__masterVolumeSlider", w->__masterVolumeSlider);
    b.Bind(p, "__musicVolumeSlider", w->__musicVolumeSlider);
    b.Bind(p, "__sfxVolumeSlider", w->__sfxVolumeSlider);
    b.Bind(p, "buttonLanguageLeft", w->buttonLanguageLeft);
    b.Bind(p, "buttonLanguageRight", w->buttonLanguageRight);
  });
}

// Registers the components that sit on objects inside a screen. Most of them read nothing from the
// layout, so properties written for those types have no effect.
void RegisterParts() {
  RegisterComponentType("SceneHandler_Splash", [](engine::GameObject& o, const Json&, LayoutBinder&) {
    o.AddComponent<SceneHandler_Splash>();
  });
  RegisterComponentType("MainMenuHandler", [](engine::GameObject& o, const Json&, LayoutBinder&) {
    o.AddComponent<MainMenuHandler>();
  });
  RegisterComponentType("BackStateButton", [](engine::GameObject& o, const Json&, LayoutBinder&) {
    // Its Awake looks for a Button on the same object, so one has to be there by then; without it
    // no click is hooked up.
    o.AddComponent<BackStateButton>();
  });
  RegisterComponentType("GoToState", [](engine::GameObject& o, const Json& p, LayoutBinder&) {
    // An unknown state name does not stop the layout from building: the component is still added,
    // with MAIN_MENU as its target.
    o.AddComponent<GoToState>()->_targetState = StateOf(p, "_targetState");
  });
  RegisterComponentType("SelectorField", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* s = o.AddComponent<SelectorField>();
    b.Bind(p, "__previousButton", s->__previousButton);
    b.Bind(p, "__nextButton", s->__nextButton);
    b.Bind(p, "__currentSelectionText", s->__currentSelectionText);
    // Without properties the selector gets no options, a current index of -1, which is no valid
    // position in a list, and no wrapping.
    s->Configure(Read<std::vector<std::string>>(p, "__options", {}), Read<int>(p, "__current", -1),
                 Read<bool>(p, "__wrap", false));
  });
  RegisterComponentType("AutoToggleGrouper", [](engine::GameObject& o, const Json&, LayoutBinder&) {
    o.AddComponent<AutoToggleGrouper>();
  });
  RegisterComponentType("AssetDownloader", [](engine::GameObject& o, const Json&, LayoutBinder&) {
    o.AddComponent<AssetDownloader>();
  });
  RegisterComponentType("AvatarPosition", [](engine::GameObject& o, const Json&, LayoutBinder&) {
    o.AddComponent<AvatarPosition>();
  });
}

}  // namespace

// Has to run before a menu layout is loaded, since the loader knows these types only by the names
// registered here.
void RegisterMenuComponents() {
  static bool registered = false;
  if (registered) return;
  // Set before the work starts, so a call that came back here from one of the functions below
  // would return at once instead of recursing.
  registered = true;
  // Gives the layout loader its way to look up texts by key, so that the platform code needs no
  // knowledge of the client's own localization.
  engine::ui::SetLocalizer([](std::string_view key) { return ::Localize(key); });
  RegisterScreens();
  RegisterAnimationComponents();
  RegisterWidgets();
  // RegisterTutorialMatchComponents makes this call too, so a program that uses both entry points
  // runs it twice, and it has to tolerate that.
  RegisterTutorialComponents();
  RegisterParts();
  RegisterMatchMenuComponents();
  RegisterPresentationComponents();
  RegisterAssetComponents();
}
