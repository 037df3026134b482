/*
 * Registers the layout types of the account pages, so that a layout naming one gets the component
 * with its references filled in. Each callback adds its component to the object being loaded, then
 * binds the layout's properties to the component's fields through the LayoutBinder.
 * RegisterMenuPages is the entry and has to run before a layout that uses these types is loaded.
 */
#include "client/ui/pages/menu_pages.h"

#include "client/services/ui/input_field_validation.h"
#include "client/ui/pages/forgot_password_page.h"
#include "client/ui/pages/registration_page.h"
#include "platform/engine/ui/layout_loader.h"

using engine::ui::Json;
using engine::ui::LayoutBinder;
using engine::ui::RegisterComponentType;

namespace {

// The id is set as the component is added, so it comes from the registration below and not from a
// layout property.
template <class T>
T* AddPage(engine::GameObject& o, Page_ID id) {
  auto* page = o.AddComponent<T>();
  page->PageID = id;
  return page;
}

void RegisterAccountPages() {
  RegisterComponentType("InputFieldValidation", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* v = o.AddComponent<InputFieldValidation>();
    b.Bind(p, "inputField", v->inputField);
    b.Bind(p, "textValidator", v->textValidator);
    b.Bind(p, "validObject", v->validObject);
  });
  // The quoted keys are what a layout has to contain, letter for letter. Renaming a field does not
  // rename its key, and changing a key unbinds the layouts that use it.
  RegisterComponentType("RegistrationPage", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* page = AddPage<RegistrationPage>(o, Page_ID::RegistrationMenu);
    // This property holds a list of references, so it goes through BindList; the others name one
    // object each.
    b.BindList(p, "__pages", page->__pages);
    b.Bind(p, "__usernameInputField", page->__usernameInputField);
    b.Bind(p, "__usernameErrorImage", page->__usernameErrorImage);
    b.Bind(p, "__usernameErrorText", page->__usernameErrorText);
    b.Bind(p, "__usernameNotificationText", page->__usernameNotificationText);
    b.Bind(p, "__passwordInputField", page->__passwordInputField);
    b.Bind(p, "__confirmPasswordInputField", page->__confirmPasswordInputField);
    b.Bind(p, "__passwordErrorText", page->__passwordErrorText);
    b.Bind(p, "__countryDropdown", page->__countryDropdown);
    b.Bind(p, "__countryErrorImage", page->__countryErrorImage);
    b.Bind(p, "__countrylErrorText", page->__countrylErrorText);
    b.Bind(p, "__mobileDropdown", page->__mobileDropdown);
    b.Bind(p, "__mobileInputField", page->__mobileInputField);
    b.Bind(p, "__mobileErrorImage", page->__mobileErrorImage);
    b.Bind(p, "__mobileErrorText", page->__mobileErrorText);
    b.Bind(p, "__genderToggle", page->__genderToggle);
    b.Bind(p, "__nextButton", page->__nextButton);
    b.Bind(p, "__backButton", page->__backButton);
    b.Bind(p, "__registerButton", page->__registerButton);
  });
  RegisterComponentType("ForgotPasswordPage", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* page = AddPage<ForgotPasswordPage>(o, Page_ID::ForgotPasswordMenu);
    b.Bind(p, "__backButton", page->__backButton);
    b.Bind(p, "__submitButton", page->__submitButton);
    b.Bind(p, "__emailInputField", page->__emailInputField);
    b.Bind(p, "__infoText", page->__infoText);
    b.Bind(p, "__errorImage", page->__errorImage);
    b.Bind(p, "__errorText", page->__errorText);
  });
}

}  // namespace

void RegisterMenuPages() { RegisterAccountPages(); }
