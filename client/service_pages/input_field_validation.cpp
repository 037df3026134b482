/*
 * Runs the field's text through the rules and keeps the outcome in _isInvalid, the message and the
 * mark. A change of the field leads to ValidateInput, which updates first and then tells the
 * listeners. Reset and UpdateValidation called directly tell them nothing.
 */
#include "client/service_pages/input_field_validation.h"

#include <utility>

void InputFieldValidation::Reset() {
  // A notifying call would raise the change event and run ValidateInput in the middle of the
  // reset.
  if (inputField) inputField->SetTextWithoutNotify("");
  if (validObject) validObject->SetActive(false);
  if (textValidator) textValidator->SetText("");
  _isInvalid = true;
}

void InputFieldValidation::SetValidation(std::vector<ValidateResponse> validateResponses) {
  _validateResponses = std::move(validateResponses);
  if (!inputField) return;
  engine::Ref<InputFieldValidation> self(this);
  inputField->onValueChanged.AddListener([self](const std::string& value) {
    if (InputFieldValidation* validation = self.Get()) validation->ValidateInput(value);
  });
}

std::string InputFieldValidation::text() const { return inputField ? inputField->GetText() : std::string(); }

std::string InputFieldValidation::textValidation() const {
  return textValidator ? textValidator->GetText() : std::string();
}

void InputFieldValidation::SetTextValidation(const std::string& value) {
  if (textValidator) textValidator->SetText(value);
}

void InputFieldValidation::ValidateInput(const std::string& /*textValue*/) {
  UpdateValidation();
  OnInputValid.Invoke(!_isInvalid);
}

void InputFieldValidation::UpdateValidation() {
  const std::string value = text();
  if (value.empty()) {
    Reset();
    return;
  }
  _isInvalid = true;
  bool tested = false;
  for (const ValidateResponse& rule : _validateResponses) {
    tested = true;
    // Despite its name, isvalidated returns true for a text that fails, and a rule without a
    // function passes. "0712345678" breaks both phone rules, by its zero and its ten characters,
    // but the loop stops at the first.
    _isInvalid = rule.isvalidated && rule.isvalidated(value);
    if (_isInvalid) {
      SetTextValidation(rule.onInvalidText);
      break;
    }
  }
  // Without rules the field stays invalid and its message stays as it was.
  if (tested && !_isInvalid) SetTextValidation("");
  if (validObject) validObject->SetActive(!_isInvalid);
}

std::vector<ValidateResponse> InputFieldValidation::PhoneNumberRules() {
  return {
      {[](const std::string& t) { return t.starts_with("0"); }, "number only, without 0 at the begining"},
      {[](const std::string& t) { return t.size() != 9; }, "please complete the phone number"},
  };
}
