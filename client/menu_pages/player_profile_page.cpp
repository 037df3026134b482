/*
 * Wires the buttons and toggles once in OnAwake, then fills the page each time OnToggle shows it.
 * PopulateStats asks the server for one statistics record, RowsOf and RowOf turn its fields into
 * rows, and ShowRows replaces the list with them. Answers arrive later, so the callbacks that
 * touch the page hold an engine::Ref to it and test it first. request_ numbers the statistics
 * requests. The e-mail panel works apart from this, and its requests report into emailStatus.
 */
#include "client/menu_pages/player_profile_page.h"

#include <cctype>

#include "client/api/api_manager.h"
#include "client/api/player_data.h"
#include "client/menu_pages/page_parts.h"
#include "client/services/game_states.h"
#include "client/services/localized_text.h"
#include "client/services/player_settings.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/log/log.h"

using namespace page_parts;

namespace {

// The account's e-mail state (GET), and the code that proves an address (POST, its body
// never logged). Both answer {"status","message"}, the message shown as it is.
constexpr Endpoint kEmailState{API::ActivateAccount, http::Method::Get, Shape::Manager, Answering::Plain};
constexpr Endpoint kEmailCode{API::ActivateAccount, http::Method::Post, Shape::Manager, Answering::Plain, true, false};

}  // namespace

void PlayerProfileStatEntry::Populate(const std::string& name, const std::string& value) {
  if (_label) _label->SetText(name);
  if (_value) _value->SetText(value);
}

// The field winPercent with the value 40 gives the key "Page.PlayerProfile.WinPercent", the label
// "Win Percent" and the value "40". The key depends on the field name, so renaming a field in
// Visit also changes the text looked up for it.
PlayerProfilePage::Row PlayerProfilePage::RowOf(const std::string& field, int value) {
  std::string name = field;
  // toupper is undefined for negative values, hence the cast to unsigned char.
  if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  std::string label;
  for (char c : name) {
    // The test for an empty label keeps the capital made above from starting the label with a
    // space.
    if (std::isupper(static_cast<unsigned char>(c)) && !label.empty()) label += ' ';
    label += c;
  }
  return {"Page.PlayerProfile." + name, label, std::to_string(value)};
}

void PlayerProfilePage::OnAwake() {
  engine::Ref<PlayerProfilePage> self(this);
  Bind(__backButton, [self] { if (self) self->HandleBackButton(); });
  if (btnVerify) btnVerify->onClick.RemoveAllListeners();
  Bind(btnVerify, [self] { if (self) self->ShowVerificationMenu(); });
  Bind(btnEmail, [self] { if (self) self->ShowEmailPanel(true); });
  Bind(btnCloseEmail, [self] { if (self) self->ShowEmailPanel(false); });
  Bind(btnSendEmailCode, [self] { if (self) self->SendEmailCode(); });
  Bind(btnActivateEmail, [self] { if (self) self->ActivateEmail(); });
  bool anyOn = false;
  for (const ToggleType& t : toggleTypes) anyOn = anyOn || (t.toggle && t.toggle->IsOn());
  // OnToggle picks the match type from the toggles that are on, so one has to be. It is set
  // without notice because the statistics are requested when the page is shown, not here.
  if (!anyOn && !toggleTypes.empty() && toggleTypes.front().toggle) toggleTypes.front().toggle->SetIsOnWithoutNotify(true);
  // The toggles switch the statistics for every player, verified or not.
  for (const ToggleType& t : toggleTypes) {
    if (!t.toggle) continue;
    const MatchType type = t.matchType;
    t.toggle->onValueChanged.AddListener([self, type](bool on) {
      // Only the toggle going on loads statistics; the one going off would otherwise ask for the
      // type being left.
      if (self && on) self->PopulateStats(type);
    });
  }
}

// The e-mail panel is closed both on showing and on hiding, so the page opens without it.
// Statistics are requested only when a state value came with the call.
void PlayerProfilePage::OnToggle(bool on, const StateData& state) {
  Show(emailPanel, false);
  if (!on) return;
  SetText(__playerUsernameText, PlayerSettings::LocalPlayerID());
  if (state.has_value())
    for (const ToggleType& t : toggleTypes)
      if (t.toggle && t.toggle->IsOn()) PopulateStats(t.matchType);
  const PlayerData* player = MainUser::GetPlayerData();
  // Without player data the account counts as not verified, and the verify button stays usable.
  const bool verified = player && player->verificationId.IsVeriffied();
  Show(notVerifyLabel, !verified);
  Show(verifyLabel, verified);
  if (btnVerify) btnVerify->SetInteractable(!verified);
}

