/*
 * Takes the player out of a match that could not be rejoined: the listener's event switches the
 * game state, brings up the page with the reason and has the result controller ask for the match's
 * outcome. The retry button is separate; it locks itself when pressed and a routine counts the
 * seconds until it opens again.
 */
#include "client/lobby_pages/failed_to_rejoin_page.h"

#include "client/lobby_pages/network_status_listener.h"
#include "client/match/game_manager.h"
#include "client/match_play/game_result_controller.h"
#include "client/services/game_states.h"
#include "client/services/ui_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/engine/runtime.h"

void FailedToRejoinPage::OnAwake() {
  if (auto* home = _homeButton.Get())
    home->onClick.AddListener([] {
      if (GameManager* manager = GameManager::Existing()) manager->ClearLastMatch();
      GameManager::LoadScene("MainMenu", true);
    });
}

void FailedToRejoinPage::OnStart() {
  listener_ = NetworkStatusListener::Ensure()->OnFailedToRejoinRoom.AddListener(
      [this](const std::string& reason) { OnFailedToRejoin(reason); });
}

void FailedToRejoinPage::OnDestroy() {
  // The handler captures this page, so it must be removed before the page goes. The listener
  // itself may already be gone, hence the test.
  if (auto* listener = NetworkStatusListener::Instance()) listener->OnFailedToRejoinRoom.RemoveListener(listener_);
}

void FailedToRejoinPage::OnFailedToRejoin(const std::string& reason) {
  // An empty reason changes neither the game state nor the page.
  if (reason.empty()) return;
  GameStates::SetCurrent_State_TO(GAME_STATE::MATCHISSUE);
  if (UI_Manager* ui = UI_Manager::Instance()) {
    ui->GoToPage(Page_ID::FailedToRejoin, {});
    ui->RemoveWidget(Widget_ID::SlowNetworkWidget, {});
  }
  SetReason(reason);
  // The match may have gone on and ended without this phone: the server's result is shown
  // once it has settled the match from the room's inputs.
  for (GameResultController* result : GetRuntime().FindObjectsOfType<GameResultController>()) {
    // Set before the request so that it starts with the full allowance: 40 tries 3 seconds apart
    // cover about two minutes.
    result->_settleTries = kSettleTries;
    result->GetLastPlayedMatchDetails();
    break;
  }
}

void FailedToRejoinPage::SetReason(const std::string& reason) {
  if (auto* t = _reasonText.Get()) t->SetText(reason);
}

std::string ButtonRetryDisconnect::RetryText(int seconds) {
  return "Retry in " + std::to_string(seconds) + " seconds";
}

void ButtonRetryDisconnect::Start() {
  // A button bound beforehand is kept; otherwise the one on the same object is used.
  if (!btn) btn = GetComponent<engine::ui::Button>();
  if (auto* t = popUpTxt.Get()) t->Owner().SetActive(false);
  if (auto* b = btn.Get()) {
    b->onClick.AddListener([this] { Pressed(); });
    b->SetInteractable(true);
  }
}

// Hiding the button in mid-count ends the count and restores the resting look, since the stopped
// routine would never unlock it.
void ButtonRetryDisconnect::OnDisable() {
  if (auto* b = btn.Get()) b->SetInteractable(true);
  if (auto* t = popUpTxt.Get()) t->Owner().SetActive(false);
  if (routine_) StopRoutine(routine_);
  routine_ = 0;
}

void ButtonRetryDisconnect::Pressed() {
  // Locked before the routine starts, so that another press cannot begin a second count beside the
  // first.
  if (auto* b = btn.Get()) b->SetInteractable(false);
  if (auto* t = popUpTxt.Get()) {
    t->Owner().SetActive(true);
    t->SetText(RetryText(WaitTime));
  }
  routine_ = StartRoutine(CoolDown());
}

engine::Routine ButtonRetryDisconnect::CoolDown() {
  // With WaitTime 10, Pressed shows 10 and this loop shows 9 down to 0, one each second. At zero
  // or below the loop is skipped and only the short pause remains.
  for (int left = WaitTime; left > 0;) {
    co_await engine::WaitForSeconds(1);
    --left;
    if (auto* t = popUpTxt.Get()) t->SetText(RetryText(left));
  }
  co_await engine::WaitForSeconds(0.1);
  if (auto* b = btn.Get()) b->SetInteractable(true);
  if (auto* t = popUpTxt.Get()) t->Owner().SetActive(false);
  // The routine is over, so OnDisable must find no id to stop.
  routine_ = 0;
}
