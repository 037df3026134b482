#pragma once
// The wallet pop-up (widget Wallet): it hands the wallet manager its localised
// texts and the stored country, shows the wallet menu when it is shown, stops the
// running process when hidden, and turns the manager's events into pop-ups.

#include "client/services/widget.h"
#include "client/wallet/wallet_manager.h"
#include "platform/engine/ref.h"

class WalletWidget : public Widget {
 public:
  engine::Ref<WalletManager> _walletManager;

 protected:
  void OnAwake() override;
  void OnToggle(bool on, const StateData& state) override;

 private:
  void FillTexts();
};
