/*
 * Runs the wallet pop-up: balances, top-ups, withdrawals, coin conversions and the transactions
 * list. Init ties the buttons to handlers; a handler checks the fields, shows the next page and
 * calls the server through APIManager, and the answer's callback updates the page. Requests that
 * move money go through SendKept under an ActionKey, so a retry carries the same key and a second
 * answer is dropped. _isOn and _processing tell the status polling whether to go on, and
 * _processing also keeps the close button from simply closing. Callbacks hold a Ref to the manager
 * and test it, since an answer can come after the screen is gone.
 */
#include "client/wallet/wallet_manager.h"

#include "client/api/api_manager.h"
#include "client/api/global_settings.h"
#include "client/api/player_data.h"
#include "client/services/game_states.h"
#include "client/services/localized_text.h"
#include "client/services/text_format.h"
#include "client/services/ui_manager.h"
#include "client/widgets/information_widget.h"
#include "client/widgets/user_item.h"
#include "client/wallet/stripe_payment_manager.h"
#include "client/wallet/wallet_labels.h"
#include "client/wallet/wallet_rules.h"
#include "platform/engine/runtime.h"
#include "platform/log/log.h"

namespace {

// Holds the one manager that Instance returns. As a function's static it is created on first use,
// whatever the start-up order of other statics.
engine::Ref<WalletManager>& Current() {
  static engine::Ref<WalletManager> current;
  return current;
}

// The records the wallet's calls answer with.
struct TopupData {
  // An id still 0 after the answer means that no top-up was created; TopUpHandler then shows
  // error_message instead of starting to poll.
  int id = 0;
  std::string amount, currency, phonenumber, status, error_message, instructions;
  template <typename V> void Visit(V& v) {
    v("id", id); v("amount", amount); v("currency", currency); v("phonenumber", phonenumber); v("status", status);
    v("error_message", error_message); v("instructions", instructions);
  }
};
struct TopupStatus {
  std::string userId, status, ticket;
  template <typename V> void Visit(V& v) { v("userId", userId); v("status", status); v("ticket", ticket); }
};
struct WithdrawData {
  // The charges arrive as whole numbers but the amount after them as text, which is shown just as
  // it was sent.
  int originalAmount = 0, pgPaymentCharges = 0, networkCharges = 0;
  std::string amountAfterCharges;
  template <typename V> void Visit(V& v) {
    v("originalAmount", originalAmount); v("pgPaymentCharges", pgPaymentCharges); v("networkCharges", networkCharges);
    v("amountAfterCharges", amountAfterCharges);
  }
};
struct DepositQuote {
  int amountAfterCharges = 0, originalAmount = 0;
  std::string message;
  template <typename V> void Visit(V& v) {
    v("amountAfterCharges", amountAfterCharges); v("originalAmount", originalAmount); v("message", message);
  }
};
struct PayoutQuote {
  int deductionAmount = 0, originalAmount = 0;
  std::string message;
  template <typename V> void Visit(V& v) {
    v("deductionAmount", deductionAmount); v("originalAmount", originalAmount); v("message", message);
  }
};
struct ConversionResponse {
  // A conversion to cash answers with both sides, the coins taken and the cash given. Only the
  // reason of the credit side is shown to the player.
  WalletTransaction debitCoinWalletResponse, creditWalletResponse;
  template <typename V> void Visit(V& v) {
    v("debitCoinWalletResponse", debitCoinWalletResponse); v("creditWalletResponse", creditWalletResponse);
  }
};

using engine::ui::Button;
using engine::ui::InputField;
using engine::ui::Text;

// An unbound field reads as empty text, the same as a field in which nothing was typed. The
// helpers below skip null references in the same way, so a layout can leave out widgets without
// each handler testing for them.
std::string TextOf(const engine::Ref<InputField>& f) { return f ? f->GetText() : std::string(); }
void SetText(const engine::Ref<Text>& t, const std::string& s) {
  if (t) t->SetText(s);
}
void Usable(const engine::Ref<Button>& b, bool on) {
  if (b) b->SetInteractable(on);
}
void Lock(const engine::Ref<InputField>& f, bool locked) {
  if (f) f->SetInteractable(!locked);
}
// Sets the text without a change event, so the Check methods do not run. After emptying a field
// the caller has to set the buttons itself, as ShowWalletMenu does, or call the matching Check
// method.
void Empty(const engine::Ref<InputField>& f) {
  if (f) f->SetTextWithoutNotify("");
}
void Show(const engine::Ref<engine::GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}
void Bind(const engine::Ref<Button>& b, std::function<void()> action) {
  if (b) b->onClick.AddListener(std::move(action));
}
// The new text is dropped because each action reads all the fields it needs by itself.
void OnChange(const engine::Ref<InputField>& f, std::function<void()> action) {
  if (f) f->onValueChanged.AddListener([action = std::move(action)](const std::string&) { action(); });
}
std::string SelectedOption(const engine::Ref<engine::ui::Dropdown>& d) {
  // An empty result stands for no choice, and the submit handlers refuse it. The range test covers
  // a selected value that does not fit the options.
  if (!d || d->options.empty() || d->Value() < 0 || d->Value() >= static_cast<int>(d->options.size())) return "";
  return d->options[static_cast<std::size_t>(d->Value())].text;
}
// The typed amount as the server reads it (no sign, no leading zero), or empty.
std::string AmountText(const std::string& typed) {
  // A typed 0 gives empty text, which every caller takes as nothing to send. The amount is also
  // part of the action keys, so one spelling per value lets the same sum lead to the same key.
  const auto v = wallet::ParseWhole(typed);
  return v && *v > 0 ? std::to_string(*v) : std::string();
}
const PlayerData* Profile() { return MainUser::GetPlayerData(); }

// The loading overlay's tags of the money requests.
constexpr const char* kTopupTag = "wallet.topup";
// Each kind of request has its own tag, so that ending one overlay does not name that of another
// request still waiting.
constexpr const char* kWithdrawalTag = "wallet.withdrawal";
constexpr const char* kDepositTag = "wallet.deposit";
constexpr const char* kPayoutTag = "wallet.payout";
constexpr const char* kCoinTag = "wallet.toCoins";
constexpr const char* kCashTag = "wallet.toCash";

// Holds references, not copies, so it must not outlive the widgets it names. The Check methods
// build it as a temporary for a single call to PhonePageRight.
struct PhoneFields {
  const engine::Ref<InputField>&amount, &mobile, &confirm;
  const engine::Ref<Text>&amountMessage, &mobileMessage, &confirmMessage;
};
// Handlers test the result before use, and test it again in callbacks, which may run much later.
APIManager* Api() { return APIManager::Instance(); }

}  // namespace

WalletManager* WalletManager::Instance() { return Current().Get(); }

// Takes the place of the current manager and ties the two mobile-money buttons; all other
// listeners are added in Init. The lambdas hold a Ref rather than a bare this, so a press after
// destruction does nothing.
void WalletManager::Awake() {
  Current() = engine::Ref<WalletManager>(this);
  engine::Ref<WalletManager> self(this);
  Bind(_topupButton, [self] { if (self) self->ShowPawapayTopupMenu(); });
  Bind(_withdrawButton, [self] { if (self) self->ShowPawapayWithdrawMenu(); });
}

// Clears the shared reference only if it is still this manager. If another one woke up before this
// one was destroyed, Instance goes on returning the newer one.
void WalletManager::OnDestroy() {
  if (Current().Get() == this) Current() = {};
}

void WalletManager::Start() {
  // The operators of the player's country, once.
  if (PlayerLocalCountry.empty() || !Api()) return;
  engine::Ref<WalletManager> self(this);
  Api()->GetCorrespondent(
      PlayerLocalCountry,
      [self](const std::vector<APIHandler::Correspondent>& list) {
        if (!self) return;
        // The deposit and the payout offer the same operators. Either dropdown may be unbound, and
        // the other is still filled.
        for (auto* d : {self->addToWalletCorrespondentDropdown.Get(), self->walletToBankCorrespondentDropdown.Get()}) {
          if (!d) continue;
          d->ClearOptions();
          std::vector<std::string> names;
          for (const auto& c : list) names.push_back(c.correspondent);
          d->AddOptions(names);
          // Preselects the first operator without a change event. RefreshShownValue then brings
          // the visible caption in line with the new options.
          d->SetValueWithoutNotify(0);
          d->RefreshShownValue();
        }
      },
      [](const std::string& m) { dflog::Warning("wallet: no mobile-money operators: " + m); });
}

