#pragma once
// The log-in page: user name and password fields, the Log in button and the reason
// of a refused log-in, and the ways out to registration, account recovery and the
// settings.

#include "client/services/page.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/text.h"

class LoginPage : public Page {
 public:
  engine::Ref<engine::ui::InputField> _userName;
  engine::Ref<engine::ui::InputField> _password;
  engine::Ref<engine::ui::Button> _loginButton;
  engine::Ref<engine::ui::Text> _reasonText;
  engine::Ref<engine::ui::Button> __forgotUsernameButton, __forgotPasswordButton, __registerButton, _settingButton;

 protected:
  void OnAwake() override;
  void OnDestroy() override;

 private:
  void LogIn();
  engine::ListenerId failedListener_ = 0;
};
