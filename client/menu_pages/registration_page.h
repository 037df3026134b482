#pragma once
// The registration of a new account, in steps: user name and passwords first
// (the name checked with the server once typed), then country, dialling prefix,
// mobile number and gender. The session sends the registration and reports it.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "client/service_pages/input_field_validation.h"
#include "client/services/page.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/dropdown.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/toggle.h"

class RegistrationPage : public Page {
 public:
  struct Country {
    const char* name;
    const char* prefix;
  };
  // Index-aligned: the country list and the prefix list show the same index.
  static constexpr std::array<Country, 6> kCountries = {{{"Select Country", "--"},
                                                         {"Kenya", "+254"},
                                                         {"Uganda", "+256"},
                                                         {"Tanzania", "+255"},
                                                         {"Rwanda", "+250"},
                                                         {"Ghana", "+233"}}};
  static constexpr const char* kUsernameTaken = "Page.Registration.NameTaken";
  // The game server keeps names of at most this many bytes; the form says so as the name is typed.
  static constexpr std::size_t kUsernameMaxBytes = 32;
  static constexpr const char* kUsernameTooLong = "Page.Registration.NameTooLong";
  // The server's refusal of a name held by another player (any other refusal is shown as it stands).
  static constexpr std::string_view kServerNameTaken = "User name is taken";

  std::vector<engine::Ref<engine::GameObject>> __pages;
  engine::Ref<engine::ui::InputField> __usernameInputField, __passwordInputField, __confirmPasswordInputField;
  engine::Ref<engine::GameObject> __usernameErrorImage, __countryErrorImage, __mobileErrorImage;
  engine::Ref<engine::ui::Text> __usernameErrorText, __usernameNotificationText, __passwordErrorText,
      __countrylErrorText, __mobileErrorText;
  engine::Ref<engine::ui::Dropdown> __countryDropdown, __mobileDropdown;
  engine::Ref<InputFieldValidation> __mobileInputField;
  engine::Ref<engine::ui::ToggleGroup> __genderToggle;
  engine::Ref<engine::ui::Button> __nextButton, __backButton, __registerButton;

  int CurrentPage() const { return _currentPage; }
  bool LivePasswordMatching() const { return triggerMatchPassword; }

  void HandleNextButton();
  void HandleBackButton();
  bool StepBack() override;
  void HandleRegisterButton();
  void CheckAvailableUsername(const std::string& username);
  void CheckPasswordMatch(const std::string& currentText, const std::string& otherText);
  void UpdatePasswordError(bool on, std::string_view key);

  // The mobile number as sent: the chosen prefix followed directly by the number.
  std::string MobileNumber() const;

 protected:
  void OnAwake() override;
  void OnToggle(bool on, const StateData& state) override;

 private:
  void ShowStep(int index);
  std::string SelectedGender() const;

  int _currentPage = 0;
  bool triggerMatchPassword = false;
  int usernameCheck_ = 0;  // answers for an older user name are dropped
};