// True means that the amount is wrong, not that it passed; the wallet:: checks used below read the
// same way.
bool WalletManager::CheckAmount(const std::string& text, int minimum) { return wallet::CheckAmount(text, minimum); }

// To be called once: it adds listeners and removes none, so after a second call one press would
// run its handler twice. OnInitComplete comes last, when the buttons already work and the
// conversion fields are reset.
void WalletManager::Init() {
  engine::Ref<WalletManager> self(this);
  // Wraps a method into a listener that first tests whether the manager still exists, so the list
  // below needs no lambda per button.
  auto call = [self](void (WalletManager::*f)()) {
    return [self, f] { if (self) (self.Get()->*f)(); };
  };
  Bind(_closeButton, call(&WalletManager::HideHandler));
  Bind(_phoneTopupMenuButton, call(&WalletManager::ShowBeyonicTopupMenu));
  Bind(_cardTopupButton, call(&WalletManager::ShowCardTopupMenu));
  Bind(__topupButton, call(&WalletManager::TopUpHandler));
  Bind(__closeTopupButton, call(&WalletManager::BackToMenu));
  Bind(btnEnterWithdrawMenu, call(&WalletManager::OnPressEnterWithdrawMenu));
  Bind(__withdrawButton, call(&WalletManager::WithdrawHandler));
  Bind(__withdrawProcessButton, call(&WalletManager::WithdrawProcessHandler));
  Bind(__closeWithdrawButton, call(&WalletManager::BackToMenu));
  Bind(__backWithdrawButton, call(&WalletManager::BackToMenu));
  Bind(__backTopupButton, call(&WalletManager::BackToMenu));
  Bind(addToWalletAmountSubmitBtn, call(&WalletManager::SubmitPawapayPreTopup));
  Bind(addToWalletSubmitBtn, call(&WalletManager::SubmitPawapayTopup));
  Bind(addToWalletBackButton, call(&WalletManager::BackToMenu));
  Bind(walletToBankAmountSubmitBtn, call(&WalletManager::SubmitPawapayPreWithdraw));
  Bind(walletToBankSubmitBtn, call(&WalletManager::SubmitPawapayWithdraw));
  Bind(otpSubmitButton, call(&WalletManager::SubmitVerifyPawapayWithdraw));
  Bind(walletToBankBackButton, call(&WalletManager::BackToMenu));
  Bind(__transactionButton, call(&WalletManager::TransactionHandler));
  Bind(__coinTransactionButton, call(&WalletManager::CoinTransactionHandler));
  Bind(_transactionCloseButton, [self] { if (self) Show(self->_transactionPanel, false); });
  Bind(__convertToCoinButton, call(&WalletManager::ConvertToCoin));
  Bind(__convertToCashButton, call(&WalletManager::ConvertToCash));
  if (__balanceDropdown) __balanceDropdown->onValueChanged.AddListener([self](int i) { if (self) self->SetSelectedCoinInfo(i); });
  // The loop goes over pointers to the fields, so the references themselves are not copied. A
  // change in any of the three fields checks the whole page again, because the confirmation
  // depends on the number.
  for (const auto* f : {&__amountTopupInput, &__mobileTopupInput, &__mobileTopupInputConfirm})
    OnChange(*f, call(&WalletManager::CheckTopupButton));
  for (const auto* f : {&__amountWithdrawInput, &__mobileWithdrawInput, &__mobileWithdrawInputConfirm})
    OnChange(*f, call(&WalletManager::CheckWithdrawButton));
  for (const auto* f : {&addToWalletAmount, &__mobileAddToWalletInput, &__mobileAddToWalletInputConfirm})
    OnChange(*f, call(&WalletManager::CheckDepositButtons));
  for (const auto* f : {&walletToBankAmount, &__mobileWalletToBankInput, &__mobileWalletToBankInputConfirm})
    OnChange(*f, call(&WalletManager::CheckBankButtons));
  // The previews show the very number a conversion sends.
  OnChange(__coinConvertInput, [self] {
    // Follows the typed cash amount. CoinsForCash gives hundredths of a coin, which MinorText
    // writes out; ConvertToCoin computes the same number from the same field and rate. An
    // unreadable amount or rate, or a brand without a rate, keeps the button off.
    if (!self) return;
    const Callback::BrandWallet* brand = self->SelectedBrand();
    const auto n = wallet::ParseWhole(TextOf(self->__coinConvertInput));
    const auto rate = brand && !brand->brandId.countryConversion.empty()
                          ? wallet::ParseRate(brand->brandId.countryConversion[0].depositAmount_realMoneyToCoin)
                          : std::nullopt;
    if (n && rate) SetText(self->__coinConvertResult, wallet::MinorText(wallet::CoinsForCash(*n, *rate)) + " " + brand->walletName);
    // The order matters: n is read only after the test that it holds a value.
    Usable(self->__convertToCoinButton, n && rate && *n >= self->_minCoinConvertAmount);
  });
  OnChange(__cashConvertInput, [self] {
    // The other direction: a whole number of coins, the withdrawal rate, and a result in the
    // player's currency. Here the preview's cash is not what is sent; ConvertToCash sends the
    // number of coins.
    if (!self) return;
    const Callback::BrandWallet* brand = self->SelectedBrand();
    const auto n = wallet::ParseWhole(TextOf(self->__cashConvertInput));
    const auto rate = brand && !brand->brandId.countryConversion.empty()
                          ? wallet::ParseRate(brand->brandId.countryConversion[0].withdrawalAmount_coinToRealMoney)
                          : std::nullopt;
    if (n && rate) SetText(self->__cashConvertResult, wallet::MinorText(wallet::CashForCoins(*n, *rate)) + " " + self->_currency);
    Usable(self->__convertToCashButton, n && rate && *n >= self->_minCashConvertAmount);
  });
  ResetConvert();
  if (OnInitComplete) OnInitComplete();
}

// The amount, number and confirmation of a phone page: each wrong one says why
// (an empty one says nothing); true when all three are right.
static bool PhonePageRight(const PhoneFields& page, int minimum) {
  // All three checks run before any result is combined, so each field gets its message in the same
  // pass. With a minimum of 500, a typed 200 shows the minimum message; an empty amount shows
  // none, yet still gives false and keeps the button off.
  const bool amountWrong = wallet::CheckAmount(TextOf(page.amount), minimum);
  const bool numberWrong = wallet::CheckPhoneDigits(TextOf(page.mobile));
  const bool confirmWrong = wallet::CheckConfirmation(TextOf(page.confirm), TextOf(page.mobile));
  auto message = [](const engine::Ref<InputField>& f, const engine::Ref<Text>& t, bool wrong, const std::string& m) {
    // A right or empty field writes an empty text, which also takes away the message of an earlier
    // mistake.
    SetText(t, wrong && !TextOf(f).empty() ? m : "");
  };
  message(page.amount, page.amountMessage, amountWrong, FormatText(Localize("Wallet.MinimumAmount"), {std::to_string(minimum)}));
  message(page.mobile, page.mobileMessage, numberWrong, Localize("Wallet.NumberOnly"));
  message(page.confirm, page.confirmMessage, confirmWrong, Localize("Wallet.ConfirmNumber"));
  return !amountWrong && !numberWrong && !confirmWrong;
}

// Sets the messages and the button together, so it is run on each change and again when the page
// opens.
void WalletManager::CheckTopupButton() {
  Usable(__topupButton, PhonePageRight({__amountTopupInput, __mobileTopupInput, __mobileTopupInputConfirm, __amountTopupMessage,
                                        __mobileTopupMessage, __mobileTopupConfirmMessage},
                                       _minTopup));
}

