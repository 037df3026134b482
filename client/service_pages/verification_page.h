#pragma once
// The page on which a player proves their identity: names, e-mail, date of birth,
// mobile number, an identity document and two photos. The e-mail and the number are
// checked with the game server as they are entered; on submit the photos are
// uploaded, the verification request is sent, and on success the client restarts.
// A failed step closes the loading overlay and tells the player why. The number can
// also be confirmed with a code the server sends to it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/services/page.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/dropdown.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/text.h"
#include "platform/phone/gallery_picker.h"
#include "platform/phone/picked_image.h"

class APIManager;

class VerificationPage : public Page {
 public:
  enum class UploadItem { IDNumber = 0, IDImage = 1, Selfie = 2 };
  static constexpr int kLargestPictureSide = 1024;
  static constexpr const char* kLoadingTag = "verification";

  engine::Ref<engine::ui::Button> _backButton, _submitButton, _uploadIdPictButton, _uploadSelfiePictButton;
  engine::Ref<engine::ui::InputField> _firstNameInputField, _middleNameInputField, _lastNameInputField,
      _emailInputField, _mobileNumberInputField, _idNumberInputField;
  engine::Ref<engine::GameObject> _emailErrorText, _mobileNumberComplete, _mobileNumberErrorText,
      _uploadedFileContainer;
  engine::Ref<engine::ui::Dropdown> _birthDateDayDropdown, _birthDateMonthDropdown, _birthDateYearDropdown,
      _mobileNumberExtensionDropdown, _idTypeDropDown;
  engine::Ref<engine::ui::Image> _idPictRawImage, _selfieRawPictImage;
  // Confirming the number: a code is sent to it, typed back here.
  engine::Ref<engine::ui::Button> _sendCodeButton, _confirmCodeButton;
  engine::Ref<engine::ui::InputField> _codeInputField;
  engine::Ref<engine::ui::Text> _codeStatusText;

  std::vector<UploadItem> uploaded;
  bool _isEmailAvailable = false;
  bool _isMobileNumberAvailable = false;

  static void SetGalleryPicker(std::shared_ptr<phone::GalleryPicker> picker);
  // The phone's gallery picker, shared with the other pages that pick pictures.
  static std::shared_ptr<phone::GalleryPicker> GalleryPicker();
  // The server client the page talks through (the API manager's instance unless set).
  void SetApi(APIManager* api) { api_ = api; }

  // What the requests carry, from the fields as they stand.
  std::string FullName() const;
  std::string DateOfBirth() const;
  std::string Mobile() const;

  void PickPicture(UploadItem item);
  void Submit();
  void SendCode();
  void ConfirmCode();

 protected:
  void OnAwake() override;
  void OnToggle(bool on, const StateData& state) override;

 private:
  struct Picture {
    std::vector<uint8_t> jpeg;
  };
  APIManager& Api() const;
  void OnMobileChanged(const std::string& text);
  void OnMobileEndEdit(const std::string& text);
  void OnEmailEndEdit(const std::string& text);
  void ShowFailure(const std::string& message);
  void CodeStatus(const std::string& text);
  void Loading(const char* key);
  void UploadFailed(const std::string& reason);
  void UploadPicture(UploadItem item, std::function<void(const std::string& url)> then);
  void Verify(const std::string& idUrl, const std::string& selfieUrl);
  bool Has(UploadItem item) const;

  APIManager* api_ = nullptr;
  Picture idPicture_, selfiePicture_;
  // Which edit an availability answer belongs to: older answers are dropped.
  int emailCheck_ = 0, mobileCheck_ = 0;
};
