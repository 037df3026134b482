/*
 * Turns the state the overlay is opened with into its text, or shows a localised default.
 */
#include "client/widgets/waiting_widget.h"

#include "client/services/localized_text.h"

void WaitingWidget::ChangeLoadingMessage(std::string_view text) {
  if (auto* t = _messageText.Get()) t->SetText(text);
}

void WaitingWidget::LoadLanguageMessage(std::string_view key, std::string_view extensionText) {
  ChangeLoadingMessage(Localize(key) + std::string(extensionText));
}

void WaitingWidget::OnToggle(bool on, const StateData& state) {
  if (!on) return;
  // The pointer form of any_cast gives null instead of throwing, so an empty or differently typed
  // state takes the default text.
  if (const auto* data = std::any_cast<RefData>(&state)) {
    refData_ = *data;
    ChangeLoadingMessage(data->message);
  } else {
    ChangeLoadingMessage(Localize("Ui.LoadingPleaseWait"));
  }
}
