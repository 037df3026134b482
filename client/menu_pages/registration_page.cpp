#include "client/menu_pages/registration_page.h"

#include "client/api/api_manager.h"
#include "client/api/auth_manager.h"
#include "client/menu_pages/page_parts.h"
#include "client/menus/tavrin_registerdata_manager.h"
#include "client/service_pages/ss_tools.h"
#include "client/services/localized_text.h"
#include "platform/log/log.h"

using namespace page_parts;

void RegistrationPage::OnAwake() {
  triggerMatchPassword = false;
  engine::Ref<RegistrationPage> self(this);
  Bind(__nextButton, [self] { if (self) self->HandleNextButton(); });
  Bind(__backButton, [self] { if (self) self->HandleBackButton(); });
  Bind(__registerButton, [self] { if (self) self->HandleRegisterButton(); });
  if (__passwordInputField)
    __passwordInputField->onValueChanged.AddListener([self](const std::string& text) {
      if (self) self->CheckPasswordMatch(text, TextOf(self->__confirmPasswordInputField));
    });
  if (__confirmPasswordInputField)
    __confirmPasswordInputField->onValueChanged.AddListener([self](const std::string& text) {
      if (self) self->CheckPasswordMatch(text, TextOf(self->__passwordInputField));
    });
  std::vector<std::string> names, prefixes;
  for (const Country& c : kCountries) {
    // The first entry is no country but the prompt to choose one.
    names.emplace_back(&c == &kCountries[0] ? Localize("Page.Registration.SelectCountryOption") : c.name);
    prefixes.emplace_back(c.prefix);
  }
  if (__countryDropdown) {
    __countryDropdown->ClearOptions();
    __countryDropdown->AddOptions(names);
    __countryDropdown->onValueChanged.AddListener([self](int index) {
      if (self && self->__mobileDropdown) self->__mobileDropdown->SetValue(index);
    });
  }
  if (__mobileDropdown) {
    __mobileDropdown->ClearOptions();
    __mobileDropdown->AddOptions(prefixes);
  }
  if (__mobileInputField) __mobileInputField->SetValidation(InputFieldValidation::PhoneNumberRules());
  if (__usernameInputField) {
    __usernameInputField->onEndEdit.AddListener([self](const std::string& name) {
      if (self) self->CheckAvailableUsername(name);
    });
    // Too long is said as it is typed: the server would refuse the name anyway.
    __usernameInputField->onValueChanged.AddListener([self](const std::string& name) {
      RegistrationPage* page = self.Get();
      if (!page) return;
      const bool tooLong = name.size() > kUsernameMaxBytes;
      if (tooLong) {
        ++page->usernameCheck_;  // an answer on its way is for another name
        if (page->__nextButton) page->__nextButton->SetInteractable(false);
        SetText(page->__usernameNotificationText, Localize(kUsernameTooLong));
      }
      Show(page->__usernameNotificationText, tooLong);
    });
  }
  Show(__usernameNotificationText, false);
  if (__nextButton) __nextButton->SetInteractable(false);
  // The gender choices are the toggles under the group's object; their names are the values.
  if (__genderToggle)
    for (auto* t : __genderToggle->Owner().GetComponentsInChildren<engine::ui::Toggle>(true)) t->SetGroup(__genderToggle.Get());
  ShowStep(0);
}

void RegistrationPage::OnToggle(bool on, const StateData&) {
  if (!on) return;
  // Every visit starts again with an empty form at the first step.
  for (auto* field : {&__usernameInputField, &__passwordInputField, &__confirmPasswordInputField})
    if (*field) (*field)->SetTextWithoutNotify("");
  if (__mobileInputField) __mobileInputField->Reset();
  if (__genderToggle) __genderToggle->SetAllTogglesOff(false);
  if (__countryDropdown) __countryDropdown->SetValue(0);
  triggerMatchPassword = false;
  Show(__passwordErrorText, false);
  Show(__usernameNotificationText, false);
  if (__nextButton) __nextButton->SetInteractable(false);
  ShowStep(0);
}