// The match type chooses both the name sent and the record the answer is read into. Tournament and
// pwf have their own record, and every other type is read as LeagueStat.
void PlayerProfilePage::PopulateStats(MatchType matchType) {
  dflog::Info("profile statistics of " + std::string(MatchTypeName(matchType)));
  APIManager* api = APIManager::Instance();
  if (!api) return;
  // The callback keeps its own copy of this number. If toggles start requests 5 and 6 and the
  // answer to 5 comes last, 5 no longer equals request_ and its rows are dropped.
  const int request = ++request_;
  engine::Ref<PlayerProfilePage> self(this);
  // A failure leaves the rows already on the page, since only ShowRows clears them.
  auto failed = [](const std::string& message) {
    HideLoading();
    dflog::Info("Stats GetLastPlayedMatchDetails is failed, not data found " + message);
  };
  // The record is taken by value because RowsOf needs one it may modify: Visit is not const. The
  // loading screen is closed even for an outdated answer.
  auto show = [self, request](auto stat) {
    HideLoading();
    // Only the answer of the last toggle counts.
    if (self && request == self->request_) self->ShowRows(RowsOf(stat));
  };
  const std::string name(MatchTypeName(matchType));
  if (matchType == MatchType::tournament)
    api->GetPlayerProfile<TournamenStat>(name, show, failed);
  else if (matchType == MatchType::pwf)
    api->GetPlayerProfile<BaseStat>(name, show, failed);
  else
    api->GetPlayerProfile<LeagueStat>(name, show, failed);
}

void PlayerProfilePage::ShowRows(const std::vector<Row>& rows) {
  if (!__statEntriesParent) return;
  for (engine::GameObject* c : __statEntriesParent->Children()) {
    // Switched off before being destroyed, so an old row is not seen beside the new ones even if
    // the runtime removes it later.
    c->SetActive(false);
    GetRuntime().Destroy(c);
  }
  for (const Row& row : rows) {
    dflog::Info(row.key);
    engine::GameObject* o = engine::ui::InstantiateTemplate(statEntryTemplate, __statEntriesParent.Get(), GetRuntime());
    auto* entry = o ? o->GetComponent<PlayerProfileStatEntry>() : nullptr;
    // A row whose template or entry component is missing is skipped, and the others are still
    // made.
    if (!entry) continue;
    entry->Populate(row.label, row.value);
    // A key without a text in the language data keeps the label made from the field.
    const std::string localized = Localize(row.key);
    if (entry->_label && localized != row.key) entry->_label->SetText(localized);
  }
}

void PlayerProfilePage::HandleBackButton() { GameStates::SetCurrent_State_TO(GAME_STATE::MAIN_MENU); }

void PlayerProfilePage::ShowVerificationMenu() { GoToPage(Page_ID::VerificationPage); }

void PlayerProfilePage::ShowEmailPanel(bool on) {
  Show(emailPanel, on);
  if (!on) return;
  // Cleared before the request, so a message from an earlier opening is not taken for the current
  // state.
  SetText(emailStatus, "");
  APIManager* api = APIManager::Instance();
  if (!api) return;
  engine::Ref<PlayerProfilePage> self(this);
  // What the server holds: the verified address, or that there is none yet.
  api->Send<APIHandler::Response>(
      kEmailState, api->Build(kEmailState, ""),
      [self](const APIHandler::Response& r) { if (self) SetText(self->emailStatus, r.message); },
      [self](const std::string& reason) { if (self) SetText(self->emailStatus, reason); });
}

// The address goes out as typed, with no check here. The tests for the API and the field come
// before the button is disabled, because only an answer enables it again.
void PlayerProfilePage::SendEmailCode() {
  APIManager* api = APIManager::Instance();
  if (!api || !emailField) return;
  engine::Ref<PlayerProfilePage> self(this);
  if (btnSendEmailCode) btnSendEmailCode->SetInteractable(false);
  // Shared by success and failure, so the button comes back either way. The success callback
  // unwraps the message, while the failure reason is already a string.
  auto done = [self](const std::string& message) {
    if (!self) return;
    if (self->btnSendEmailCode) self->btnSendEmailCode->SetInteractable(true);
    SetText(self->emailStatus, message);
  };
  api->GetVerificationEmailRequest(
      emailField->GetText(), [done](const APIHandler::Response& r) { done(r.message); }, done);
}

// An empty code is answered on the page and costs no request. When the request itself fails, the
// typed code is kept, so it can be sent again without retyping.
void PlayerProfilePage::ActivateEmail() {
  APIManager* api = APIManager::Instance();
  if (!api || !emailCodeField) return;
  const std::string code = emailCodeField->GetText();
  if (code.empty()) return SetText(emailStatus, Localize("Page.Profile.TypeEmailCode"));
  engine::Ref<PlayerProfilePage> self(this);
  api->Send<APIHandler::Response>(
      kEmailCode, api->Build(kEmailCode, "", APIManager::Body::Form({{"code", code}})),
      [self](const APIHandler::Response& r) {
        if (!self) return;
        SetText(self->emailStatus, r.message);
        // Spent or refused, the code typed is of no more use: the next one is typed afresh.
        if (self->emailCodeField) self->emailCodeField->SetTextWithoutNotify("");
      },
      [self](const std::string& reason) { if (self) SetText(self->emailStatus, reason); });
}
