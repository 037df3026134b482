#pragma once
// The card top-up: a quote of the charges for a typed amount, then the card
// page. The card's number, expiry and security code live only in the fields and
// in the one request to the game server (over TLS, never logged); they are
// checked (digits, the Luhn sum, month 01-12) before anything is sent, and
// emptied after the answer, whatever it is. One top-up is in flight at a time,
// and not for ever: with no answer by the deadline the player is told so and may
// try again, with the same key, so the server charges that top-up once.

#include <string>

#include "client/wallet/action_key.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/text.h"

class StripePaymentManager : public engine::Component {
 public:
  // Seconds the card payment's answer is waited for (the request and the loading
  // overlay give up later).
  static constexpr double kAnswerSeconds = 15;
  static constexpr const char* kNoAnswerText = "Wallet.CardNoAnswer";  // a text key

  engine::Ref<engine::GameObject> _stripePaymentPage, _topupPage1, _topupPage2;
  engine::Ref<engine::ui::InputField> _topupInputField;
  engine::Ref<engine::GameObject> _topupValidationObject;
  engine::Ref<engine::ui::Button> _submitTopupButton, _submitAddCardButton, _backButton;
  engine::Ref<engine::ui::InputField> _cardNumberInputField1, _cardNumberInputField2, _cardNumberInputField3,
      _cardNumberInputField4, _cvcInputField, _expiryMonthInputField, _expiryYearInputField;
  engine::Ref<engine::GameObject> _cardNumberValidationObject, _cvcValidationObject, _expiryMonthValidationObject,
      _expiryYearValidationObject;
  engine::Ref<engine::ui::Text> _informationText;

  std::string _amountText;
  std::string _currency = "USD";
  int _amount = 0, _stripeCharges = 0, _amountAfterCharges = 0;
  double _finalAmount = 0;
  bool _validationCardNumber = false, _validationCvc = false, _validationExpMonth = false, _validationExpYear = false;
  bool InFlight() const { return inFlight_; }

  void SetCurrency(const std::string& currency) { _currency = currency; }
  void Open();
  void Close();
  void OnSubmitTopupAmount();
  void OnSubmitAddCard();
  // Every card field emptied.
  void ClearCard();

 protected:
  void Awake() override;
  void OnDestroy() override { ClearCard(); }

 private:
  void CheckCard();
  void Done();
  engine::Routine AnswerDeadline(int request);
  ActionKey key_;
  bool inFlight_ = false;
  int requests_ = 0;  // card requests sent so far
  int waiting_ = 0;   // the one whose answer is awaited, 0 when none
};
