#pragma once
// Identity upload: the player picks a picture of an identity document and a selfie
// from the gallery, types the document's number and submits. Both pictures are
// uploaded one after the other, then the verification request names them.

#include <memory>
#include <string>
#include <vector>

#include "client/services/page.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/dropdown.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/input_field.h"
#include "platform/phone/gallery_picker.h"

class UploadDataPage : public Page {
 public:
  enum class UploadItem { IDNumber = 0, IDImage = 1, Selfie = 2 };
  static constexpr int kItemCount = 3;
  static constexpr int kLargestPictureSide = 1024;
  static constexpr const char* kLoadingTag = "upload-data";

  engine::Ref<engine::ui::Button> uploadIdPict, uploadSelfiePict, verivButton, SubmitButton, _backButton;
  engine::Ref<engine::ui::InputField> idInput;
  engine::Ref<engine::ui::Dropdown> idDropdown;
  engine::Ref<engine::ui::Image> idPict, selfiePict;
  std::vector<engine::Ref<engine::GameObject>> unverifiedObjects;
  std::vector<UploadItem> uploaded;

  static void SetGalleryPicker(std::shared_ptr<phone::GalleryPicker> picker);
  bool IsComplete() const { return static_cast<int>(uploaded.size()) == kItemCount; }

  void HandleIdPict() { PickImage(UploadItem::IDImage); }
  void HandleSelfiePict() { PickImage(UploadItem::Selfie); }
  void HandleVerivButton();
  void HandleSubmitButton();

 protected:
  void OnStart() override;
  void OnToggle(bool on, const StateData& state) override;

 private:
  void ShowIdTypes();
  void PickImage(UploadItem item);
  void Upload(UploadItem item, std::function<void(const std::string& url)> then);
  void Verify(const std::string& idUrl, const std::string& selfieUrl);
  void OnVerifySuccess();
  void OnUploadFailed(const std::string& message);
  bool Has(UploadItem item) const;

  std::vector<std::uint8_t> idJpeg_, selfieJpeg_;
};