void WalletManager::CheckWithdrawButton() {
  Usable(__withdrawButton, PhonePageRight({__amountWithdrawInput, __mobileWithdrawInput, __mobileWithdrawInputConfirm,
                                           __amountWithdrawMessage, __mobileWithdrawMessage, __mobileWithdrawConfirmMessage},
                                          _minWithdraw));
}

// Sets the buttons of both deposit pages, whichever is open. The first needs an amount and an
// operator, the second just the number and its confirmation, since by then the quoted amount is
// held in amountToWallet_ and its field is empty.
void WalletManager::CheckDepositButtons() {
  Usable(addToWalletAmountSubmitBtn,
         !wallet::CheckAmount(TextOf(addToWalletAmount), _minAddToWallet) && !SelectedOption(addToWalletCorrespondentDropdown).empty());
  Usable(addToWalletSubmitBtn, !wallet::CheckPhoneDigits(TextOf(__mobileAddToWalletInput)) &&
                                   !wallet::CheckConfirmation(TextOf(__mobileAddToWalletInputConfirm), TextOf(__mobileAddToWalletInput)));
}

// The payout's counterpart, with its own minimum. That the number is the registered one is not
// tested here but in SubmitPawapayWithdraw, where the player gets a message about it.
void WalletManager::CheckBankButtons() {
  Usable(walletToBankAmountSubmitBtn, !wallet::CheckAmount(TextOf(walletToBankAmount), _minWalletToBank) &&
                                          !SelectedOption(walletToBankCorrespondentDropdown).empty());
  Usable(walletToBankSubmitBtn, !wallet::CheckPhoneDigits(TextOf(__mobileWalletToBankInput)) &&
                                    !wallet::CheckConfirmation(TextOf(__mobileWalletToBankInputConfirm), TextOf(__mobileWalletToBankInput)));
}

// Opens the pop-up in a fresh state. The currency has to be set before the calling code and the
// minimum texts, which are made from it. The balance refresh is only started here; its answer
// fills in the balances when it comes.
void WalletManager::ShowWalletMenu() {
  Show(_walletMenuContainer, true);
  _isOn = true;
  UpdateWallet();
  const PlayerData* profile = Profile();
  _currency = profile ? profile->userCurrency : std::string();
  // The card top-up is set to USD whatever the player's currency is.
  if (_stripePaymentManager) _stripePaymentManager->SetCurrency("USD");
  SetMobileExtension(_currency);
  for (const auto* t : {&__topupMobileExtension, &__topupConfirmMobileExtension, &__withdrawMobileExtension,
                        &__withdrawConfirmMobileExtension, &__addToWalletExtension,
                        &__addToWalletConfirmExtension, &__mobileWalletToBankExtension, &__mobileWalletToBankConfirmExtension})
    SetText(*t, ext);
  BackToMenu();
  // Has to follow BackToMenu, which ends by writing the other title.
  SetText(__title, TitleLanguage);
  SetText(__topupDetails, "");
  SetText(__minTopupText, FormatText(Localize("Wallet.MinimumTopup"), {std::to_string(_minTopup), _currency}));
  SetText(__minWithdrawText, FormatText(Localize("Wallet.MinimumWithdrawal"), {std::to_string(_minWithdraw), _currency}));
  // An earlier visit can have left fields filled, or locked by a request that was still under way
  // when the menu closed, so each one is both emptied and unlocked.
  for (const auto* f : {&__amountTopupInput, &__mobileTopupInput, &__mobileTopupInputConfirm, &__amountWithdrawInput,
                        &__mobileWithdrawInput, &__mobileWithdrawInputConfirm, &__otpWithdrawInput, &addToWalletAmount,
                        &__mobileAddToWalletInput, &__mobileAddToWalletInputConfirm, &walletToBankAmount,
                        &__mobileWalletToBankInput, &__mobileWalletToBankInputConfirm, &otpWalletToBank}) {
    Empty(*f);
    Lock(*f, false);
  }
  // Emptying the fields sent no change events, so the buttons are switched off by hand.
  Usable(__topupButton, false);
  Usable(__withdrawButton, false);
  Usable(addToWalletAmountSubmitBtn, false);
  Usable(addToWalletSubmitBtn, false);
  Usable(walletToBankAmountSubmitBtn, false);
  Usable(walletToBankSubmitBtn, false);
  Show(__processingTopupPanel, false);
  // A successful withdrawal hides the code field, so it is shown again for the next one.
  if (__otpWithdrawInput) __otpWithdrawInput->Owner().SetActive(true);
  if (_payToCoinText) _payToCoinText->SetText(FormatText(Localize("Wallet.PayWith"), {_currency}));
}

// Puts every flow back on its first page and shows the menu. It is a change of view only: running
// requests, _processing and the stored amounts are untouched, so a top-up opened earlier goes on
// being polled.
void WalletManager::BackToMenu() {
  Show(__menuPanel, true);
  Show(__topupPanel, false);
  Show(__page1Topup, true);
  Show(__page2Topup, false);
  Show(__withdrawPanel, false);
  Show(__page1Withdraw, true);
  Show(__page2Withdraw, false);
  Show(addToWalletMenu, false);
  Show(page1PawapayWallet, true);
  Show(page2PawapayWallet, false);
  Show(walletToBankMenu, false);
  Show(page1PawapayBank, true);
  Show(page2PawapayBank, false);
  Show(page3PawapayBank, false);
  Show(_transactionPanel, false);
  if (_stripePaymentManager) _stripePaymentManager->Close();
  ResetWalletTitle();
}

// _isOn goes false first, so that a status answer arriving later starts no new poll, and
// StopAllRoutines ends one that is still waiting. Requests already sent are not recalled.
void WalletManager::CloseWalletMenu() {
  _isOn = false;
  Show(_walletMenuContainer, false);
  if (OnCloseMenu) OnCloseMenu();
  Show(__processingTopupPanel, false);
  StopAllRoutines();
}

// The way to close in spite of a running top-up: _processing is cleared here, while HideHandler
// would stop at it and ask.
void WalletManager::StopProcess() {
  StopAllRoutines();
  _processing = false;
  CloseWalletMenu();
}

// With a top-up being polled, the close button asks through OnConfirmation and leaves the menu
// open.
void WalletManager::HideHandler() {
  if (_processing) {
    if (OnConfirmation) OnConfirmation();
    return;
  }
  CloseWalletMenu();
}

void WalletManager::ResetWalletTitle() { SetText(__title, WalletLanguage); }

void WalletManager::UpdateWallet() {
  engine::Ref<WalletManager> self(this);
  // The item type is tested before the cast; static_cast itself checks nothing, and another kind
  // of item would be read as a wallet.
  UpdateWallet([self](const Callback::Item& item) {
    if (self && item.itemType == Callback::ItemType::Wallet) self->UpdateCashCoinBalances(static_cast<const Callback::Wallet&>(item));
  });
}

void WalletManager::UpdateWallet(std::function<void(const Callback::Item&)> onUpdateItem) {
  // A failed refresh leaves the balances as they were.
  UserItem::UpdateItem(Callback::ItemType::Wallet, std::move(onUpdateItem), {});
}

// Replaces the whole list of brand wallets, so pointers handed out earlier by SelectedBrand or
// GetWalletByRefId no longer hold. The dropdown's lines are built in the list's order, because its
// index is used on the list directly.
void WalletManager::UpdateCashCoinBalances(const Callback::Wallet& w) {
  SetText(_balanceText, wallet::MinorText(wallet::ToMinor(w.balance)) + " " + w.currency);
  _coinIDs = w.brandWallet;
  if (!__balanceDropdown) return;
  __balanceDropdown->ClearOptions();
  std::vector<std::string> lines;
  for (const Callback::BrandWallet& b : _coinIDs) {
    std::string coin = b.coinName;
    // The icon's name is the coin's name in lower case. The cast to unsigned char is there because
    // tolower is undefined for negative values.
    for (char& ch : coin) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    lines.push_back("<sprite name=\"" + coin + "\"> <color=white>" + BalanceLanguage + "</color> " +
                    wallet::MinorText(wallet::ToMinor(b.balance)) + " " + b.walletName);
  }
  __balanceDropdown->AddOptions(lines);
  if (!_coinIDs.empty()) {
    // The first brand is selected without an event and its details are then set by a direct call.
    // Each refresh therefore returns to the first brand and, through SetSelectedCoinInfo, empties
    // the conversion fields.
    __balanceDropdown->SetValueWithoutNotify(0);
    SetSelectedCoinInfo(0);
  }
  __balanceDropdown->RefreshShownValue();
}

