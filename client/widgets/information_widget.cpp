/*
 * Shows one message and runs its optional action. Ok takes the stored data out before running the
 * action, so GetActiveInfo already returns an empty string while the action runs.
 */
#include "client/widgets/information_widget.h"

#include "client/services/ui_manager.h"

void InformationWidget::OnAwake() {
  if (auto* ok = _okButton.Get()) ok->onClick.AddListener([this] { Ok(); });
}

void InformationWidget::OnToggle(bool on, const StateData& state) {
  if (!on) return;
  const auto* info = std::any_cast<Info>(&state);
  // Data of a type other than Info leaves nothing stored, so OK then just closes.
  info_ = info ? std::optional<Info>(*info) : std::nullopt;
  if (!info_) return;
  if (auto* t = _title.Get()) t->SetText(info_->title);
  if (auto* t = _content.Get()) t->SetText(info_->content);
  if (auto* t = _okLabel.Get()) t->SetText(info_->okLable);
}

void InformationWidget::Ok() {
  std::optional<Info> info = std::move(info_);
  info_.reset();
  if (info && info->onClickOk) info->onClickOk();
  if (UI_Manager* ui = UI_Manager::Instance()) ui->RemoveWidget(Widget_ID::Information, {});
}
