#pragma once
// Tests the text of one input field against an ordered list of rules at every change:
// the first rule that fails shows its message, a "valid" mark shows when none fails,
// and listeners learn whether the field is valid. An empty field counts as invalid
// without a message.

#include <string>
#include <vector>

#include "client/api/validate_response.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/text.h"

class InputFieldValidation : public engine::Component {
 public:
  engine::Ref<engine::ui::InputField> inputField;
  engine::Ref<engine::ui::Text> textValidator;
  engine::Ref<engine::GameObject> validObject;  // may be none
  engine::Event<bool> OnInputValid;

  void Reset();
  // Stores the rules and tests at every change; each call adds one more test per change.
  void SetValidation(std::vector<ValidateResponse> validateResponses);

  std::string text() const;
  std::string textValidation() const;
  void SetTextValidation(const std::string& value);

  void ValidateInput(const std::string& textValue);
  void UpdateValidation();
  bool IsValid() const { return !_isInvalid; }

  // The registration page's phone-number rules.
  static std::vector<ValidateResponse> PhoneNumberRules();

 protected:
  void Start() override { Reset(); }

 private:
  std::vector<ValidateResponse> _validateResponses;
  bool _isInvalid = true;
};