// Null when no brand has the id. The pointer leads into _coinIDs and holds until the next balance
// update.
const Callback::BrandWallet* WalletManager::GetWalletByRefId(const std::string& refId) const {
  for (const Callback::BrandWallet& b : _coinIDs)
    if (b.brandId._id == refId) return &b;  // the first, should the server repeat an id
  return nullptr;
}

// Gives null for an index outside the list, as with no brands at all, so callers test the result.
// Copy what a later callback needs: the balances may be replaced before the answer comes.
const Callback::BrandWallet* WalletManager::SelectedBrand() const {
  if (!__balanceDropdown) return _coinIDs.empty() ? nullptr : &_coinIDs[0];
  const int i = __balanceDropdown->Value();
  if (i < 0 || i >= static_cast<int>(_coinIDs.size())) return nullptr;
  return &_coinIDs[static_cast<std::size_t>(i)];
}

void WalletManager::SetMobileExtension(const std::string& currency) {
  std::vector<wallet::CallingCode> codes;
  for (const auto& e : GlobalSettings::Instance().GetWaLocals()) codes.push_back({e.currency, e.code});
  ext = wallet::MobileExtension(codes, currency, ext);
}

// Joins the calling code and the typed number: a label of 256 and an input of 7001 give 2567001.
// ShowWalletMenu writes ext into the label, so the label and the fallback agree after the menu
// opens.
std::string WalletManager::GetWithdrawMobileNumber() const {
  return (__withdrawConfirmMobileExtension ? __withdrawConfirmMobileExtension->GetText() : ext) + TextOf(__mobileWithdrawInput);
}

std::string WalletManager::GetTopupMobileNumber() const {
  return (__topupConfirmMobileExtension ? __topupConfirmMobileExtension->GetText() : ext) + TextOf(__mobileTopupInput);
}

void WalletManager::ShowBeyonicTopupMenu() {
  Show(__menuPanel, false);
  Show(__topupPanel, true);
  Show(__page1Topup, true);
  Show(__page2Topup, false);
  // The page can open with text still in its fields from before, so messages and button are worked
  // out anew.
  CheckTopupButton();
}

void WalletManager::ShowPawapayTopupMenu() {
  Show(__menuPanel, false);
  Show(addToWalletMenu, true);
  Show(page1PawapayWallet, true);
  Show(page2PawapayWallet, false);
  CheckDepositButtons();
}

// The card page shows itself through Open; BackToMenu is what closes it again.
void WalletManager::ShowCardTopupMenu() {
  Show(__menuPanel, false);
  if (_stripePaymentManager) _stripePaymentManager->Open();
}

// Lets a withdrawal page open, or tells the player why not, so a caller just returns on false. No
// profile and an empty status give a message; "pending" passes just as "verified" does; any other
// status brings up a dialog whose Ok button leads to the verification form.
bool WalletManager::PassesVerificationGate() {
  const PlayerData* profile = Profile();
  if (!profile) {
    if (OnShowInfo) OnShowInfo(Localize("Wallet.Error"), Localize("Wallet.PlayerDataNotFound"));
    return false;
  }
  const std::string& status = profile->verificationId.status;
  if (status.empty()) {
    if (OnShowInfo) OnShowInfo(Localize("Wallet.AccessFailed"), Localize("Wallet.VerifyYourId"));
    return false;
  }
  if (status == "pending" || status == "verified") return true;
  engine::Ref<WalletManager> self(this);
  InformationWidget::Info info;
  info.title = Localize("Wallet.Warning");
  info.content = Localize("Wallet.VerifyAccount");
  info.okLable = Localize("Ui.Ok");
  info.onClickOk = [self] { if (self) self->OnEnterVerificationForm(); };
  if (UI_Manager* ui = UI_Manager::Instance()) ui->AddWidget(Widget_ID::Information, info);
  return false;
}

// The gate comes first, so a refused player stays on the menu panel with nothing changed.
void WalletManager::ShowPawapayWithdrawMenu() {
  if (!PassesVerificationGate()) return;
  Show(__menuPanel, false);
  Show(walletToBankMenu, true);
  Show(page1PawapayBank, true);
  Show(page2PawapayBank, false);
  Show(page3PawapayBank, false);
  CheckBankButtons();
}

// The gate sits here, not in ShowBeyonicWithdrawMenu, so a direct call to that method skips it.
void WalletManager::OnPressEnterWithdrawMenu() {
  if (PassesVerificationGate()) ShowBeyonicWithdrawMenu();
}

void WalletManager::ShowBeyonicWithdrawMenu() {
  Show(__menuPanel, false);
  Show(__withdrawPanel, true);
  Show(__page1Withdraw, true);
  Show(__page2Withdraw, false);
  CheckWithdrawButton();
}

void WalletManager::OnEnterVerificationForm() {
  Show(__menuPanel, false);
  if (OnCloseMenu) OnCloseMenu();
  if (UI_Manager* ui = UI_Manager::Instance()) ui->GoToPage(Page_ID::VerificationPage, {});
}

// --- Phone top-up ---

void WalletManager::TopUpHandler() {
  // Sends a phone top-up. The waiting page is shown before the request, and the field is parsed
  // again here although the button is off for wrong input. The close button stays off until a
  // failure, a first status or the end of polling turns it on.
  const std::string amount = AmountText(TextOf(__amountTopupInput));
  const std::string phone = GetTopupMobileNumber();
  if (amount.empty() || !Api()) return;
  SetText(__title, ConfirmTopupLanguage);
  SetText(__topupDetails, FormatText(Localize("Wallet.TopupCheckMobile"), {amount, _currency, phone}));
  SetText(__topupStatus, Localize("Wallet.Processing"));
  Show(__page2Topup, true);
  Show(__page1Topup, false);
  Show(__processingTopupPanel, true);
  Usable(__closeTopupButton, false);
  const PlayerData* profile = Profile();
  engine::Ref<WalletManager> self(this);
  // The key stands for this amount to this number, for example "5000|2567001". The callbacks and a
  // retry carry the same key, which ties them to one action.
  const std::string key = topupKey_.For(amount + "|" + phone);
  const std::string currency = profile ? profile->userCurrency : _currency;
  SendKept(&WalletManager::topupKey_, key, kTopupTag, "Widget.LoadingScreen.Loading", [self, key, phone, amount, currency] {
    if (!self || !Api()) return;
    Api()->TopupByPhone<TopupData>(
        {{"phonenumber", phone}, {"amount", amount}, {"currency", currency}},
        [self, key](const TopupData& t) {
          // An answer counts only while its key is still awaited. Answered then closes the action,
          // so when a retry led to two answers, the second one changes nothing.
          if (!self || !self->topupKey_.Awaits(key)) return;
          self->topupKey_.Answered();
          self->EndKept(kTopupTag);
          // An answer can arrive and still refuse: without an id there is nothing to poll. The
          // server's own words are preferred, with a general text when it gave none.
          if (t.id == 0) {
            self->OnTopupFailed(t.error_message.empty() ? Localize("Wallet.NoHandler") : t.error_message);
            return;
          }
          SetText(self->__topupDetails, FormatText(Localize("Wallet.TopupTransaction"),
                                                       {std::to_string(t.id), t.amount, self->_currency, t.phonenumber, t.instructions}));
          // Must be set before the routine starts, since CheckStatus gives up after its wait when
          // _processing is false. From here on the close button asks for confirmation.
          self->_processing = true;
          self->StartRoutine(self->CheckStatus(t.id, 0));
        },
        [self, key](const std::string& m) {
          if (!self || !self->topupKey_.Awaits(key)) return;
          self->topupKey_.Answered();
          self->EndKept(kTopupTag);
          self->OnTopupFailed(m);
        },
        key);
  });
}

