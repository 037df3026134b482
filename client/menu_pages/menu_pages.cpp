/*
 * Registers the component types of the menu screens with the layout loader, so that a layout can
 * name a type by string and get a live component with its fields connected. A typical registration
 * adds the component to the object being built, hands its reference fields to the LayoutBinder by
 * key, and reads plain values straight from the properties. Screens go through AddPage with a
 * Page_ID, smaller parts through AddComponent. The binder holds on to the place of a field, so a
 * bound field must not move afterwards; that decides the order of work wherever fields sit in a
 * list. RegisterMenuPages runs all of it.
 */
#include "client/match/event_manager.h"
#include "client/menu_pages/menu_pages.h"

#include "client/api/wire_enums.h"
#include "client/menu_pages/forgot_password_page.h"
#include "client/menu_pages/leaderboard_page.h"
#include "client/menu_pages/lumora_leaderboard.h"
#include "client/menu_pages/menu_card_manager.h"
#include "client/menu_pages/news_ticker.h"
#include "client/menu_pages/one_on_one_card.h"
#include "client/menu_pages/one_on_one_menu.h"
#include "client/menu_pages/player_profile_page.h"
#include "client/menu_pages/prize_page.h"
#include "client/menu_pages/prize_view.h"
#include "client/menu_pages/pwf_card.h"
#include "client/menu_pages/pwf_menu.h"
#include "client/menu_pages/registration_page.h"
#include "client/menu_pages/upload_data_page.h"
#include "client/menu_pages/zone_menus.h"
#include "client/service_pages/help_popup.h"
#include "client/service_pages/input_field_validation.h"
#include "client/service_pages/verification_page.h"
#include "client/services/page.h"
#include "client/tournament/tournament_screens.h"
#include "client/wallet/wallet_components.h"
#include "platform/engine/ui/layout_loader.h"

using engine::ui::Json;
using engine::ui::LayoutBinder;
using engine::ui::RegisterComponentType;

namespace {

// The functions registered here capture nothing: the object, its properties and the binder arrive
// as arguments when a layout is built, which can be any time after this call has returned. Keep it
// that way, as a reference to a local of this function would be dead by then.
void RegisterAccountPages() {
  // A plain component without a Page_ID, because it serves a single input field and is not a
  // screen that can be opened. Several may stand in one layout, each with its own field, text and
  // mark.
  RegisterComponentType("InputFieldValidation", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* v = o.AddComponent<InputFieldValidation>();
    b.Bind(p, "inputField", v->inputField);
    b.Bind(p, "textValidator", v->textValidator);
    b.Bind(p, "validObject", v->validObject);
  });
  RegisterComponentType("RegistrationPage", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* page = AddPage<RegistrationPage>(o, Page_ID::RegistrationMenu);
    // A field that holds a list goes through BindList, a single reference through Bind. Turning
    // one reference into several therefore means changing this call and the layout's value along
    // with the declaration.
    b.BindList(p, "__pages", page->__pages);
    b.Bind(p, "__usernameInputField", page->__usernameInputField);
    b.Bind(p, "__usernameErrorImage", page->__usernameErrorImage);
    b.Bind(p, "__usernameErrorText", page->__usernameErrorText);
    b.Bind(p, "__usernameNotificationText", page->__usernameNotificationText);
    b.Bind(p, "__passwordInputField", page->__passwordInputField);
    b.Bind(p, "__confirmPasswordInputField", page->__confirmPasswordInputField);
    b.Bind(p, "__passwordErrorText", page->__passwordErrorText);
    b.Bind(p, "__countryDropdown", page->__countryDropdown);
    b.Bind(p, "__countryErrorImage", page->__countryErrorImage);
    // The string is the layout's key and follows the field's spelling letter for letter. Renaming
    // the field in C++ does not touch the string, so either the key stays as it is or the layouts
    // change with it.
    b.Bind(p, "__countrylErrorText", page->__countrylErrorText);
    b.Bind(p, "__mobileDropdown", page->__mobileDropdown);
    b.Bind(p, "__mobileInputField", page->__mobileInputField);
    b.Bind(p, "__mobileErrorImage", page->__mobileErrorImage);
    b.Bind(p, "__mobileErrorText", page->__mobileErrorText);
    b.Bind(p, "__genderToggle", page->__genderToggle);
    b.Bind(p, "__nextButton", page->__nextButton);
    b.Bind(p, "__backButton", page->__backButton);
    b.Bind(p, "__registerButton", page->__registerButton);
  });
  RegisterComponentType("ForgotPasswordPage", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* page = AddPage<ForgotPasswordPage>(o, Page_ID::ForgotPasswordMenu);
    b.Bind(p, "__backButton", page->__backButton);
    b.Bind(p, "__submitButton", page->__submitButton);
    b.Bind(p, "__userNameInputField", page->__userNameInputField);
    b.Bind(p, "__mobileInputField", page->__mobileInputField);
    b.Bind(p, "__codeInputField", page->__codeInputField);
    b.Bind(p, "__newPasswordInputField", page->__newPasswordInputField);
    b.Bind(p, "__confirmPasswordInputField", page->__confirmPasswordInputField);
    b.Bind(p, "__infoText", page->__infoText);
    b.Bind(p, "__errorImage", page->__errorImage);
    b.Bind(p, "__errorText", page->__errorText);
  });
}

