/*
 * Counts presses in a row for the same address, across openings of the pop-up, and falls back to
 * the main menu when they run out.
 */
#include "client/widgets/retry_widget.h"

#include "client/services/scene_loading.h"
#include "client/services/ui_manager.h"

void RetryWidget::OnStart() {
  if (auto* b = _retryButton.Get()) b->onClick.AddListener([this] { OnRetry(); });
}

void RetryWidget::OnToggle(bool on, const StateData& state) {
  if (!on) return;
  if (const auto* pair = std::any_cast<State>(&state)) {
    current_ = pair->first;
    retry_ = pair->second;
  }
}

void RetryWidget::OnRetry() {
  // Four presses for one address take counter_ through 0, 1, 2 and 3, and 3 fails the test below.
  // Another address starts again at 0.
  if (last_ && current_ && last_->address == current_->address) {
    ++counter_;
  } else {
    counter_ = 0;
    last_ = current_;
  }
  UI_Manager* ui = UI_Manager::Instance();
  if (ui) ui->RemoveWidget(Widget_ID::RetryWidget, {});
  if (counter_ < 3) {
    if (retry_) retry_();
    return;
  }
  if (ui) ui->AddWidget(Widget_ID::LoadingOverlay, {});
  LoadGameScene("MainMenu", true);
}