// Waits and asks for the status once; OnTopupStatus starts the next round. poll counts the rounds
// from 0 and picks the delay, and a round with no delay ends the polling. The arguments are plain
// values, so they survive the wait.
engine::Routine WalletManager::CheckStatus(int id, int poll) {
  const auto delay = wallet::PollDelaySeconds(poll);
  if (!delay) {
    // Asked long enough: the collection goes on at the operator, and the list will show it.
    _processing = false;
    Show(__processingTopupPanel, false);
    SetText(__topupStatus, "<color=yellow>" + Localize("Wallet.StillPending") + "</color>");
    Usable(__closeTopupButton, true);
    co_return;
  }
  co_await engine::WaitForSeconds(*delay);
  // The player may have closed the menu during the wait, so the state is read again after it
  // rather than before.
  if (!_isOn || !_processing || !Api()) co_return;
  engine::Ref<WalletManager> self(this);
  Api()->GetTopupStatus<TopupStatus>(
      id, [self, id, poll](const TopupStatus& s) { if (self) self->OnTopupStatus(id, poll, s.status); },
      [self](const std::string& m) { if (self) self->OnTopupFailed(m); });
}

// A final status refreshes the balance and ends the polling. Any other one starts the next round
// with poll + 1, so after the answers to rounds 0 and 1 comes round 2, provided the menu is open
// and the top-up still counts as running.
void WalletManager::OnTopupStatus(int id, int poll, const std::string& status) {
  SetText(__topupStatus, wallet::ShownStatus(status));
  // From the first status on the player may go back to the menu while polling goes on behind it.
  Usable(__closeTopupButton, true);
  if (wallet::IsFinalStatus(status)) {
    UpdateWallet();
    Show(__processingTopupPanel, false);
    _processing = false;
    return;
  }
  if (_isOn && _processing) {
    Show(__processingTopupPanel, true);
    StartRoutine(CheckStatus(id, poll + 1));
  }
}

// Shared by the request and by the polling: a status request that fails also ends the polling, as
// no new round is started from here.
void WalletManager::OnTopupFailed(const std::string& reason) {
  SetText(__topupStatus, "<color=red>" + reason + "</color>");
  Usable(__closeTopupButton, true);
  Show(__processingTopupPanel, false);
  _processing = false;  // a broken top-up is no process to guard any more
}

// --- Phone withdrawal ---

void WalletManager::WithdrawHandler() {
  const std::string amount = AmountText(TextOf(__amountWithdrawInput));
  const std::string phone = GetWithdrawMobileNumber();
  if (amount.empty() || !Api()) return;
  // The amount and number are kept for the code step, which comes after further answers and must
  // not depend on what the fields hold by then.
  withdrawAmount_ = amount;
  withdrawMobile_ = phone;
  // The process button stays off until the server has confirmed that a code was sent.
  Usable(__withdrawProcessButton, false);
  SetText(__title, ConfirmWithdrawLanguage);
  SetText(__withdrawDetails, FormatText(Localize("Wallet.AmountLine"), {amount, _currency}));
  SetText(__withdrawStatus, Localize("Wallet.Processing"));
  Show(__page2Withdraw, true);
  Show(__page1Withdraw, false);
  if (__closeWithdrawButton) __closeWithdrawButton->Owner().SetActive(false);
  Empty(__otpWithdrawInput);
  if (__otpWithdrawInput) __otpWithdrawInput->Owner().SetActive(true);
  engine::Ref<WalletManager> self(this);
  // Two requests in a row: the first brings the charges, and only its answer asks for the code. A
  // failure of either goes to OnWithdrawFailed with false, since no code has been checked yet.
  Api()->WithdrawRequest<WithdrawData>(
      {{"amount", amount}, {"mobileNumber", phone}},
      [self, phone](const WithdrawData& q) {
        if (!self || !Api()) return;
        if (self->OnShowInfo) self->OnShowInfo(Localize("Wallet.OtpSent"), Localize("Wallet.CheckEmailForCode"));
        const std::string& c = self->_currency;
        // Captures the currency by reference, which holds because the lambda is used only within
        // this callback. With 500 and USD it gives the label, a colon and "500 USD" in yellow,
        // then a line break.
        auto line = [&c](const std::string& label, const std::string& value) {
          return label + ": <color=yellow>" + value + " " + c + "</color>\n";
        };
        SetText(self->__withdrawDetails, line(Localize("Wallet.Amount"), std::to_string(q.originalAmount)) +
                                             line(Localize("Wallet.PaymentCharge"), std::to_string(q.pgPaymentCharges)) +
                                             line(Localize("Wallet.NetworkCharge"), std::to_string(q.networkCharges)) +
                                             line(Localize("Wallet.TotalReceive"), q.amountAfterCharges));
        Api()->MobileVerification<APIHandler::Response>(
            {{"mobileNumber", phone}},
            [self](const APIHandler::Response& r) {
              if (!self) return;
              // A code that was not sent is nothing to type.
              if (!r.status) {
                self->OnWithdrawFailed(r.message, false);
                return;
              }
              SetText(self->__withdrawStatus, r.message);
              Usable(self->__withdrawProcessButton, true);
              if (self->__closeWithdrawButton) self->__closeWithdrawButton->Owner().SetActive(true);
            },
            [self](const std::string& m) { if (self) self->OnWithdrawFailed(m, false); });
      },
      [self](const std::string& m) { if (self) self->OnWithdrawFailed(m, false); });
}

// Checks the typed code first and requests the withdrawal only when it is accepted. The button
// goes off at once, so a second press cannot send the code again. Without a stored amount there is
// no withdrawal to finish.
void WalletManager::WithdrawProcessHandler() {
  if (withdrawAmount_.empty() || !Api()) return;
  Usable(__withdrawProcessButton, false);
  std::string code = TextOf(__otpWithdrawInput);
  engine::Ref<WalletManager> self(this);
  const std::string mobile = withdrawMobile_;
  Api()->VerifyMobileNumber<JSONNode>(
      {{"mobileNumber", mobile}, {"otp", code}},
      [self, mobile](const JSONNode&) {
        if (!self || !Api()) return;
        Empty(self->__otpWithdrawInput);
        // The key is made after the code was accepted, for the amount and number of this
        // withdrawal. The code is not part of it, so a new code for the same withdrawal does not
        // change the key's text.
        const std::string key = self->withdrawKey_.For(self->withdrawAmount_ + "|" + mobile);
        self->SendKept(&WalletManager::withdrawKey_, key, kWithdrawalTag, "Widget.LoadingScreen.Loading",
                       [self, key, mobile, amount = self->withdrawAmount_] {
                         if (!self || !Api()) return;
                         // This call names the number "phoneNumber", while the two code requests
                         // name it "mobileNumber".
                         Api()->WithdrawProcess<JSONNode>(
                             {{"phoneNumber", mobile}, {"amount", amount}},
                             [self, key](const JSONNode&) {
                               if (!self || !self->withdrawKey_.Awaits(key)) return;
                               self->withdrawKey_.Answered();
                               self->EndKept(kWithdrawalTag);
                               self->UpdateWallet();
                               SetText(self->__withdrawStatus, "<color=green>" + Localize("Wallet.WithdrawSuccessful") + "</color>");
                               // The code is used up, so its field goes; the close button, hidden
                               // since WithdrawHandler, comes back as the way out.
                               if (self->__otpWithdrawInput) self->__otpWithdrawInput->Owner().SetActive(false);
                               if (self->__closeWithdrawButton) self->__closeWithdrawButton->Owner().SetActive(true);
                             },
                             [self, key](const std::string& m) {
                               if (!self || !self->withdrawKey_.Awaits(key)) return;
                               self->withdrawKey_.Answered();
                               self->EndKept(kWithdrawalTag);
                               self->OnWithdrawFailed(m, false);
                             },
                             key);
                       });
      },
      [self](const std::string& m) { if (self) self->OnWithdrawFailed(m, true); });
  // Overwrites this method's copy of the code. It has to come after the request call, which still
  // needs the text.
  wallet::Wipe(code);
}

