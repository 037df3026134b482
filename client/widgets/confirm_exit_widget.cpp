/*
 * Routes the two buttons of the exit question. Outside code fills the shared Session with
 * callbacks; each is tested before it is called, so one that is not installed counts as no or does
 * nothing.
 */
#include "client/widgets/confirm_exit_widget.h"

#include "client/services/game_states.h"
#include "client/services/localized_text.h"
#include "client/services/ui_manager.h"

// One Session serves all instances; the reference lets installers assign its members.
ConfirmExitWidget::Session& ConfirmExitWidget::session() {
  static Session s;
  return s;
}

void ConfirmExitWidget::OnAwake() {
  if (auto* b = _cancelButton.Get())
    b->onClick.AddListener([] {
      if (UI_Manager* ui = UI_Manager::Instance()) ui->RemoveWidget(Widget_ID::ConfirmExitGame, {});
    });
  if (auto* b = _exitButton.Get()) b->onClick.AddListener([this] { Exit(); });
}

void ConfirmExitWidget::OnToggle(bool on, const StateData&) {
  if (!on || !session().localPlayerTag) return;
  std::string tag = session().localPlayerTag();
  if (tag == "watcher" || tag == "spectator")
    if (auto* t = _infoText.Get()) t->SetText(Localize("Widget.ConfirmExit.SureToQuit"));
}

void ConfirmExitWidget::Exit() {
  const Session& s = session();
  // Spectating while not in a room takes the player's path: the pop-up closes, and a forfeit
  // follows only if a simulation is running.
  bool spectating = s.spectating && s.spectating();
  if (spectating && s.inRoom && s.inRoom()) {
    GameStates::SetCurrent_State_TO(GAME_STATE::SPECTATORLEAVE);
    if (s.leaveRoomForGood) s.leaveRoomForGood();
    return;
  }
  if (UI_Manager* ui = UI_Manager::Instance()) ui->RemoveWidget(Widget_ID::ConfirmExitGame, {});
  if (s.simulationRunning && s.simulationRunning() && s.forfeitFirstLocalPlayer) s.forfeitFirstLocalPlayer();
}
