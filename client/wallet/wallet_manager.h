#pragma once
// The wallet pop-up's one component: the menu with the cash balance and the
// brand coin wallets, the phone top-up and its status, the mobile-money deposit
// and payout (guarded by a code sent to the registered mobile), cash and coin
// conversion and the transactions list. Amounts are whole units typed by the
// player and minor units inside; every money request carries one key per
// player action, sent again on a retry of that action, so the server moves the
// money once. The host widget turns the events into pop-ups.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/api/api_handler.h"
#include "client/api/api_records.h"
#include "client/wallet/action_key.h"
#include "client/wallet/transaction_view.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/dropdown.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/text.h"

class StripePaymentManager;
class VirtualCoinButton;

class WalletManager : public engine::Component {
 public:
  static WalletManager* Instance();

  // Minimums in whole units (the scene may change them).
  int _minTopup = 25, _minWithdraw = 25, _minAddToWallet = 1, _minWalletToBank = 10;
  // A conversion of nothing or less is never sent, whatever the scene sets.
  int _minCoinConvertAmount = 1, _minCashConvertAmount = 1;

  std::string _currency;
  std::string ext;
  std::string PlayerLocalCountry;
  bool _isOn = false;
  bool _processing = false;

  // The brand wallets in the server's order; the dropdown's line i is entry i.
  std::vector<Callback::BrandWallet> _coinIDs;

  std::string TitleLanguage, WalletLanguage, CoinRateLanguage, CoinLanguage, ConfirmWithdrawLanguage,
      ConfirmTopupLanguage, BalanceLanguage;

  std::function<void()> OnInitComplete, OnConfirmation, OnHideLoading, OnCloseMenu;
  std::function<void(const std::string&, const std::string&)> OnShowInfo;
  std::function<void(const std::string&)> OnShowLoading;
  // The loading overlay of a money request, listed under `tag`: when its wait runs out,
  // `retry` sends the very request again (its key too); hidden by that tag.
  std::function<void(const std::string& key, const std::string& tag, std::function<void()> retry)> OnShowKeptLoading;
  std::function<void(const std::string& tag)> OnHideKeptLoading;

  // Views (bound by the layout; any may be missing).
  engine::Ref<engine::GameObject> _walletMenuContainer, __menuPanel;
  engine::Ref<engine::ui::Text> __title, _balanceText, _payToCoinText;
  engine::Ref<engine::ui::Button> _closeButton, _topupButton, _withdrawButton, _phoneTopupMenuButton, _cardTopupButton;
  engine::Ref<StripePaymentManager> _stripePaymentManager;
  // Phone top-up.
  engine::Ref<engine::GameObject> __topupPanel, __page1Topup, __page2Topup, __processingTopupPanel;
  engine::Ref<engine::ui::InputField> __amountTopupInput, __mobileTopupInput, __mobileTopupInputConfirm;
  engine::Ref<engine::ui::Text> __topupMobileExtension, __topupConfirmMobileExtension, __minTopupText, __topupStatus,
      __topupDetails, __amountTopupMessage, __mobileTopupMessage, __mobileTopupConfirmMessage;
  engine::Ref<engine::ui::Button> __topupButton, __closeTopupButton, __backTopupButton;
  // Phone withdrawal (behind the verification gate, confirmed by a code sent to the mobile).
  engine::Ref<engine::GameObject> __withdrawPanel, __page1Withdraw, __page2Withdraw;
  engine::Ref<engine::ui::InputField> __amountWithdrawInput, __mobileWithdrawInput, __mobileWithdrawInputConfirm,
      __otpWithdrawInput;
  engine::Ref<engine::ui::Text> __withdrawMobileExtension, __withdrawConfirmMobileExtension, __minWithdrawText,
      __withdrawStatus, __withdrawDetails, __amountWithdrawMessage, __mobileWithdrawMessage, __mobileWithdrawConfirmMessage;
  engine::Ref<engine::ui::Button> btnEnterWithdrawMenu, __withdrawButton, __withdrawProcessButton, __closeWithdrawButton,
      __backWithdrawButton;
  // Mobile-money deposit.
  engine::Ref<engine::GameObject> addToWalletMenu, page1PawapayWallet, page2PawapayWallet;
  engine::Ref<engine::ui::InputField> addToWalletAmount, __mobileAddToWalletInput, __mobileAddToWalletInputConfirm;
  engine::Ref<engine::ui::Dropdown> addToWalletCorrespondentDropdown;
  engine::Ref<engine::ui::Text> __addToWalletExtension, __addToWalletConfirmExtension, __addToWalletResult;
  engine::Ref<engine::ui::Button> addToWalletAmountSubmitBtn, addToWalletSubmitBtn, addToWalletBackButton;
  // Mobile-money payout.
  engine::Ref<engine::GameObject> walletToBankMenu, page1PawapayBank, page2PawapayBank, page3PawapayBank;
  engine::Ref<engine::ui::InputField> walletToBankAmount, __mobileWalletToBankInput, __mobileWalletToBankInputConfirm,
      otpWalletToBank;
  engine::Ref<engine::ui::Dropdown> walletToBankCorrespondentDropdown;
  engine::Ref<engine::ui::Text> __mobileWalletToBankExtension, __mobileWalletToBankConfirmExtension,
      __mobileWalletToBankResult, _otpMobileText;
  engine::Ref<engine::ui::Button> walletToBankAmountSubmitBtn, walletToBankSubmitBtn, otpSubmitButton, walletToBankBackButton;
  // Conversion.
  engine::Ref<engine::ui::Dropdown> __balanceDropdown;
  engine::Ref<engine::ui::Text> _selectedCoinText, _coinRateText, _cashRateText, __coinConvertResult, __cashConvertResult;
  engine::Ref<engine::ui::InputField> __coinConvertInput, __cashConvertInput;
  engine::Ref<engine::ui::Button> __convertToCoinButton, __convertToCashButton;
  // The cash-to-coin button, named after the selected coin.
  engine::Ref<VirtualCoinButton> _virtualCoinButton;
  // Transactions.
  engine::Ref<engine::ui::Button> __transactionButton, __coinTransactionButton, _transactionCloseButton;
  engine::Ref<engine::GameObject> _transactionPanel, _transactionHolder, _transactionView;
  engine::Ref<engine::ui::Dropdown> _transactionDropdown;
  TransactionFilter _transactionFilter;

