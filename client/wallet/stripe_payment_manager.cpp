/*
 * Runs a wallet top-up by card in two steps. The first sends the typed amount and receives a
 * quote, whose numbers are kept in fields and shown on the second page; there the card details are
 * checked as they change and sent together with those numbers. While a charge awaits its answer,
 * inFlight_ blocks another submit, Back and Close, and waiting_ holds the number of the awaited
 * request, 0 for none. An answer or the deadline ends the wait through Done, but the deadline
 * leaves the action key in place.
 */
#include "client/wallet/stripe_payment_manager.h"

#include "client/api/api_manager.h"
#include "client/services/localized_text.h"
#include "client/services/text_format.h"
#include "client/services/ui_manager.h"
#include "client/widgets/information_widget.h"
#include "client/widgets/loading_widget.h"
#include "client/wallet/wallet_manager.h"
#include "client/wallet/wallet_rules.h"

namespace {

// The server's quote for one amount. Visit pairs each field with its name in the answer, so a new
// field also needs an entry there to be filled.
struct CardQuote {
  int amount = 0, stripeCharges = 0, amountAfterCharges = 0;
  double finalAmount = 0;
  template <typename V> void Visit(V& v) {
    v("amount", amount); v("stripeCharges", stripeCharges); v("amountAfterCharges", amountAfterCharges);
    v("finalAmount", finalAmount);
  }
};

void Inform(const std::string& title, const std::string& content) {
  InformationWidget::Info info;
  info.title = title;
  info.content = content;
  info.okLable = Localize("Ui.Ok");
  if (UI_Manager* ui = UI_Manager::Instance()) ui->AddWidget(Widget_ID::Information, info);
}
void Loading(bool on) {
  UI_Manager* ui = UI_Manager::Instance();
  if (!ui) return;
  if (on) ui->AddWidget(Widget_ID::LoadingOverlay, LoadingWidget::LoadingData{"Widget.LoadingScreen.Loading", LoadingWidget::LoadingType::Connection, "", {}});
  else ui->RemoveWidget(Widget_ID::LoadingOverlay, {});
}
// This and the next two helpers accept unset references: a missing field reads as empty text, and
// a missing object or button is skipped.
std::string TextOf(const engine::Ref<engine::ui::InputField>& f) { return f ? f->GetText() : std::string(); }
void Show(const engine::Ref<engine::GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}
void Usable(const engine::Ref<engine::ui::Button>& b, bool on) {
  if (b) b->SetInteractable(on);
}

}  // namespace

void StripePaymentManager::Awake() {
  engine::Ref<StripePaymentManager> self(this);
  if (_submitTopupButton) _submitTopupButton->onClick.AddListener([self] { if (self) self->OnSubmitTopupAmount(); });
  if (_submitAddCardButton) _submitAddCardButton->onClick.AddListener([self] { if (self) self->OnSubmitAddCard(); });
  if (_backButton)
    _backButton->onClick.AddListener([self] {
      // Back does nothing during a charge, so the player stays on the page until the answer or the
      // deadline.
      if (!self || self->inFlight_) return;
      if (WalletManager* w = WalletManager::Instance()) w->BackToMenu();
    });
  if (_topupInputField)
    _topupInputField->onValueChanged.AddListener([self](const std::string& text) {
      if (!self) return;
      // Text that ParseWhole rejects and values below 1 both hide the mark and disable the button;
      // 1 is the smallest amount accepted.
      const auto v = wallet::ParseWhole(text);
      const bool ok = v && *v >= 1;
      Show(self->_topupValidationObject, ok);
      Usable(self->_submitTopupButton, ok && !self->inFlight_);
    });
  // All seven inputs run the same full check, because the submit button depends on the number,
  // month, year and CVC together.
  for (auto* f : {&_cardNumberInputField1, &_cardNumberInputField2, &_cardNumberInputField3, &_cardNumberInputField4, &_cvcInputField,
                  &_expiryMonthInputField, &_expiryYearInputField})
    if (*f) (*f)->onValueChanged.AddListener([self](const std::string&) { if (self) self->CheckCard(); });
}

