#pragma once
// Account recovery: the player's e-mail address, and a request for a password reset
// or for the forgotten user name, depending on how the log-in page opened it.

#include <string>

#include "client/services/page.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/text.h"

class ForgotPasswordPage : public Page {
 public:
  engine::Ref<engine::ui::Button> __backButton, __submitButton;
  engine::Ref<engine::ui::InputField> __emailInputField;
  engine::Ref<engine::ui::Text> __infoText, __errorText;
  engine::Ref<engine::GameObject> __errorImage;

  // "password" or "username": what the page asks for.
  const std::string& Target() const { return _target; }

  void HandleSubmitButton();
  void HandleBackButton();
  void ToggleError(bool on, const std::string& message);

 protected:
  void OnAwake() override;
  void OnToggle(bool on, const StateData& state) override;

 private:
  std::string _target;
};