// Turns a layout's match type name into the enum by asking MatchTypeName for each value from 0 up
// to none and taking the first that agrees. This relies on the values being contiguous and on none
// being the last: a value placed after none would not be found. The name of none itself is matched
// inside the loop, so writing it on purpose logs nothing.
MatchType MatchTypeNamed(const std::string& name) {
  for (int i = 0; i <= static_cast<int>(MatchType::none); ++i)
    if (MatchTypeName(static_cast<MatchType>(i)) == name) return static_cast<MatchType>(i);
  // Reached only when no value has this name. The error is logged and none is returned, so a
  // misspelt name costs one entry its type while the rest of the layout is still built.
  engine::ui::LogLayoutError("layout", "unknown match type \"" + name + "\"");
  return MatchType::none;
}

// The bindings common to both card types. It takes the base pointer, so a PWFCard can be passed as
// it is, and a field added here becomes a key for both "OneOnOneCard" and "PWFCard" layouts. What
// belongs to one type alone goes into that type's registration.
void BindCard(OneOnOneCard* c, const Json& p, LayoutBinder& b) {
  b.Bind(p, "leaguenameTxt", c->leaguenameTxt);
  b.Bind(p, "startdate", c->startdate);
  b.Bind(p, "enddate", c->enddate);
  b.Bind(p, "startDatefield", c->startDatefield);
  b.Bind(p, "endDateField", c->endDateField);
  b.Bind(p, "startDatefieldText", c->startDatefieldText);
  b.Bind(p, "endDateFieldText", c->endDateFieldText);
  b.Bind(p, "EntryFeeText", c->EntryFeeText);
  b.Bind(p, "gameCountText", c->gameCountText);
  b.Bind(p, "_goalTargetText", c->_goalTargetText);
  b.Bind(p, "m_TermsAndAgreementsText", c->m_TermsAndAgreementsText);
  b.Bind(p, "m_feePurchase", c->m_feePurchase);
  b.Bind(p, "StatusLeague", c->StatusLeague);
  b.Bind(p, "Closed", c->Closed);
  b.Bind(p, "Upcoming", c->Upcoming);
  b.Bind(p, "ClosedImage", c->ClosedImage);
  b.Bind(p, "prizeParent", c->prizeParent);
  b.Bind(p, "rulesParent", c->rulesParent);
  b.Bind(p, "frontsideInfo", c->frontsideInfo);
  b.Bind(p, "backsideInfo", c->backsideInfo);
  b.Bind(p, "downloadingPanel", c->downloadingPanel);
  b.Bind(p, "_freeBetPanel", c->_freeBetPanel);
  b.Bind(p, "_freeBetCountText", c->_freeBetCountText);
  b.Bind(p, "m_MVPLockedNoTickets", c->m_MVPLockedNoTickets);
  b.Bind(p, "m_confirmationPanel", c->m_confirmationPanel);
  b.Bind(p, "m_noBalancePanel", c->m_noBalancePanel);
  b.Bind(p, "m_TermsAndAgreementsPopup", c->m_TermsAndAgreementsPopup);
  b.Bind(p, "m_MVPTicketFailPopup", c->m_MVPTicketFailPopup);
  // These two lists are bound separately, and an object may be wanted in one, both or neither;
  // nothing here checks one against the other.
  b.BindList(p, "m_ActiveWhenHasTicket", c->m_ActiveWhenHasTicket);
  b.BindList(p, "m_ForceCloseWhenHasTicket", c->m_ForceCloseWhenHasTicket);
  b.Bind(p, "m_MVPJoinNowButton", c->m_MVPJoinNowButton);
  b.Bind(p, "m_TermsAndAgreementsAcceptButton", c->m_TermsAndAgreementsAcceptButton);
  b.Bind(p, "m_TermsAndAgreementsCloseButton", c->m_TermsAndAgreementsCloseButton);
  b.Bind(p, "m_LeaderboardButton", c->m_LeaderboardButton);
  b.Bind(p, "m_infoButton", c->m_infoButton);
  b.Bind(p, "m_closeInfoButton", c->m_closeInfoButton);
  b.Bind(p, "m_purchaseButton", c->m_purchaseButton);
  b.Bind(p, "m_confirmPurchase", c->m_confirmPurchase);
  b.Bind(p, "m_cancelPurchase", c->m_cancelPurchase);
  b.Bind(p, "m_topUpButton", c->m_topUpButton);
  b.Bind(p, "m_closeNoBalance", c->m_closeNoBalance);
  b.Bind(p, "_popups", c->_popups);
  b.Bind(p, "m_prizeButton", c->m_prizeButton);
}