// Ends the attempt at whatever step it failed. The process button goes off and the code is
// emptied, so the player leaves through the close button and starts again from the amount, which
// brings a new code.
void WalletManager::OnWithdrawFailed(const std::string& reason, bool atCodeStep) {
  // Only the code check's "data not found" means a wrong code.
  const std::string m = atCodeStep && reason == "data not found" ? Localize("Wallet.OtpWrong") : reason;
  Empty(__otpWithdrawInput);
  if (OnShowInfo) OnShowInfo(Localize("Wallet.WithdrawFailed"), m);
  SetText(__withdrawStatus, "<color=red>" + m + "</color>");
  if (__closeWithdrawButton) __closeWithdrawButton->Owner().SetActive(true);
  Usable(__withdrawProcessButton, false);
}

// --- Mobile-money deposit ---

void WalletManager::SubmitPawapayPreTopup() {
  // The first deposit step asks for a quote. The amount field is locked while the request runs, so
  // the text cannot change under it, and both outcomes empty and unlock it.
  const std::string amount = AmountText(TextOf(addToWalletAmount));
  const std::string correspondent = SelectedOption(addToWalletCorrespondentDropdown);
  if (amount.empty() || correspondent.empty() || !Api()) return;
  Lock(addToWalletAmount, true);
  if (OnShowLoading) OnShowLoading("Widget.LoadingScreen.Loading");
  engine::Ref<WalletManager> self(this);
  Api()->AddToWalletAmount<DepositQuote>(
      JSONNode(amount), correspondent,
      [self, amount, correspondent](const DepositQuote& q) {
        if (!self) return;
        // Amount and operator are stored only once the server has quoted them; the second page
        // then sends these, not what the fields hold.
        self->amountToWallet_ = amount;
        self->correspondentToWallet_ = correspondent;
        Empty(self->addToWalletAmount);
        Lock(self->addToWalletAmount, false);
        Empty(self->__mobileAddToWalletInput);
        Empty(self->__mobileAddToWalletInputConfirm);
        Lock(self->__mobileAddToWalletInput, false);
        Lock(self->__mobileAddToWalletInputConfirm, false);
        SetText(self->__addToWalletResult, q.message);
        Show(self->page1PawapayWallet, false);
        Show(self->page2PawapayWallet, true);
        // The number fields were emptied without events, so the submit button has to be worked out
        // again here.
        self->CheckDepositButtons();
        if (self->OnShowInfo) self->OnShowInfo(Localize("Wallet.Success"), q.message);
        if (self->OnHideLoading) self->OnHideLoading();
      },
      [self](const std::string& m) {
        if (!self) return;
        Empty(self->addToWalletAmount);
        Lock(self->addToWalletAmount, false);
        if (self->OnShowInfo) self->OnShowInfo(Localize("Wallet.ServerResponse"), m);
        if (self->OnHideLoading) self->OnHideLoading();
      });
}

void WalletManager::SubmitPawapayTopup() {
  // An empty stored amount means that no quote was accepted yet.
  if (amountToWallet_.empty() || !Api()) return;
  const std::string phone = (__addToWalletExtension ? __addToWalletExtension->GetText() : ext) + TextOf(__mobileAddToWalletInputConfirm);
  Lock(__mobileAddToWalletInput, true);
  Lock(__mobileAddToWalletInputConfirm, true);
  // Switched off and locked before sending, so neither a second press nor an edit can come between
  // the request and its answer.
  Usable(addToWalletSubmitBtn, false);
  engine::Ref<WalletManager> self(this);
  // The operator is part of the key: the same sum to the same number through another operator is
  // another deposit.
  const std::string key = depositKey_.For(amountToWallet_ + "|" + correspondentToWallet_ + "|" + phone);
  // The shared ending of both outcomes: fields unlocked, the menu shown again and the kept overlay
  // ended. It runs before the message is shown, and leaves the stored amount as it is.
  auto back = [self] {
    if (!self) return;
    Lock(self->__mobileAddToWalletInput, false);
    Lock(self->__mobileAddToWalletInputConfirm, false);
    self->BackToMenu();
    self->EndKept(kDepositTag);
  };
  SendKept(&WalletManager::depositKey_, key, kDepositTag, "Widget.LoadingScreen.Loading",
           [self, key, back, amount = amountToWallet_, correspondent = correspondentToWallet_, phone] {
             if (!self || !Api()) return;
             Api()->AddToWallet<APIHandler::Response>(
                 JSONNode(amount), correspondent, phone,
                 [self, key, back](const APIHandler::Response& r) {
                   // Tested before back(), so a repeated answer cannot throw the player out of a
                   // page opened since.
                   if (!self || !self->depositKey_.Awaits(key)) return;
                   self->depositKey_.Answered();
                   back();
                   // Requested is not paid: the balance goes up when the operator says so.
                   if (self->OnShowInfo) self->OnShowInfo(Localize(r.status ? "Wallet.DepositRequested" : "Wallet.ServerResponse"), r.message);
                   self->UpdateWallet();
                 },
                 [self, key, back](const std::string& m) {
                   if (!self || !self->depositKey_.Awaits(key)) return;
                   self->depositKey_.Answered();
                   back();
                   if (self->OnShowInfo) self->OnShowInfo(Localize("Wallet.ServerResponse"), m);
                 },
                 key);
           });
}

// --- Mobile-money payout ---

void WalletManager::SubmitPawapayPreWithdraw() {
  // Works like the deposit's first step, with the payout's fields and operator list. An unreadable
  // amount or an operator not chosen stops it before anything is locked or shown.
  const std::string amount = AmountText(TextOf(walletToBankAmount));
  const std::string correspondent = SelectedOption(walletToBankCorrespondentDropdown);
  if (amount.empty() || correspondent.empty() || !Api()) return;
  Lock(walletToBankAmount, true);
  if (OnShowLoading) OnShowLoading("Widget.LoadingScreen.Loading");
  engine::Ref<WalletManager> self(this);
  Api()->WalletToBankAmount<PayoutQuote>(
      JSONNode(amount), correspondent,
      [self, amount, correspondent](const PayoutQuote& q) {
        if (!self) return;
        // What was quoted is kept for the last step, two pages later; the field itself is emptied
        // right after.
        self->amountToBank_ = amount;
        self->correspondentToBank_ = correspondent;
        Empty(self->walletToBankAmount);
        Lock(self->walletToBankAmount, false);
        Empty(self->__mobileWalletToBankInput);
        Empty(self->__mobileWalletToBankInputConfirm);
        Show(self->page1PawapayBank, false);
        Show(self->page2PawapayBank, true);
        SetText(self->__mobileWalletToBankResult, q.message);
        // Brings the second page's button in line with the number fields just emptied.
        self->CheckBankButtons();
        if (self->OnShowInfo) self->OnShowInfo(Localize("Wallet.Success"), q.message);
        if (self->OnHideLoading) self->OnHideLoading();
      },
      [self](const std::string& m) {
        if (!self) return;
        Empty(self->walletToBankAmount);
        Lock(self->walletToBankAmount, false);
        if (self->OnShowInfo) self->OnShowInfo(Localize("Wallet.ServerResponse"), m);
        if (self->OnHideLoading) self->OnHideLoading();
      });
}

