/*
 * Shows incoming challenges as rows in a panel, each with its own countdown and its play and
 * decline buttons. The pop-up hooks itself into the main menu chat, builds a row from a template
 * for each request and passes the player's choice to ChallengeController. Answered, expired,
 * replaced and closed rows all leave through Remove, which also hides the panel once the last one
 * is gone. Timers and buttons hold Refs and check them, because a row or the pop-up may be gone
 * when they fire.
 */
#include "client/friends/challenge_popup.h"

#include <algorithm>

#include "client/chat/vkr_main_menu_chat.h"
#include "client/friends/challenge_controller.h"
#include "client/lobby/photon_interface.h"
#include "client/lobby/photon_matchmaking.h"
#include "client/service_pages/small_components.h"
#include "client/service_pages/ss_tools.h"
#include "client/services/game_states.h"
#include "client/services/localized_text.h"
#include "client/services/text_format.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/engine/ui/rich_text.h"
#include "platform/log/log.h"

namespace {

// Used only to choose the button's text; the controller asks again when the button is pressed.
bool ClientInRoom() {
  if (ChallengeController::inRoom) return ChallengeController::inRoom();
  return PhotonMatchmaking::InMatchRoom(PhotonInterface::Existing() ? PhotonInterface::Existing()->Get() : nullptr);
}

}  // namespace

void ChallengeInfo::ReceiveChallenge(const ChallengeData& data, bool inRoom) {
  challengeData = data;
  // An amount of exactly "0" shows the localized word for free; another amount is shown with its
  // currency, so "5" becomes "5" plus a space and the currency.
  if (amountText) amountText->SetText(data.content.amount == "0" ? Localize("Ui.Free") : data.content.amount + " " + data.content.currency);
  // The name comes from another player, so it is escaped to keep markup in it from being applied.
  if (PlayerNameText) PlayerNameText->SetText(engine::ui::EscapeRichText(data.player1));
  if (lableText) lableText->SetText(Localize("Ui.ChallengeReceived"));
  if (playText) playText->SetText(Localize(inRoom ? "Ui.PlayLater" : "Ui.Play"));
  receiveChallenge = true;
  engine::Ref<ChallengeInfo> self(this);
  VKR_Timer::In(kWindowSeconds, VKR_Timer::Named("CloseChallenge", [self] {
                  if (ChallengeInfo* row = self.Get()) row->Expire();
                }),
                &window_);
  // Comes after the timer is started, since the seconds are read from window_.
  if (Challtime) Challtime->SetText(FormatText(Localize("Ui.SecondsShort"), {std::to_string(SecondsLeft())}));
}

int ChallengeInfo::SecondsLeft() const {
  const double left = window_.DurationLeft();
  // Rounds up, so the display does not reach 0 while time remains: 4.2 gives 5.199 and shows 5,
  // 0.3 gives 1.299 and shows 1, and an exact 5.0 still shows 5.
  return left <= 0 ? 0 : static_cast<int>(left + 0.999);
}

void ChallengeInfo::Update() {
  if (receiveChallenge && Challtime) Challtime->SetText(FormatText(Localize("Ui.SecondsShort"), {std::to_string(SecondsLeft())}));
}

// Stops the countdown of a row that was answered or closed before its time ran out.
void ChallengeInfo::OnDestroy() { window_.Cancel(); }

// An answered or closed row has receiveChallenge cleared, so a late timer does nothing. The
// challenger is sent nothing from here.
void ChallengeInfo::Expire() {
  if (!receiveChallenge) return;
  dflog::Error("timer is end");
  receiveChallenge = false;
  if (ChallengePopup* popup = ChallengePopup::current.Get()) popup->Remove(*this);
}

// The two state handlers are kept as members because OnDestroy must pass the same ones to
// unregister them.
void ChallengePopup::Awake() {
  current = engine::Ref<ChallengePopup>(this);
  if (panel) panel->SetActive(false);
  engine::Ref<ChallengePopup> self(this);
  VKR_MainMenuChat::challengeView = [self](const ChallengeData& request) {
    if (self) self->ReceiveChallenge(request);
  };
  reset_ = CurrentState([] { ChallengeController::Reset(); });
  close_ = CurrentState([self] { if (self) self->CloseWindows(); });
  for (GAME_STATE s : {GAME_STATE::CANCELMATCH, GAME_STATE::MAIN_MENU}) GameStates::RegisterStates(s, reset_);
  GameStates::RegisterStates(GAME_STATE::MATCHMAKING, close_);
}

void ChallengePopup::OnDestroy() {
  // A newer pop-up may have taken over current already, and then it must be left alone.
  if (current.Get() == this) current = nullptr;
  VKR_MainMenuChat::challengeView = nullptr;
  // Only this pop-up's own handlers go: the hub's others stay.
  for (GAME_STATE s : {GAME_STATE::CANCELMATCH, GAME_STATE::MAIN_MENU}) GameStates::UnregisterStates(s, reset_);
  GameStates::UnregisterStates(GAME_STATE::MATCHMAKING, close_);
}

