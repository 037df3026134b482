/*
 * Shows one question and runs the action of the pressed button. OnToggle stores the data the
 * pop-up is opened with; Answer takes it out, runs the matching action, then closes the pop-up.
 */
#include "client/widgets/confirmation_widget.h"

#include "client/services/ui_manager.h"

void ConfirmationWidget::OnAwake() {
  if (auto* b = _yesButton.Get()) b->onClick.AddListener([this] { Answer(true); });
  if (auto* b = _noButton.Get()) b->onClick.AddListener([this] { Answer(false); });
}

void ConfirmationWidget::OnToggle(bool on, const StateData& state) {
  if (!on) return;
  const auto* info = std::any_cast<ConfirmInfo>(&state);
  info_ = info ? std::optional<ConfirmInfo>(*info) : std::nullopt;
  if (!info_) return;
  if (auto* t = _title.Get()) t->SetText(info_->title);
  if (auto* t = _content.Get()) t->SetText(info_->content);
}

void ConfirmationWidget::Answer(bool yes) {
  std::optional<ConfirmInfo> info = std::move(info_);
  // A moved-from optional still holds a value, so it is emptied explicitly; a second press then
  // finds no action to run.
  info_.reset();
  if (info) {
    const auto& action = yes ? info->onClickYes : info->onClickNo;
    if (action) action();
  }
  if (UI_Manager* ui = UI_Manager::Instance()) ui->RemoveWidget(Widget_ID::Confirmation, {});
}
