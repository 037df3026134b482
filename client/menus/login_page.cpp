/*
 * Hands the typed name and password to the AuthManager and shows why it refused them. The button,
 * or Return in the password field, leads to LogIn, which raises the loading overlay and passes the
 * texts on; a refusal comes back later through OnLoginFailed. Success is not handled here.
 */
#include "client/menus/login_page.h"

#include "client/api/auth_manager.h"
#include "client/services/ui_manager.h"
#include "client/widgets/loading_widget.h"

void LoginPage::OnAwake() {
  if (auto* b = _loginButton.Get()) b->onClick.AddListener([this] { LogIn(); });
  // Return in the last field logs in, as the button does.
  if (auto* password = _password.Get()) password->submitButton = _loginButton;
  // Both recovery links open the same page and differ just in the "username" or "password" they
  // pass as its state.
  auto go = [](const engine::Ref<engine::ui::Button>& button, Page_ID page, StateData state) {
    if (button)
      button->onClick.AddListener([page, state] {
        if (UI_Manager* ui = UI_Manager::Instance()) ui->GoToPage(page, state);
      });
  };
  go(__forgotUsernameButton, Page_ID::ForgotPasswordMenu, std::string("username"));
  go(__forgotPasswordButton, Page_ID::ForgotPasswordMenu, std::string("password"));
  go(__registerButton, Page_ID::RegistrationMenu, {});
  if (_settingButton)
    _settingButton->onClick.AddListener([] {
      if (UI_Manager* ui = UI_Manager::Instance()) ui->AddWidget(Widget_ID::SettingsMenu, {});
    });
  if (AuthManager* auth = AuthManager::Instance())
    failedListener_ = auth->OnLoginFailed.AddListener([this](const std::string& reason) {
      // The reason is shown only while the page is visible.
      if (UI_Manager* ui = UI_Manager::Instance(); ui && ui->OpenPage == Page_ID::LoginMenu)
        if (auto* t = _reasonText.Get()) t->SetText(reason);
    });
}

void LoginPage::OnDestroy() {
  // The listener holds a bare pointer to this page, so it has to go before the page does.
  if (AuthManager* auth = AuthManager::Instance()) auth->OnLoginFailed.RemoveListener(failedListener_);
}

// A field missing from the layout counts as an empty string, and empty texts are passed on as they
// are.
void LoginPage::LogIn() {
  auto* user = _userName.Get();
  auto* password = _password.Get();
  if (UI_Manager* ui = UI_Manager::Instance())
    ui->AddWidget(Widget_ID::LoadingOverlay,
                  LoadingWidget::LoadingData{AuthManager::kLoadingMessage, LoadingWidget::LoadingType::Connection,
                                               AuthManager::kLoadingTag, {}});
  if (AuthManager* auth = AuthManager::Instance())
    auth->LogIn(user ? user->GetText() : "", password ? password->GetText() : "");
}