void ChallengePopup::Show() {
  // Rows destroyed elsewhere leave empty Refs behind; they go first, so that they cannot keep an
  // empty panel open.
  rows_.erase(std::remove_if(rows_.begin(), rows_.end(), [](const auto& r) { return !r; }), rows_.end());
  if (panel) panel->SetActive(!rows_.empty());
}

void ChallengePopup::ReceiveChallenge(const ChallengeData& data) {
  // One row per challenger: a repeat replaces the shown one.
  for (auto& row : rows_)
    if (row && row->challengeData.player1 == data.player1) {
      Remove(*row);
      // Remove has just erased from rows_, which invalidates this loop's iterators, so the loop
      // must end here.
      break;
    }
  dflog::Info("challenge from " + data.player1);
  engine::GameObject* o = container ? engine::ui::InstantiateTemplate(rowTemplate, container.Get(), GetRuntime()) : nullptr;
  ChallengeInfo* row = o ? o->GetComponent<ChallengeInfo>() : nullptr;
  // Without a container, or with a template that gives no ChallengeInfo, the challenge is not
  // shown.
  if (!row) return;
  o->SetName("Challenge_" + data.player1);
  row->ReceiveChallenge(data, ClientInRoom());
  engine::Ref<ChallengePopup> self(this);
  engine::Ref<ChallengeInfo> target(row);
  if (row->playButton)
    row->playButton->onClick.AddListener([self, target] { if (self && target) self->PlayNow(*target); });
  if (row->declineButton)
    row->declineButton->onClick.AddListener([self, target] { if (self && target) self->Reject(*target); });
  // Activated only after the texts and buttons are set up.
  o->SetActive(true);
  // Its seconds blink while it can be answered (the row goes when it is answered or runs out).
  if (auto* blink = o->GetComponent<BlinkColor>()) blink->Blink(true);
  rows_.push_back(target);
  Show();
}

// When the controller says no, the row stays and can be tried again until its time runs out.
void ChallengePopup::PlayNow(ChallengeInfo& row) {
  if (!ChallengeController::PlayNow(row.challengeData)) {
    SSTools::ShowMessage("Widget.Message.YouHaveAcceptedAnotherOpponent", SSTools::Position::top, SSTools::Time::threeSecond);
    return;
  }
  // Removed only after the call, which reads the challenge out of this row.
  Remove(row);
}

void ChallengePopup::Reject(ChallengeInfo& row) {
  ChallengeController::RejectChallenge(row.challengeData.player1);
  Remove(row);
}

// Clears the flag first so the row's timer can no longer expire it, and hides the row at once
// rather than relying on when Destroy takes effect. Callers must not use the row afterwards.
void ChallengePopup::Remove(ChallengeInfo& row) {
  row.receiveChallenge = false;
  std::erase_if(rows_, [&](const auto& r) { return !r || r.Get() == &row; });
  row.Owner().SetActive(false);
  GetRuntime().Destroy(&row.Owner());
  Show();
}

// Runs when matchmaking begins and sends no decline to the challengers.
void ChallengePopup::CloseWindows() {
  for (auto& row : rows_)
    if (row) row->receiveChallenge = false;
  // Remove erases from rows_, so the loop walks over a copy.
  std::vector<engine::Ref<ChallengeInfo>> rows = rows_;
  for (auto& row : rows)
    if (row) Remove(*row);
}

// Must run before a layout naming these types is loaded. The strings are the keys looked up in the
// layout, so renaming one means changing the layouts too; rowTemplate keeps its default when the
// key is absent.
void RegisterChallengePopupTypes() {
  using engine::ui::Json;
  engine::ui::RegisterComponentType("ChallengePopup", [](engine::GameObject& o, const Json& p, engine::ui::LayoutBinder& b) {
    auto* popup = o.AddComponent<ChallengePopup>();
    popup->rowTemplate = engine::ui::Read<std::string>(p, "rowTemplate", popup->rowTemplate);
    b.Bind(p, "panel", popup->panel);
    b.Bind(p, "container", popup->container);
  });
  engine::ui::RegisterComponentType("ChallengeInfo", [](engine::GameObject& o, const Json& p, engine::ui::LayoutBinder& b) {
    auto* row = o.AddComponent<ChallengeInfo>();
    b.Bind(p, "PlayerNameText", row->PlayerNameText);
    b.Bind(p, "amountText", row->amountText);
    b.Bind(p, "lableText", row->lableText);
    b.Bind(p, "Challtime", row->Challtime);
    b.Bind(p, "playText", row->playText);
    b.Bind(p, "playButton", row->playButton);
    b.Bind(p, "declineButton", row->declineButton);
  });
}
