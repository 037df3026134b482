#pragma once
// Account recovery with what registration took: for a forgotten password the user name
// and the registered mobile number get a reset code sent to that number, then the code
// and a new password change it; for a forgotten user name the number gets it sent.

#include <string>

#include "client/services/page.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/text.h"

class ForgotPasswordPage : public Page {
 public:
  engine::Ref<engine::ui::Button> __backButton, __submitButton;
  engine::Ref<engine::ui::InputField> __userNameInputField, __mobileInputField, __codeInputField, __newPasswordInputField,
      __confirmPasswordInputField;
  engine::Ref<engine::ui::Text> __infoText, __errorText;
  engine::Ref<engine::GameObject> __errorImage;

  // "password" or "username": what the page asks for.
  const std::string& Target() const { return _target; }
  // True once a reset code was asked for: the page asks for the code and the new password.
  bool ChangingPassword() const { return _codeSent; }

  void HandleSubmitButton();
  void HandleBackButton();
  void ToggleError(bool on, const std::string& message);
  // From the code step back to the first; false on the first.
  bool StepBack() override;

 protected:
  void OnAwake() override;
  void OnToggle(bool on, const StateData& state) override;

 private:
  void ShowStep(bool codeSent);
  void AskForCode();
  void ChangePassword();
  void AskForUserName();

  std::string _target;
  bool _codeSent = false;
  std::string _userName;  // whose code was asked for
};