void StripePaymentManager::Open() {
  Show(_stripePaymentPage, true);
  Show(_topupPage1, true);
  Show(_topupPage2, false);
  // Setting the text without notifying skips the listener from Awake, so the button and the mark
  // are reset by hand below.
  if (_topupInputField) _topupInputField->SetTextWithoutNotify("");
  Usable(_submitTopupButton, false);
  Show(_topupValidationObject, false);
}

void StripePaymentManager::Close() {
  if (inFlight_) return;
  ClearCard();
  Show(_stripePaymentPage, false);
}

// Stores a verdict for each part of the card and shows its mark. OnSubmitAddCard calls this too
// and then reads the stored verdicts.
void StripePaymentManager::CheckCard() {
  wallet::CardFields card{{TextOf(_cardNumberInputField1), TextOf(_cardNumberInputField2), TextOf(_cardNumberInputField3),
                           TextOf(_cardNumberInputField4)},
                          TextOf(_expiryMonthInputField), TextOf(_expiryYearInputField), TextOf(_cvcInputField)};
  _validationCardNumber = wallet::CardNumberValid(card);
  _validationExpMonth = wallet::MonthValid(card.month);
  _validationExpYear = wallet::YearValid(card.year);
  _validationCvc = wallet::CvcValid(card.cvc);
  // The verdicts are all that is needed from here on, so this copy of the card details is wiped at
  // once.
  wallet::Wipe(card);
  Show(_cardNumberValidationObject, _validationCardNumber);
  Show(_expiryMonthValidationObject, _validationExpMonth);
  Show(_expiryYearValidationObject, _validationExpYear);
  Show(_cvcValidationObject, _validationCvc);
  Usable(_submitAddCardButton, _validationCardNumber && _validationExpMonth && _validationExpYear && _validationCvc && !inFlight_);
}

void StripePaymentManager::ClearCard() {
  for (auto* f : {&_cardNumberInputField1, &_cardNumberInputField2, &_cardNumberInputField3, &_cardNumberInputField4, &_cvcInputField,
                  &_expiryMonthInputField, &_expiryYearInputField})
    if (*f) (*f)->SetTextWithoutNotify("");
  // The inputs were emptied without notifying, so CheckCard does not run; the verdicts, marks and
  // button are brought in line here.
  _validationCardNumber = _validationCvc = _validationExpMonth = _validationExpYear = false;
  for (auto* o : {&_cardNumberValidationObject, &_cvcValidationObject, &_expiryMonthValidationObject, &_expiryYearValidationObject})
    Show(*o, false);
  Usable(_submitAddCardButton, false);
}

void StripePaymentManager::OnSubmitTopupAmount() {
  const auto v = wallet::ParseWhole(TextOf(_topupInputField));
  APIManager* api = APIManager::Instance();
  // Checks the amount again instead of relying on the button's state, and asks for no quote while
  // a charge is in flight.
  if (!v || *v < 1 || !api || inFlight_) return;
  _amountText = std::to_string(*v);
  Loading(true);
  engine::Ref<StripePaymentManager> self(this);
  api->StripeAddToWalletAmount<CardQuote>(
      _amountText,
      [self](const CardQuote& q) {
        if (!self) return;
        Loading(false);
        Inform(Localize("Wallet.Success"), FormatText(Localize("Wallet.YouWillGet"), {wallet::MinorText(wallet::ToMinor(q.finalAmount)), self->_currency}));
        if (self->_topupInputField) self->_topupInputField->SetTextWithoutNotify("");
        const std::string c = self->_currency;
        if (self->_informationText)
          self->_informationText->SetText(FormatText(Localize("Wallet.CardQuote"), {std::to_string(q.amount), std::to_string(q.stripeCharges),
                                                                                    std::to_string(q.amountAfterCharges),
                                                                                    wallet::MinorText(wallet::ToMinor(q.finalAmount)), c}));
        // Kept for OnSubmitAddCard, which sends these four numbers back with the card and builds
        // the action key from the first two.
        self->_amount = q.amount;
        self->_stripeCharges = q.stripeCharges;
        self->_amountAfterCharges = q.amountAfterCharges;
        self->_finalAmount = q.finalAmount;
        self->ClearCard();
        Show(self->_topupPage2, true);
        Show(self->_topupPage1, false);
      },
      [](const std::string& m) {
        Loading(false);
        Inform(Localize("Wallet.Failed"), m);
      });
}