// Payouts go to the player's registered number alone. The typed number is compared with the
// profile's, and the code request uses the profile's number; a mismatch gives a message and leaves
// the page open for another try.
void WalletManager::SubmitPawapayWithdraw() {
  const PlayerData* profile = Profile();
  if (!profile || !Api()) return;
  if (!wallet::IsRegisteredMobile(ext, TextOf(__mobileWalletToBankInput), profile->mobile)) {
    if (OnShowInfo) OnShowInfo(Localize("Wallet.Error"), Localize("Widget.Wallet.MobileNumberNotSame"));
    return;
  }
  if (OnShowLoading) OnShowLoading("Widget.LoadingScreen.Loading");
  engine::Ref<WalletManager> self(this);
  Api()->MobileVerification<APIHandler::Response>(
      {{"mobileNumber", profile->mobile}},
      [self](const APIHandler::Response& r) {
        if (!self) return;
        // The overlay goes first, as either outcome below puts up a message of its own.
        if (self->OnHideLoading) self->OnHideLoading();
        if (!r.status) {
          self->OnPayoutRefused(r.message);
          return;
        }
        // The profile is fetched again because the pointer from before the request may no longer
        // hold; without one the line shows an empty number.
        const PlayerData* p = Profile();
        SetText(self->_otpMobileText, FormatText(Localize("Wallet.MobileLine"), {p ? p->mobile : std::string()}));
        Show(self->page2PawapayBank, false);
        Show(self->page3PawapayBank, true);
        Empty(self->otpWalletToBank);
        // An earlier attempt locks this field while its code is checked, so it is opened again for
        // the new code.
        Lock(self->otpWalletToBank, false);
        if (self->OnShowInfo) self->OnShowInfo(Localize("Wallet.Success"), r.message);
      },
      [self](const std::string& m) {
        if (!self) return;
        if (self->OnHideLoading) self->OnHideLoading();
        self->OnPayoutRefused(m);
      });
}

void WalletManager::SubmitVerifyPawapayWithdraw() {
  const PlayerData* profile = Profile();
  if (!profile || !Api() || amountToBank_.empty()) return;
  std::string code = TextOf(otpWalletToBank);
  Lock(otpWalletToBank, true);
  if (OnShowLoading) OnShowLoading("Widget.LoadingScreen.Loading");
  engine::Ref<WalletManager> self(this);
  // Copied out of the profile, since the callbacks run after this method has returned.
  const std::string mobile = profile->mobile;
  Api()->VerifyMobileNumber<JSONNode>(
      {{"mobileNumber", mobile}, {"otp", code}},
      [self, mobile](const JSONNode&) {
        if (!self || !Api()) return;
        Empty(self->otpWalletToBank);
        // Amount, operator and number together name this payout, as in "5000|OP|2567001".
        const std::string key = self->payoutKey_.For(self->amountToBank_ + "|" + self->correspondentToBank_ + "|" + mobile);
        // Two overlays can be up by now, the plain one from the code check and the kept one from
        // SendKept, so both are ended. The lambda does not test self; its callers must have done
        // so.
        auto ended = [self] {
          if (self->OnHideLoading) self->OnHideLoading();
          self->EndKept(kPayoutTag);
        };
        self->SendKept(
            &WalletManager::payoutKey_, key, kPayoutTag, "Widget.LoadingScreen.Loading",
            [self, key, ended, mobile, amount = self->amountToBank_, correspondent = self->correspondentToBank_] {
              if (!self || !Api()) return;
              Api()->WalletToBank<APIHandler::Response>(
                  JSONNode(amount), correspondent, mobile,
                  [self, key, ended](const APIHandler::Response& r) {
                    if (!self || !self->payoutKey_.Awaits(key)) return;
                    self->payoutKey_.Answered();
                    ended();
                    // The request went through but the payout was refused, which is handled like a
                    // failed request.
                    if (!r.status) {
                      self->OnPayoutRefused(r.message);
                      return;
                    }
                    self->BackToMenu();
                    self->UpdateWallet();
                    if (self->OnShowInfo) self->OnShowInfo(Localize("Wallet.Success"), r.message);
                  },
                  [self, key, ended](const std::string& m) {
                    if (!self || !self->payoutKey_.Awaits(key)) return;
                    self->payoutKey_.Answered();
                    ended();
                    self->OnPayoutRefused(m);
                  },
                  key);
            });
      },
      [self](const std::string& m) {
        if (!self) return;
        // Only here, at the code step, does "data not found" mean a wrong code.
        Empty(self->otpWalletToBank);
        // The player stays on the code page with the field open again, so a mistyped code can be
        // corrected without a new quote.
        Lock(self->otpWalletToBank, false);
        if (self->OnShowInfo) self->OnShowInfo(Localize("Wallet.ServerResponse"), m == "data not found" ? Localize("Wallet.OtpWrong") : m);
        if (self->OnHideLoading) self->OnHideLoading();
      });
  wallet::Wipe(code);
}

// Clears the number and the code and returns to the menu, so another try begins with a new quote.
// The message is shown last, over the menu.
void WalletManager::OnPayoutRefused(const std::string& message) {
  Empty(__mobileWalletToBankInput);
  Empty(__mobileWalletToBankInputConfirm);
  Empty(otpWalletToBank);
  Lock(otpWalletToBank, false);
  BackToMenu();
  if (OnShowInfo) OnShowInfo(Localize("Wallet.ServerResponse"), message);
}

// --- Conversion ---

void WalletManager::SetSelectedCoinInfo(int index) {
  // The dropdown's listener passes its index straight in, so one that fits no brand is ignored and
  // the old details stay.
  if (index < 0 || index >= static_cast<int>(_coinIDs.size())) return;
  const Callback::BrandWallet& b = _coinIDs[static_cast<std::size_t>(index)];
  SetText(_selectedCoinText, b.walletName);
  if (_virtualCoinButton) _virtualCoinButton->SetCoinName(b.walletName);
  const PlayerData* profile = Profile();
  const std::string currency = profile ? profile->userCurrency : _currency;
  // Amounts typed for the previous brand were worked out at its rates, so fields, previews and
  // buttons are cleared.
  ResetConvert();
  if (b.brandId.countryConversion.empty()) {
    SetText(_coinRateText, Localize("Wallet.NoCoinRate"));
    SetText(_cashRateText, "");
    if (_virtualCoinButton) _virtualCoinButton->Deactivate();
  } else {
    // Only the first entry is used. The previews and ConvertToCoin read the same one, so a change
    // of the choice has to be made in all of these places, or the shown rate and the sent amount
    // part ways.
    const auto& rate = b.brandId.countryConversion[0];
    SetText(_coinRateText, CoinRateLanguage + " " + rate.depositAmount_realMoneyToCoin + " " + currency + " : 1 " + CoinLanguage + " ");
    SetText(_cashRateText, CoinRateLanguage + " " + rate.withdrawalAmount_coinToRealMoney + " " + currency + " : 1 " + CoinLanguage);
  }
}

void WalletManager::ResetConvert() {
  SetText(__coinConvertResult, "");
  SetText(__cashConvertResult, "");
  // Emptied without events, so the preview listeners do not run; that is why the results and the
  // buttons are set here too.
  Empty(__coinConvertInput);
  Empty(__cashConvertInput);
  Usable(__convertToCoinButton, false);
  Usable(__convertToCashButton, false);
}

// Turns cash into coins. The checks of the preview are made again, and a brand without a rate or
// with an unreadable one gets its own message.
void WalletManager::ConvertToCoin() {
  const Callback::BrandWallet* brand = SelectedBrand();
  const auto n = wallet::ParseWhole(TextOf(__coinConvertInput));
  if (!brand || !n || *n < _minCoinConvertAmount || !Api()) return;
  if (brand->brandId.countryConversion.empty()) {
    if (OnShowInfo) OnShowInfo(Localize("Wallet.ConvertedFailed"), Localize("Wallet.NoRateForCountry"));
    return;
  }
  const auto rate = wallet::ParseRate(brand->brandId.countryConversion[0].depositAmount_realMoneyToCoin);
  if (!rate) {
    if (OnShowInfo) OnShowInfo(Localize("Wallet.ConvertedFailed"), Localize("Wallet.RateUnreadable"));
    return;
  }
  const std::int64_t coins = wallet::CoinsForCash(*n, *rate);
  // A sum too small for a hundredth of a coin comes to 0 and is not sent.
  if (coins <= 0) return;
  engine::Ref<WalletManager> self(this);
  // The key names the brand and the coins in hundredths, the same number that is sent, so 2.5
  // coins stand in it as 250.
  const std::string key = coinKey_.For(brand->brandId._id + "|" + std::to_string(coins));
  // The brand's id is copied, because the brand pointer leads into a list that a balance refresh
  // replaces.
  SendKept(&WalletManager::coinKey_, key, kCoinTag, "Widget.Loading.Converting", [self, key, brandId = brand->brandId._id, coins] {
    if (!self || !Api()) return;
    Api()->ConvertCashToCoin<WalletTransaction>(
        brandId, static_cast<double>(coins) / 100.0,
        [self, key](const WalletTransaction& t) {
          if (!self || !self->coinKey_.Awaits(key)) return;
          self->coinKey_.Answered();
          self->OnConvertAnswer(t.reason, kCoinTag);
        },
        [self, key](const std::string& m) {
          if (!self || !self->coinKey_.Awaits(key)) return;
          self->coinKey_.Answered();
          // Unlike after a success, the typed amount stays, so the player can try again without
          // typing it anew.
          if (self->OnShowInfo) self->OnShowInfo(Localize("Wallet.ConvertedFailed"), m);
          self->EndKept(kCoinTag);
        },
        key);
  });
}