void RegistrationPage::CheckAvailableUsername(const std::string& username) {
  APIManager* api = APIManager::Instance();
  if (!api) return;
  const int check = ++usernameCheck_;
  engine::Ref<RegistrationPage> self(this);
  auto answer = [self, check, username](bool available, const std::string& message) {
    RegistrationPage* page = self.Get();
    if (!page || check != page->usernameCheck_ || TextOf(page->__usernameInputField) != username) return;
    dflog::Info("user name check: " + message);
    if (page->__nextButton) page->__nextButton->SetInteractable(available);
    Show(page->__usernameNotificationText, !available && !message.empty());
    // The real reason: "taken" only when the server said the name is another player's.
    if (!available) SetText(page->__usernameNotificationText, message == kServerNameTaken ? Localize(kUsernameTaken) : message);
  };
  if (username.empty()) {
    answer(false, "");
    return;
  }
  if (username.size() > kUsernameMaxBytes) {
    answer(false, Localize(kUsernameTooLong));
    return;
  }
  api->CheckUserNameAvailability(
      username, [answer](const UsernameVerification& v) { answer(true, v.message); },
      [answer](const std::string& reason) { answer(false, reason); });
}

void RegistrationPage::CheckPasswordMatch(const std::string& currentText, const std::string& otherText) {
  if (!triggerMatchPassword) return;
  UpdatePasswordError(!currentText.empty() && !otherText.empty() && currentText != otherText,
                      "Message.Error.PasswordNotMatch");
}

void RegistrationPage::UpdatePasswordError(bool on, std::string_view key) {
  Show(__passwordErrorText, on);
  SetText(__passwordErrorText, Localize(key));
}

void RegistrationPage::ShowStep(int index) {
  for (std::size_t i = 0; i < __pages.size(); ++i) Show(__pages[i], static_cast<int>(i) == index);
  _currentPage = index;
  Show(__nextButton, index + 1 < static_cast<int>(__pages.size()));
}

void RegistrationPage::HandleNextButton() {
  if (_currentPage + 1 >= static_cast<int>(__pages.size())) return;
  dflog::Error("registration step " + std::to_string(_currentPage));
  if (_currentPage == 0) {
    const std::string password = TextOf(__passwordInputField);
    const std::string confirm = TextOf(__confirmPasswordInputField);
    const char* failure = nullptr;
    if (TextOf(__usernameInputField).empty())
      failure = "Widget.Message.Error.FillUserNameField";
    else if (password.empty())
      failure = "Widget.Message.Error.FillThePasswordField";
    else if (password.size() < TavrinRegisterdataManager::kMinPasswordLength)
      failure = "Widget.Message.PasswordTooShort";
    else if (confirm.empty())
      failure = "Widget.Message.Error.FillTheConfirmPasswordField";
    else if (password != confirm) {
      triggerMatchPassword = true;
      UpdatePasswordError(true, "Widget.Message.Error.PasswordNotMatch");
      failure = "Widget.Message.Error.PasswordNotMatch";
    }
    if (failure) {
      SSTools::ShowMessage(failure, SSTools::Position::bottom, SSTools::Time::twoSecond);
      return;
    }
  }
  ShowStep(_currentPage + 1);
}

void RegistrationPage::HandleBackButton() {
  if (_currentPage == 0) {
    GoToPage(Page_ID::LoginMenu);
    return;
  }
  ShowStep(_currentPage - 1);
}

bool RegistrationPage::StepBack() {
  if (_currentPage <= 0) return false;
  ShowStep(_currentPage - 1);
  return true;
}

std::string RegistrationPage::SelectedGender() const {
  if (!__genderToggle) return {};
  for (engine::ui::Toggle* t : __genderToggle->ActiveToggles()) return t->Owner().Name();
  return {};
}

std::string RegistrationPage::MobileNumber() const {
  const int index = __mobileDropdown ? __mobileDropdown->Value() : 0;
  const std::string prefix =
      index >= 0 && index < static_cast<int>(kCountries.size()) ? kCountries[static_cast<std::size_t>(index)].prefix : "";
  return prefix + (__mobileInputField ? __mobileInputField->text() : std::string());
}

void RegistrationPage::HandleRegisterButton() {
  const int country = __countryDropdown ? __countryDropdown->Value() : 0;
  if (country <= 0 || country >= static_cast<int>(kCountries.size())) {
    Inform(Localize("Widget.Information.RequestFailed"), Localize("Page.Registration.SelectCountry"));
    return;
  }
  // The number must pass its own field's rules before anything is sent.
  if (__mobileInputField) {
    __mobileInputField->UpdateValidation();
    if (!__mobileInputField->IsValid()) {
      const std::string why = __mobileInputField->textValidation();
      Inform(Localize("Widget.Information.RequestFailed"), why.empty() ? Localize("Page.Registration.CompletePhone") : why);
      return;
    }
  }
  AuthManager* auth = AuthManager::Instance();
  if (!auth) return;
  auth->Register(TextOf(__usernameInputField), TextOf(__passwordInputField), TextOf(__confirmPasswordInputField),
                 kCountries[static_cast<std::size_t>(country)].name, SelectedGender(), MobileNumber());
}