void StripePaymentManager::OnSubmitAddCard() {
  APIManager* api = APIManager::Instance();
  // Takes the verdicts from the text as it stands now; the condition below reads them, so this has
  // to come first.
  CheckCard();
  if (!api || inFlight_ || !_validationCardNumber || !_validationExpMonth || !_validationExpYear || !_validationCvc) return;
  wallet::CardFields card{{TextOf(_cardNumberInputField1), TextOf(_cardNumberInputField2), TextOf(_cardNumberInputField3),
                           TextOf(_cardNumberInputField4)},
                          TextOf(_expiryMonthInputField), TextOf(_expiryYearInputField), TextOf(_cvcInputField)};
  std::string number = wallet::CardNumberText(card);
  // Set before the request goes out. CheckCard reads it too, so typing during the wait cannot
  // enable the button again.
  inFlight_ = true;
  Usable(_submitAddCardButton, false);
  Loading(true);
  // The key names this quote's top-up: a retry of it is not charged twice.
  const std::string& key = key_.For(std::to_string(_amount) + "|" + std::to_string(_stripeCharges));
  const int request = ++requests_;
  waiting_ = request;
  // The deadline gets its own copy of the number, so it can later tell whether its request is
  // still the awaited one.
  StartRoutine(AnswerDeadline(request));
  engine::Ref<StripePaymentManager> self(this);
  // An answer after the deadline still counts unless a retry is awaited (its answer is the same).
  auto current = [self, request] { return self && (self->waiting_ == request || self->waiting_ == 0); };
  api->StripeAddToWalletFromCard<JSONNode>(
      _amount, _stripeCharges, _amountAfterCharges, _finalAmount, number, card.month, card.year, card.cvc,
      [self, current](const JSONNode&) {
        if (!current()) return;
        // Ends the action, so the next top-up gets a new key even if its quote has the same
        // numbers.
        self->key_.Answered();
        self->Done();
        Inform(Localize("Wallet.Success"), Localize("Wallet.CreditSuccess"));
        Show(self->_topupPage1, true);
        Show(self->_topupPage2, false);
        Show(self->_stripePaymentPage, false);
        if (WalletManager* w = WalletManager::Instance()) {
          // Returns to the menu and then has the wallet updated, since the balance shown there
          // predates the top-up.
          w->BackToMenu();
          w->UpdateWallet();
        }
      },
      [self, current](const std::string& m) {
        if (!current()) return;
        self->key_.Answered();
        self->Done();
        Inform(Localize("Wallet.Failed"), m);
      },
      key);
  // Sent: the card lives in the request alone from here on.
  ClearCard();
  wallet::Wipe(number);
  wallet::Wipe(card);
}

engine::Routine StripePaymentManager::AnswerDeadline(int request) {
  co_await engine::WaitForSecondsRealtime(kAnswerSeconds);
  // An answer in time has set waiting_ to 0, and a newer request has set it to its own number.
  // Either way it differs from this request, and the routine ends without a message.
  if (waiting_ != request) co_return;
  // The key stays: the server may have charged, and a retry must find that top-up.
  Done();
  Inform(Localize("Wallet.Failed"), Localize(kNoAnswerText));
}

// Ends the wait for both answers and the deadline. Setting waiting_ to 0 is what makes a pending
// deadline do nothing. The card inputs are emptied as well, so a retry needs the details typed
// again.
void StripePaymentManager::Done() {
  inFlight_ = false;
  waiting_ = 0;
  Loading(false);
  ClearCard();
}