// Turns coins into cash. The server gets the whole number of coins as typed and no cash amount, so
// no rate is parsed here.
void WalletManager::ConvertToCash() {
  const Callback::BrandWallet* brand = SelectedBrand();
  const auto n = wallet::ParseWhole(TextOf(__cashConvertInput));
  if (!brand || !n || *n < _minCashConvertAmount || !Api()) return;
  engine::Ref<WalletManager> self(this);
  // Whole coins here, not hundredths as in ConvertToCoin; each direction has its own ActionKey, so
  // the two kinds of number do not mix.
  const std::string key = cashKey_.For(brand->brandId._id + "|" + std::to_string(*n));
  SendKept(&WalletManager::cashKey_, key, kCashTag, "Widget.Loading.Converting", [self, key, brandId = brand->brandId._id, coins = *n] {
    if (!self || !Api()) return;
    Api()->ConvertCoinToCash<ConversionResponse>(
        brandId, static_cast<double>(coins),
        [self, key](const ConversionResponse& r) {
          if (!self || !self->cashKey_.Awaits(key)) return;
          self->cashKey_.Answered();
          self->OnConvertAnswer(r.creditWalletResponse.reason, kCashTag);
        },
        [self, key](const std::string& m) {
          if (!self || !self->cashKey_.Awaits(key)) return;
          self->cashKey_.Answered();
          if (self->OnShowInfo) self->OnShowInfo(Localize("Wallet.ConvertedFailed"), m);
          self->EndKept(kCashTag);
        },
        key);
  });
}

// Both directions end here. The balances are fetched anew rather than worked out on the client,
// and the fields are reset so that the next press needs a newly typed amount.
void WalletManager::OnConvertAnswer(const std::string& reason, const std::string& tag) {
  UpdateWallet();
  if (OnShowInfo) OnShowInfo(Localize("Wallet.ConvertedSuccessfully"), reason);
  ResetConvert();
  EndKept(tag);
}

// Shows an overlay that can send the request again, then sends it. action says which of the
// manager's keys the request belongs to. The texts and send are taken by value because the retry
// outlives this call, and a retry comes back through here with the same key and tag.
void WalletManager::SendKept(ActionKey WalletManager::*action, std::string key, std::string tag, std::string loading,
                             std::function<void()> send) {
  engine::Ref<WalletManager> self(this);
  // Retried only while the action still waits: an answer that came meanwhile ended it.
  auto retry = [self, action, key, tag, loading, send] {
    if (self && (self.Get()->*action).Awaits(key)) self->SendKept(action, key, tag, loading, send);
  };
  // The overlay is put up before sending, so that an answer coming straight away finds it there to
  // end.
  if (OnShowKeptLoading) OnShowKeptLoading(loading, tag, std::move(retry));
  send();
}

// Call it with the tag given to SendKept; another tag would name a different overlay.
void WalletManager::EndKept(const std::string& tag) {
  if (OnHideKeptLoading) OnHideKeptLoading(tag);
}

// --- Transactions ---

void WalletManager::TransactionHandler() {
  // Opens the panel at once and fills it when the list arrives. Both this and the coins' handler
  // end in ShowTransactions, which takes the loading overlay away; on failure the error callback
  // does so.
  if (!Api()) return;
  if (OnShowLoading) OnShowLoading("Widget.Loading.LoadingData");
  Show(_transactionPanel, true);
  engine::Ref<WalletManager> self(this);
  Api()->GetWalletTransaction<std::vector<WalletTransaction>>(
      [self](const std::vector<WalletTransaction>& list) { if (self) self->ShowTransactions(list); },
      [self](const std::string&) { if (self && self->OnHideLoading) self->OnHideLoading(); });
}

// The same list for the selected brand's coins. With no brand selected it returns before showing
// anything, so no overlay is left waiting.
void WalletManager::CoinTransactionHandler() {
  const Callback::BrandWallet* brand = SelectedBrand();
  if (!Api() || !brand) return;
  if (OnShowLoading) OnShowLoading("Widget.Loading.LoadingData");
  Show(_transactionPanel, true);
  engine::Ref<WalletManager> self(this);
  Api()->GetCoinTransaction<std::vector<WalletTransaction>>(
      brand->brandId._id, [self](const std::vector<WalletTransaction>& list) { if (self) self->ShowTransactions(list); },
      [self](const std::string&) { if (self && self->OnHideLoading) self->OnHideLoading(); });
}

void WalletManager::ShowTransactions(std::vector<WalletTransaction> list) {
  // hasMatch is not among the fields read from the server, so it is worked out here: a record
  // without a match has an empty match id. DescribeTransaction relies on it, so this has to come
  // before the rows are built.
  for (WalletTransaction& t : list) t.hasMatch = !t.match._id.empty();
  transactions_ = std::move(list);
  if (_transactionDropdown) {
    _transactionDropdown->Owner().SetActive(true);
    _transactionDropdown->ClearOptions();
    _transactionDropdown->AddOptions(_transactionFilter.GetFilterNames());
    // Set without an event, since the rows are built by the direct call further down, which also
    // works when no dropdown is bound.
    _transactionDropdown->SetValueWithoutNotify(0);
    _transactionDropdown->RefreshShownValue();
    // The method runs each time a list arrives; without this, every earlier listener would stay
    // and rebuild the rows once more.
    _transactionDropdown->onValueChanged.RemoveAllListeners();
    engine::Ref<WalletManager> self(this);
    _transactionDropdown->onValueChanged.AddListener([self](int i) {
      // The dropdown's names come from the same filters in the same order, so the index finds the
      // value: entry 2 gives "coinWallet".
      if (!self || i < 0 || i >= static_cast<int>(self->_transactionFilter.filters.size())) return;
      self->ShowTransactionItem(self->_transactionFilter.filters[static_cast<std::size_t>(i)].filterValue);
    });
  }
  ShowTransactionItem("All");
  if (OnHideLoading) OnHideLoading();
}

// Rebuilds the rows from the stored list, so changing the filter needs no new request.
void WalletManager::ShowTransactionItem(const std::string& filter) {
  if (!_transactionHolder || !_transactionView) return;
  engine::Runtime& runtime = GetRuntime();
  // The old rows are destroyed at once, before new ones are added to the same holder, so the two
  // sets do not stand in it together.
  for (engine::GameObject* row : _transactionHolder->Children()) runtime.DestroyImmediate(row);
  for (const WalletTransaction& t : TransactionFilter::Apply(filter, transactions_)) {
    engine::GameObject* row = runtime.Instantiate(*_transactionView, _transactionHolder.Get());
    // Makes the copy visible even if the template is kept inactive in the layout.
    row->SetActive(true);
    auto* view = row->GetComponent<TransactionView>();
    const auto* original = _transactionView->GetComponent<TransactionView>();
    if (!view || !original) continue;
    // First the copy's view is pointed at the copy's own texts, then it is filled. In the other
    // order the values would be set before the view has its texts.
    view->TakeTextsOf(*original, *_transactionView);
    view->Assign(t);
  }
}
