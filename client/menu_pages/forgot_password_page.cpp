#include "client/menu_pages/forgot_password_page.h"

#include <any>

#include "client/api/api_manager.h"
#include "client/menu_pages/page_parts.h"
#include "client/menus/tavrin_registerdata_manager.h"
#include "platform/log/log.h"

using namespace page_parts;

namespace {
constexpr const char* kTitle = "Forget Account";
constexpr const char* kTag = "forgot-account";
}  // namespace

void ForgotPasswordPage::OnAwake() {
  engine::Ref<ForgotPasswordPage> self(this);
  Bind(__submitButton, [self] { if (self) self->HandleSubmitButton(); });
  Bind(__backButton, [self] { if (self) self->HandleBackButton(); });
  ToggleError(false, "");
}

void ForgotPasswordPage::OnToggle(bool on, const StateData& state) {
  if (!on) return;
  const auto* target = std::any_cast<std::string>(&state);
  _target = target ? *target : std::string();
  SetText(__infoText, _target == "password" ? "Enter your account's e-mail to reset your password"
                                            : "Enter your account's e-mail to get your user name");
}

void ForgotPasswordPage::HandleBackButton() { GoToPage(Page_ID::LoginMenu); }

void ForgotPasswordPage::ToggleError(bool on, const std::string& message) {
  Show(__errorImage, on);
  Show(__errorText, on);
  SetText(__errorText, message);
}

void ForgotPasswordPage::HandleSubmitButton() {
  const std::string email = TextOf(__emailInputField);
  ShowLoading("", kTag);
  dflog::Info("forgot account request submitted");  // the address itself stays out of the log
  if (!TavrinRegisterdataManager::ValidateEmail(email)) {
    HideLoading(kTag);
    Inform("Forget Password", "Please Enter Valid Email");
    return;
  }
  APIManager* api = APIManager::Instance();
  if (!api) {
    HideLoading(kTag);
    return;
  }
  auto answered = [](const APIHandler::Response& answer) {
    HideLoading(kTag);
    Inform(kTitle, answer.message);
  };
  auto refused = [](const std::string& reason) {
    HideLoading(kTag);
    Inform(kTitle, reason);
  };
  if (_target == "password")
    api->ForgotPasswordRequest(email, answered, refused);
  else
    api->ForgotUserNameRequest(email, answered, refused);
  if (__emailInputField) __emailInputField->SetText("");
}
