/*
 * Runs a two-step recovery form whose route depends on _target, read from the state handed over
 * when the page is shown: "password" leads through AskForCode to ChangePassword, and anything else
 * leads to AskForUserName. ShowStep records the current step in _codeSent and shows the fields
 * that belong to it. The server calls return at once, and their callbacks later drop the loading
 * overlay, test that the page is still there and then move it on or show the reason for the
 * failure.
 */
#include "client/menu_pages/forgot_password_page.h"

#include <any>

#include "client/api/api_manager.h"
#include "client/menu_pages/page_parts.h"
#include "platform/log/log.h"
#include "client/services/localized_text.h"

using namespace page_parts;

namespace {
constexpr const char* kTitle = "Page.ForgotPassword.Title";
constexpr const char* kTag = "forgot-account";

void Clear(const engine::Ref<engine::ui::InputField>& field) {
  if (field) field->SetText("");
}
}  // namespace

void ForgotPasswordPage::OnAwake() {
  engine::Ref<ForgotPasswordPage> self(this);
  Bind(__submitButton, [self] { if (self) self->HandleSubmitButton(); });
  Bind(__backButton, [self] { if (self) self->HandleBackButton(); });
  ToggleError(false, "");
}

void ForgotPasswordPage::OnToggle(bool on, const StateData& state) {
  if (!on) return;
  // The pointer form of any_cast gives null instead of throwing, so a page opened with no state or
  // with another type gets an empty _target and takes the user name route. The held type must be
  // exactly std::string; a bare string literal is stored as const char* and does not match.
  const auto* target = std::any_cast<std::string>(&state);
  _target = target ? *target : std::string();
  for (const auto* field : {&__userNameInputField, &__mobileInputField, &__codeInputField, &__newPasswordInputField,
                            &__confirmPasswordInputField})
    Clear(*field);
  // Has to follow the assignment of _target, which ShowStep reads to choose the fields and the
  // hint.
  ShowStep(false);
}

void ForgotPasswordPage::ShowStep(bool codeSent) {
  _codeSent = codeSent;
  const bool password = _target == "password";
  // The user name is asked for in one case only: _target is "password" and no code was sent yet.
  // With "username" the first step shows the mobile field alone.
  Show(__userNameInputField, password && !codeSent);
  Show(__mobileInputField, !codeSent);
  Show(__codeInputField, codeSent);
  Show(__newPasswordInputField, codeSent);
  Show(__confirmPasswordInputField, codeSent);
  ToggleError(false, "");
  if (codeSent) SetText(__infoText, Localize("Page.ForgotPassword.EnterCode"));
  else if (password) SetText(__infoText, Localize("Page.ForgotPassword.EnterNameAndMobile"));
  else SetText(__infoText, Localize("Page.ForgotPassword.EnterMobile"));
}

// Going back only changes what is visible: the typed text stays until the page is opened again,
// and _userName stays until another code request succeeds.
bool ForgotPasswordPage::StepBack() {
  if (!_codeSent) return false;
  ShowStep(false);
  return true;
}

void ForgotPasswordPage::HandleBackButton() {
  if (!StepBack()) GoToPage(Page_ID::LoginMenu);
}

void ForgotPasswordPage::ToggleError(bool on, const std::string& message) {
  Show(__errorImage, on);
  Show(__errorText, on);
  SetText(__errorText, message);
}

void ForgotPasswordPage::HandleSubmitButton() {
  // What was typed stays out of the log: names and numbers are personal.
  dflog::Info("forgot account request submitted");
  if (_target != "password") AskForUserName();
  else if (_codeSent) ChangePassword();
  else AskForCode();
}

void ForgotPasswordPage::AskForCode() {
  const std::string name = TextOf(__userNameInputField), mobile = TextOf(__mobileInputField);
  if (name.empty() || mobile.empty()) {
    ToggleError(true, "Enter your user name and mobile number");
    return;
  }
  APIManager* api = APIManager::Instance();
  // Leaves before ShowLoading, so without a manager no overlay is raised that no callback would
  // take down.
  if (!api) return;
  ShowLoading("", kTag);
  engine::Ref<ForgotPasswordPage> self(this);
  api->ForgotPasswordRequest(
      name, mobile,
      [self, name](const APIHandler::Response& answer) {
        // Comes before the test of self, so the overlay goes even when the page is gone by the
        // time the reply arrives.
        HideLoading(kTag);
        if (!self) return;
        // A refusal by the server arrives here as an answer with a false status; the second
        // callback gets a reason string instead of an answer.
        if (!answer.status) {
          self->ToggleError(true, answer.message);
          return;
        }
        // Takes the name captured when the request was sent, not the field's present text, so
        // ChangePassword resets the account the code was issued for.
        self->_userName = name;
        self->ShowStep(true);
        Inform(Localize(kTitle), answer.message);
      },
      [self](const std::string& reason) {
        HideLoading(kTag);
        if (self) self->ToggleError(true, reason);
      });
}

void ForgotPasswordPage::ChangePassword() {
  const std::string code = TextOf(__codeInputField), password = TextOf(__newPasswordInputField),
                    confirm = TextOf(__confirmPasswordInputField);
  // The same rules as registration's, said before anything is sent.
  if (code.empty()) {
    ToggleError(true, "Enter the code sent to your mobile number");
    return;
  }
  // The checks stop at the first failure: with a code present, a new password of 5 characters is
  // reported as too short even if the confirmation differs as well.
  if (password.size() < 6) {
    ToggleError(true, "The password must have at least 6 characters");
    return;
  }
  if (password != confirm) {
    ToggleError(true, "Your Password does not match!");
    return;
  }
  APIManager* api = APIManager::Instance();
  if (!api) return;
  ShowLoading("", kTag);
  engine::Ref<ForgotPasswordPage> self(this);
  api->ResetPasswordRequest(
      _userName, code, password, confirm,
      [self](const APIHandler::Response& answer) {
        HideLoading(kTag);
        if (!self) return;
        if (!answer.status) {
          self->ToggleError(true, answer.message);
          // Only the code is emptied; both password fields keep their text, so another try needs
          // just a code.
          Clear(self->__codeInputField);
          return;
        }
        Inform(Localize(kTitle), answer.message);
        GoToPage(Page_ID::LoginMenu);
      },
      [self](const std::string& reason) {
        HideLoading(kTag);
        if (self) self->ToggleError(true, reason);
      });
}

void ForgotPasswordPage::AskForUserName() {
  const std::string mobile = TextOf(__mobileInputField);
  if (mobile.empty()) {
    ToggleError(true, "Enter the mobile number you registered with");
    return;
  }
  APIManager* api = APIManager::Instance();
  if (!api) return;
  ShowLoading("", kTag);
  engine::Ref<ForgotPasswordPage> self(this);
  api->ForgotUserNameRequest(
      mobile,
      [self](const APIHandler::Response& answer) {
        HideLoading(kTag);
        if (!self) return;
        if (!answer.status) {
          self->ToggleError(true, answer.message);
          return;
        }
        // This route has a single step, so success only removes an earlier error and the page
        // stays open, unlike ChangePassword, which goes on to the login menu.
        self->ToggleError(false, "");
        Inform(Localize(kTitle), answer.message);
      },
      [self](const std::string& reason) {
        HideLoading(kTag);
        if (self) self->ToggleError(true, reason);
      });
}