// The part that PWFMenu and OneOnOneMenu share as game menus. It works on a page that AddPage has
// already created with its own Page_ID, so it neither adds components nor knows which of the two
// menus it fills.
void BindGameMenu(GameMenuPage& page, const Json& p, LayoutBinder& b) {
  // The current value is passed as the fallback, so a layout without this key keeps the address
  // the page's class starts with.
  page.cardAddress = engine::ui::Read<std::string>(p, "cardAddress", page.cardAddress);
  // Two differences from the line above: the key is "placeholder" and not the field's name, and
  // the fallback is an empty string, so leaving the key out clears whatever the field held before.
  page.m_CardDownloadingPlaceHolderImage = engine::ui::Read<std::string>(p, "placeholder", "");
  b.Bind(p, "CardContainer", page.CardContainer);
  b.Bind(p, "ArrowIndicator", page.ArrowIndicator);
  b.Bind(p, "_notAvailablePanel", page._notAvailablePanel);
  b.Bind(p, "m_BackButton", page.m_BackButton);
  b.Bind(p, "m_favButton", page.m_favButton);
  b.Bind(p, "m_LeagueProgressionPanel", page.m_LeagueProgressionPanel);
  b.Bind(p, "m_StartPanel", page.m_StartPanel);
  b.Bind(p, "m_IntermissionPanel", page.m_IntermissionPanel);
  b.Bind(p, "m_LeagueResultPanel", page.m_LeagueResultPanel);
  b.Bind(p, "m_PlayButton", page.m_PlayButton);
  b.Bind(p, "m_closeProgressionButton", page.m_closeProgressionButton);
  b.Bind(p, "m_resultHomeButton", page.m_resultHomeButton);
  b.Bind(p, "m_WelcomeText", page.m_WelcomeText);
  b.Bind(p, "m_LeagueRoundsRemainingText", page.m_LeagueRoundsRemainingText);
  b.Bind(p, "m_LeagueRankText", page.m_LeagueRankText);
  b.Bind(p, "m_LeagueGoalsToWinText", page.m_LeagueGoalsToWinText);
  b.Bind(p, "m_LeagueResultText", page.m_LeagueResultText);
  b.Bind(p, "m_AnotherGoText", page.m_AnotherGoText);
  b.Bind(p, "m_AnotherGoButtonText", page.m_AnotherGoButtonText);
}