  void Init();
  void ShowWalletMenu();
  void CloseWalletMenu();
  void StopProcess();
  void HideHandler();
  void ResetWalletTitle();
  void UpdateWallet();
  void UpdateWallet(std::function<void(const Callback::Item&)> onUpdateItem);
  void UpdateBrandWallets(std::function<void(const Callback::Item&)> cacheAction) { UpdateWallet(std::move(cacheAction)); }
  void UpdateCashCoinBalances(const Callback::Wallet& wallet);
  const Callback::BrandWallet* GetWalletByRefId(const std::string& refId) const;
  const Callback::BrandWallet* SelectedBrand() const;
  void SetMobileExtension(const std::string& currency);
  std::string GetTopupMobileNumber() const;
  std::string GetWithdrawMobileNumber() const;
  static bool CheckAmount(const std::string& text, int minimum);

  void ShowBeyonicTopupMenu();
  void ShowBeyonicWithdrawMenu();
  void OnPressEnterWithdrawMenu();
  void ShowPawapayTopupMenu();
  void ShowPawapayWithdrawMenu();
  void ShowCardTopupMenu();
  void BackToMenu();
  void OnEnterVerificationForm();

  void TopUpHandler();
  void WithdrawHandler();
  void WithdrawProcessHandler();
  void SubmitPawapayPreTopup();
  void SubmitPawapayTopup();
  void SubmitPawapayPreWithdraw();
  void SubmitPawapayWithdraw();
  void SubmitVerifyPawapayWithdraw();
  void SetSelectedCoinInfo(int index);
  void ResetConvert();
  void ConvertToCoin();
  void ConvertToCash();
  void TransactionHandler();
  void CoinTransactionHandler();
  void ShowTransactionItem(const std::string& filter);
  const std::vector<WalletTransaction>& Transactions() const { return transactions_; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine CheckStatus(int id, int poll);
  void OnTopupStatus(int id, int poll, const std::string& status);
  void OnTopupFailed(const std::string& reason);
  void CheckTopupButton();
  void CheckWithdrawButton();
  // The gate in front of money going out: a profile whose verification is pending or done.
  bool PassesVerificationGate();
  void OnWithdrawFailed(const std::string& reason, bool atCodeStep);
  void CheckDepositButtons();
  void CheckBankButtons();
  void OnPayoutRefused(const std::string& message);
  void OnConvertAnswer(const std::string& reason, const std::string& tag);
  void ShowTransactions(std::vector<WalletTransaction> list);
  // Sends a money request of `action` under `key` now, and again under the same key if
  // the player retries it once the wait for its answer ran out (while none came).
  void SendKept(ActionKey WalletManager::*action, std::string key, std::string tag, std::string loading,
                std::function<void()> send);
  void EndKept(const std::string& tag);

  // One key per player action; kept until an answer comes, so a retry sends it again.
  ActionKey topupKey_, depositKey_, payoutKey_, withdrawKey_, coinKey_, cashKey_;
  std::string withdrawAmount_, withdrawMobile_;  // of the withdrawal on page 2
  std::string amountToWallet_, correspondentToWallet_, amountToBank_, correspondentToBank_;
  std::vector<WalletTransaction> transactions_;
};
