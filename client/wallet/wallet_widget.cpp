/*
 * Connects the wallet manager to the UI manager. OnAwake finds the manager component, gives it
 * texts and the handlers through which it opens and closes pop-ups, then calls Init; after that
 * OnToggle shows the menu or stops the process. Without a wallet manager these methods return
 * early.
 */
#include "client/wallet/wallet_widget.h"

#include "client/services/localized_text.h"
#include "client/services/player_settings.h"
#include "client/services/ui_manager.h"
#include "client/widgets/confirmation_widget.h"
#include "client/widgets/information_widget.h"
#include "client/widgets/loading_widget.h"

void WalletWidget::FillTexts() {
  WalletManager* w = _walletManager.Get();
  if (!w) return;
  w->TitleLanguage = Localize("Genaral.Wallet");
  w->WalletLanguage = Localize("Genaral.Wallet");
  w->CoinRateLanguage = Localize("General.Rate");
  w->CoinLanguage = Localize("General.Coin");
  w->ConfirmWithdrawLanguage = Localize("Widget.Wallet.ConfirmWithdraw");
  w->ConfirmTopupLanguage = Localize("Widget.Wallet.ConfirmTopup");
  w->BalanceLanguage = Localize("Widget.Wallet.Balance");
  w->PlayerLocalCountry = PlayerSettings::LocalCountry();
}

void WalletWidget::OnAwake() {
  // An assigned reference wins; otherwise the manager must sit on the same object as this widget.
  if (!_walletManager) _walletManager = engine::Ref<WalletManager>(Owner().GetComponent<WalletManager>());
  WalletManager* w = _walletManager.Get();
  if (!w) return;
  FillTexts();
  engine::Ref<WalletWidget> self(this);
  w->OnShowInfo = [](const std::string& title, const std::string& message) {
    InformationWidget::Info info;
    info.title = title;
    info.content = message;
    info.okLable = Localize("Ui.Ok");
    if (UI_Manager* ui = UI_Manager::Instance()) ui->AddWidget(Widget_ID::Information, info);
  };
  // The empty tag keeps this request out of the overlay's pending list, so the untagged removal in
  // OnHideLoading cancels no tagged request.
  w->OnShowLoading = [](const std::string& key) {
    if (UI_Manager* ui = UI_Manager::Instance())
      ui->AddWidget(Widget_ID::LoadingOverlay, LoadingWidget::LoadingData{key, LoadingWidget::LoadingType::Connection, "", {}});
  };
  w->OnHideLoading = [] {
    if (UI_Manager* ui = UI_Manager::Instance()) ui->RemoveWidget(Widget_ID::LoadingOverlay, {});
  };
  // The tag lists the request in the overlay until OnHideKeptLoading passes the same tag.
  w->OnShowKeptLoading = [](const std::string& key, const std::string& tag, std::function<void()> retry) {
    if (UI_Manager* ui = UI_Manager::Instance())
      ui->AddWidget(Widget_ID::LoadingOverlay,
                    LoadingWidget::LoadingData{key, LoadingWidget::LoadingType::Connection, tag, std::move(retry)});
  };
  w->OnHideKeptLoading = [](const std::string& tag) {
    if (UI_Manager* ui = UI_Manager::Instance()) ui->RemoveWidget(Widget_ID::LoadingOverlay, tag);
  };
  w->OnCloseMenu = [self] {
    if (UI_Manager* ui = UI_Manager::Instance(); ui && self) ui->RemoveWidget(Widget_ID::Wallet, {});
  };
  w->OnConfirmation = [self] {
    ConfirmationWidget::ConfirmInfo info;
    info.title = Localize("Ui.Close");
    info.content = Localize("Wallet.SureToClose");
    // Runs on a later click, so both references are tested again then. No has no action and just
    // closes the question.
    info.onClickYes = [self] {
      if (!self || !self->_walletManager) return;
      self->_walletManager->StopProcess();
    };
    if (UI_Manager* ui = UI_Manager::Instance()) ui->AddWidget(Widget_ID::Confirmation, info);
  };
  // Last, so that the texts and handlers are in place for whatever Init starts.
  w->Init();
}

void WalletWidget::OnToggle(bool on, const StateData&) {
  WalletManager* w = _walletManager.Get();
  if (!w) return;
  if (on) {
    // Read again on each showing, so texts and country follow settings changed since OnAwake.
    FillTexts();
    w->ShowWalletMenu();
  } else if (w->_isOn || w->_processing) {
    w->StopProcess();
  }
}