// Registration only stores functions under names, so the order of the entries is free: PWFCard can
// refer to a webView, or a leaderboard page to its row template, wherever those types stand in
// this function.
void RegisterCardPages() {
  RegisterComponentType("PrizeView", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* v = o.AddComponent<PrizeView>();
    b.Bind(p, "_rankText", v->_rankText);
    b.Bind(p, "_prizeText", v->_prizeText);
  });
  RegisterComponentType("OneOnOneCard", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    BindCard(o.AddComponent<OneOnOneCard>(), p, b);
  });
  // Nothing to bind or read: the properties and the binder are left unnamed, and the component
  // alone is what a PWFCard's webView key can point to.
  RegisterComponentType("WebView", [](engine::GameObject& o, const Json&, LayoutBinder&) { o.AddComponent<WebView>(); });
  RegisterComponentType("PWFCard", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* c = o.AddComponent<PWFCard>();
    // The shared card fields come from the helper, and the lines after it add what only this card
    // has: the two ways to pay, the remaining challenges, the virtual coin and the web view.
    BindCard(c, p, b);
    b.Bind(p, "m_payMainButton", c->m_payMainButton);
    b.Bind(p, "m_payVirtualButton", c->m_payVirtualButton);
    b.Bind(p, "remainingChallengeTxt", c->remainingChallengeTxt);
    b.Bind(p, "_GetVirtualCoin", c->_GetVirtualCoin);
    b.Bind(p, "webView", c->webView);
  });
  RegisterComponentType("PWFMenu", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* menu = AddPage<PWFMenu>(o, Page_ID::PWFMenu);
    // Shared menu fields first, then this menu's own organizer dropdown, event item and row mark.
    // OneOnOneMenu has no extras and consists of the helper call alone.
    BindGameMenu(*menu, p, b);
    b.Bind(p, "organizerDropdown", menu->organizerDropdown);
    b.Bind(p, "_eventItem", menu->_eventItem);
    menu->rowMark = engine::ui::Read<std::string>(p, "rowMark", "");
  });
  RegisterComponentType("UploadDataPage", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* page = AddPage<UploadDataPage>(o, Page_ID::UploadData);
    b.Bind(p, "uploadIdPict", page->uploadIdPict);
    b.Bind(p, "uploadSelfiePict", page->uploadSelfiePict);
    b.Bind(p, "verivButton", page->verivButton);
    b.Bind(p, "SubmitButton", page->SubmitButton);
    b.Bind(p, "_backButton", page->_backButton);
    b.Bind(p, "idInput", page->idInput);
    b.Bind(p, "idDropdown", page->idDropdown);
    b.Bind(p, "idPict", page->idPict);
    b.Bind(p, "selfiePict", page->selfiePict);
    b.BindList(p, "unverifiedObjects", page->unverifiedObjects);
  });
  // A screen separate from UploadDataPage, with its own Page_ID. Both have fields for an id
  // picture and a selfie, but their keys differ and no binding is shared, so a change to one is
  // not carried over to the other.
  RegisterComponentType("VerificationPage", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* page = AddPage<VerificationPage>(o, Page_ID::VerificationPage);
    b.Bind(p, "_backButton", page->_backButton);
    b.Bind(p, "_submitButton", page->_submitButton);
    b.Bind(p, "_uploadIdPictButton", page->_uploadIdPictButton);
    b.Bind(p, "_uploadSelfiePictButton", page->_uploadSelfiePictButton);
    b.Bind(p, "_firstNameInputField", page->_firstNameInputField);
    b.Bind(p, "_middleNameInputField", page->_middleNameInputField);
    b.Bind(p, "_lastNameInputField", page->_lastNameInputField);
    b.Bind(p, "_emailInputField", page->_emailInputField);
    b.Bind(p, "_mobileNumberInputField", page->_mobileNumberInputField);
    b.Bind(p, "_idNumberInputField", page->_idNumberInputField);
    b.Bind(p, "_emailErrorText", page->_emailErrorText);
    b.Bind(p, "_mobileNumberComplete", page->_mobileNumberComplete);
    b.Bind(p, "_mobileNumberErrorText", page->_mobileNumberErrorText);
    b.Bind(p, "_uploadedFileContainer", page->_uploadedFileContainer);
    b.Bind(p, "_birthDateDayDropdown", page->_birthDateDayDropdown);
    b.Bind(p, "_birthDateMonthDropdown", page->_birthDateMonthDropdown);
    b.Bind(p, "_birthDateYearDropdown", page->_birthDateYearDropdown);
    b.Bind(p, "_mobileNumberExtensionDropdown", page->_mobileNumberExtensionDropdown);
    b.Bind(p, "_idTypeDropDown", page->_idTypeDropDown);
    b.Bind(p, "_idPictRawImage", page->_idPictRawImage);
    b.Bind(p, "_selfieRawPictImage", page->_selfieRawPictImage);
    b.Bind(p, "_sendCodeButton", page->_sendCodeButton);
    b.Bind(p, "_confirmCodeButton", page->_confirmCodeButton);
    b.Bind(p, "_codeInputField", page->_codeInputField);
    b.Bind(p, "_codeStatusText", page->_codeStatusText);
  });
  RegisterComponentType("OneOnOneMenu", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    BindGameMenu(*AddPage<OneOnOneMenu>(o, Page_ID::OneOnOneMenu), p, b);
  });
  // One row of a leaderboard list, hence no Page_ID: many rows live on one page. Only the text
  // references are connected here. The values shown in them, such as PlayerName or Rank, do not
  // come from the layout and stay at their defaults until the page fills the row.
  RegisterComponentType("Lumora_LeaderBoardPlayer", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* r = o.AddComponent<Lumora_LeaderBoardPlayer>();
    b.Bind(p, "Name", r->Name);
    b.Bind(p, "rank", r->rank);
    b.Bind(p, "allmatches", r->allmatches);
    b.Bind(p, "matchwin", r->matchwin);
    b.Bind(p, "matchlose", r->matchlose);
    b.Bind(p, "goalfor", r->goalfor);
    b.Bind(p, "goalagainst", r->goalagainst);
    b.Bind(p, "goaldiff", r->goaldiff);
    b.Bind(p, "points", r->points);
    b.Bind(p, "prizeFor", r->prizeFor);
    b.Bind(p, "avgPPMText", r->avgPPMText);
    b.Bind(p, "leagueRoundText", r->leagueRoundText);
    b.Bind(p, "statValue", r->statValue);
  });
  RegisterComponentType("Lumora_LeaderBoard", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* l = AddPage<Lumora_LeaderBoard>(o, Page_ID::Leaderboard);
    // Without the key the page keeps its own 15. AllStatPrefab and _leaderboardCountryItem are not
    // read here at all, so the row and country toggle names "LeaderboardRow" and "CountryToggle"
    // cannot be changed from a layout by this registration.
    l->LeaderboardRefreshRate = engine::ui::Read<float>(p, "LeaderboardRefreshRate", l->LeaderboardRefreshRate);
    b.Bind(p, "_loadingObject", l->_loadingObject);
    b.Bind(p, "_refreshSpinner", l->_refreshSpinner);
    b.Bind(p, "tabPanel", l->tabPanel);
    b.Bind(p, "_countryPanel", l->_countryPanel);
    b.Bind(p, "m_ZeroOrNullDataOb", l->m_ZeroOrNullDataOb);
    b.Bind(p, "m_UserStats", l->m_UserStats);
    b.Bind(p, "LeaderBoardPointParentObject", l->LeaderBoardPointParentObject);
    b.Bind(p, "highlightPrefab", l->highlightPrefab);
    b.BindList(p, "groupFilters", l->groupFilters);
    b.Bind(p, "organizerDropdown", l->organizerDropdown);
    b.Bind(p, "gameDropdown", l->gameDropdown);
    b.Bind(p, "overallBtn", l->overallBtn);
    b.Bind(p, "goalScoredBtn", l->goalScoredBtn);
    b.Bind(p, "goalConcededBtn", l->goalConcededBtn);
    b.Bind(p, "WinstreakBtn", l->WinstreakBtn);
    b.Bind(p, "cleanSheetBtn", l->cleanSheetBtn);
    b.Bind(p, "m_AvgPPMButton", l->m_AvgPPMButton);
    b.Bind(p, "m_UserStatsBtn", l->m_UserStatsBtn);
    b.Bind(p, "_backButton", l->_backButton);
    b.Bind(p, "_statsButton", l->_statsButton);
    // These two refer to components with behaviour of their own, a TabManager and a
    // VKR_PrizePoolUpdater, so the keys must lead to objects that carry them. The single statistic
    // buttons above are bound as well, because the page holds both the buttons and the tabs.
    b.Bind(p, "statTabs", l->statTabs);
    b.Bind(p, "prizePool", l->prizePool);
    b.Bind(p, "mLeaderBoardName", l->mLeaderBoardName);
    b.Bind(p, "defaultLable", l->defaultLable);
  });
  RegisterComponentType("ZoneUIHandler", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* z = o.AddComponent<ZoneUIHandler>();
    b.Bind(p, "userName", z->userName);
    b.Bind(p, "buttonChat", z->buttonChat);
    b.Bind(p, "buttonShop", z->buttonShop);
    b.Bind(p, "buttonHome", z->buttonHome);
    b.Bind(p, "buttonVerify", z->buttonVerify);
    b.Bind(p, "buttonLiveMatch", z->buttonLiveMatch);
    b.Bind(p, "settingButton", z->settingButton);
    b.Bind(p, "prizeButton", z->prizeButton);
  });
  RegisterComponentType("DedicatedMenuCard", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* c = o.AddComponent<DedicatedMenuCard>();
    b.Bind(p, "label", c->label);
    b.Bind(p, "picture", c->picture);
    b.Bind(p, "button", c->button);
    b.Bind(p, "holder", c->holder);
  });
  RegisterComponentType("DedicatedMenuManager", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* m = o.AddComponent<DedicatedMenuManager>();
    // brandCard falls back to the class's own value, while _loadChillzones is off unless the
    // layout turns it on.
    m->brandCard = engine::ui::Read<std::string>(p, "brandCard", m->brandCard);
    m->_loadChillzones = engine::ui::Read<bool>(p, "_loadChillzones", false);
    b.Bind(p, "content", m->content);
    // The properties are const, so indexing cannot create a missing key; presence and kind are
    // tested first. An absent or non-array value adds no brands. The three values go into Brand by
    // position, so their order must follow its members, and a key missing from an entry becomes an
    // empty string: an entry with only a brandName gives a brand with empty id and category.
    if (p.contains("brands") && p["brands"].is_array())
      for (const Json& brand : p["brands"])
        m->brands.push_back(Brand{brand.value("_id", ""), brand.value("brandName", ""), brand.value("category", "")});
  });
  // The leaderboards' help: the card's rules and what each column counts.
  RegisterComponentType("HelpPopup", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* h = o.AddComponent<HelpPopup>();
    b.Bind(p, "m_HelpPopup", h->m_HelpPopup);
    b.BindList(p, "m_ObsToDisableWhenEnabled", h->m_ObsToDisableWhenEnabled);
    b.Bind(p, "m_LeagueOnlyContent", h->m_LeagueOnlyContent);
    b.Bind(p, "m_NormalOnlyContent", h->m_NormalOnlyContent);
    b.Bind(p, "m_HelpScrollBar", h->m_HelpScrollBar);
    b.BindList(p, "m_HelpCloseButtons", h->m_HelpCloseButtons);
    b.Bind(p, "m_GameWinConditionsText", h->m_GameWinConditionsText);
    b.Bind(p, "m_LeagueRulesText", h->m_LeagueRulesText);
    b.Bind(p, "m_BrandSponsorText", h->m_BrandSponsorText);
    b.Bind(p, "PrixeText", h->PrixeText);
    b.Bind(p, "RulesParent", h->RulesParent);
    // The table holds addresses because the binder needs the field itself and not a copy. Only the
    // first entry spells out std::pair, which fixes the element type for the braced ones, so all
    // nine fields must have the same type as pImg. The key is the field's name in each case,
    // including the capital in LImg.
    for (const auto& [key, image] : {std::pair{"pImg", &h->pImg}, {"wImg", &h->wImg}, {"csImg", &h->csImg}, {"ptsImg", &h->ptsImg},
                                     {"LImg", &h->LImg}, {"gaImg", &h->gaImg}, {"gfImg", &h->gfImg}, {"gdImg", &h->gdImg},
                                     {"ppmImg", &h->ppmImg}})
      b.Bind(p, key, *image);
    b.BindList(p, "closers", h->closers);
    // Leaves the whole function when there are no openers, so a binding that should hold for every
    // popup has to stand above this line.
    if (!p.contains("openers") || !p["openers"].is_array()) return;
    // The first pass makes the entries with an empty button and the key text. With three openers,
    // binding inside this loop could leave the first button's recorded place in old storage once
    // the third push_back moves the list. The second pass pairs by index, which holds as long as
    // nothing else is added to the list.
    for (const Json& opener : p["openers"]) h->openers.push_back({{}, engine::ui::Read<std::string>(opener, "key", "")});
    // Bound once the list stops growing: the binder keeps the field's place.
    for (std::size_t i = 0; i < h->openers.size(); ++i) b.Bind(p["openers"][i], "button", h->openers[i].button);
  });
  // Not the standings themselves: those are Lumora_LeaderBoard under Page_ID::Leaderboard, while
  // this page has Page_ID::LeaderboardHeader. The two ids and type names are easily confused when
  // a layout or a page change names one of them.
  RegisterComponentType("LeaderboardPage", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* page = AddPage<LeaderboardPage>(o, Page_ID::LeaderboardHeader);
    b.Bind(p, "__backButton", page->__backButton);
    b.Bind(p, "__infoButton", page->__infoButton);
    b.Bind(p, "__leaderboardHeader", page->__leaderboardHeader);
    // Both header sprites are kept as strings and not as bound references, and each is empty when
    // its key is missing.
    page->__defaultLeaderboardHeaderSprite = engine::ui::Read<std::string>(p, "__defaultLeaderboardHeaderSprite", "");
    page->__alternateLeaderboardHeaderSprite = engine::ui::Read<std::string>(p, "__alternateLeaderboardHeaderSprite", "");
    b.Bind(p, "__defaultLabelGroup", page->__defaultLabelGroup);
    b.Bind(p, "__alternateTextLabel", page->__alternateTextLabel);
    b.Bind(p, "__leaderboardToggle", page->__leaderboardToggle);
    b.Bind(p, "__goalsScoredToggle", page->__goalsScoredToggle);
    b.Bind(p, "__goalsConcededToggle", page->__goalsConcededToggle);
    b.Bind(p, "__winStreakToggle", page->__winStreakToggle);
    b.Bind(p, "__avgPPMToggle", page->__avgPPMToggle);
    b.Bind(p, "__cleanSheetsToggle", page->__cleanSheetsToggle);
    b.Bind(p, "__myLeagueStatsToggle", page->__myLeagueStatsToggle);
  });
  RegisterComponentType("PlayerProfileStatEntry", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* e = o.AddComponent<PlayerProfileStatEntry>();
    b.Bind(p, "_label", e->_label);
    b.Bind(p, "_value", e->_value);
  });
  RegisterComponentType("PlayerProfilePage", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* page = AddPage<PlayerProfilePage>(o, Page_ID::PlayerProfile);
    b.Bind(p, "__backButton", page->__backButton);
    b.Bind(p, "btnVerify", page->btnVerify);
    b.Bind(p, "__playerUsernameText", page->__playerUsernameText);
    b.Bind(p, "__statEntriesParent", page->__statEntriesParent);
    b.Bind(p, "notVerifyLabel", page->notVerifyLabel);
    b.Bind(p, "verifyLabel", page->verifyLabel);
    b.Bind(p, "emailPanel", page->emailPanel);
    b.Bind(p, "btnEmail", page->btnEmail);
    b.Bind(p, "btnSendEmailCode", page->btnSendEmailCode);
    b.Bind(p, "btnActivateEmail", page->btnActivateEmail);
    b.Bind(p, "btnCloseEmail", page->btnCloseEmail);
    b.Bind(p, "emailField", page->emailField);
    b.Bind(p, "emailCodeField", page->emailCodeField);
    b.Bind(p, "emailStatus", page->emailStatus);
    if (auto it = p.find("toggleTypes"); it != p.end() && it->is_array()) {
      // The list gets its final size before anything is bound, since growing it later would move
      // toggles whose places the binder has recorded. For two entries in the layout it makes two
      // slots, and slot i takes its values from entry i.
      page->toggleTypes.resize(it->size());
      for (std::size_t i = 0; i < it->size(); ++i) {
        const Json& t = (*it)[i];
        // A name that matches no type is logged and leaves none in the slot. The toggle is still
        // bound on the next line, so the slots keep matching the layout's entries one to one.
        page->toggleTypes[i].matchType = MatchTypeNamed(engine::ui::Read<std::string>(t, "matchType", ""));
        // Looked up in the entry t and not in p, which is why every entry can use the same short
        // key "toggle".
        b.Bind(t, "toggle", page->toggleTypes[i].toggle);
      }
    }
  });
  RegisterComponentType("EventManager", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    b.BindList(p, "_mainMenuItem", o.AddComponent<EventManager>()->_mainMenuItem);
  });
  RegisterComponentType("EventItem", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* item = o.AddComponent<EventItem>();
    item->gameType = engine::ui::Read<std::string>(p, "gameType", "");
    b.Bind(p, "_numberText", item->_numberText);
    b.Bind(p, "_notifImage", item->_notifImage);
    b.Bind(p, "_notifItem", item->_notifItem);
  });
  RegisterComponentType("EventDropdown", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    b.Bind(p, "_notifImage", o.AddComponent<EventDropdown>()->_notifImage);
  });
  RegisterComponentType("NewsTicker", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    b.Bind(p, "_newsText", o.AddComponent<NewsTicker>()->_newsText);
  });
  RegisterComponentType("MenuCardManager",
                        [](engine::GameObject& o, const Json&, LayoutBinder&) { o.AddComponent<MenuCardManager>(); });
  // Has its own name because the two managers act at different times: this one raises the card
  // event by itself in Start, while the plain one waits for a call to ChangeCard. Choosing the
  // wrong name in a layout changes when themed cards reload, without any error.
  RegisterComponentType("InGameMenuCardManager",
                        [](engine::GameObject& o, const Json&, LayoutBinder&) { o.AddComponent<InGameMenuCardManager>(); });
  RegisterComponentType("PrizePage", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* page = AddPage<PrizePage>(o, Page_ID::PrizeMenu);
    b.Bind(p, "content", page->content);
    b.Bind(p, "_backButton", page->_backButton);
    b.Bind(p, "_prizeText", page->_prizeText);
    b.Bind(p, "_titleText", page->_titleText);
  });
}

}  // namespace

// The single entry point for the menu types, to be called before a layout that uses these names is
// built. The first two calls cover the types in this namespace; the wallet and tournament types
// are registered by their own functions and only joined in here, so a new type of theirs needs no
// change at this place.
void RegisterMenuPages() {
  RegisterAccountPages();
  RegisterCardPages();
  RegisterWalletComponents();
  RegisterTournamentComponents();
}
