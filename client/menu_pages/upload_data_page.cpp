#include "client/menu_pages/upload_data_page.h"

#include <filesystem>

#include <algorithm>

#include "client/api/api_manager.h"
#include "client/api/player_data.h"
#include "client/match/game_manager.h"
#include "client/menu_pages/page_parts.h"
#include "client/service_pages/verification_page.h"
#include "client/services/base64.h"
#include "client/services/id_types.h"
#include "client/services/player_settings.h"
#include "platform/log/log.h"
#include "platform/phone/log_text.h"
#include "platform/phone/picked_image.h"
#include "client/services/localized_text.h"

using namespace page_parts;

namespace {

std::shared_ptr<phone::GalleryPicker>& Picker() {
  static std::shared_ptr<phone::GalleryPicker> picker;
  return picker;
}


}  // namespace

void UploadDataPage::SetGalleryPicker(std::shared_ptr<phone::GalleryPicker> picker) { Picker() = std::move(picker); }

bool UploadDataPage::Has(UploadItem item) const {
  return std::find(uploaded.begin(), uploaded.end(), item) != uploaded.end();
}

void UploadDataPage::ShowIdTypes() {
  if (!idDropdown) return;
  const int chosen = idDropdown->Value();
  idDropdown->ClearOptions();
  idDropdown->AddOptions(IdTypeCaptions());
  idDropdown->SetValueWithoutNotify(chosen);
}

// The page is built at start-up: the ID types follow a language chosen since, keeping the choice.
void UploadDataPage::OnToggle(bool on, const StateData& /*state*/) {
  if (on) ShowIdTypes();
}

void UploadDataPage::OnStart() {
  engine::Ref<UploadDataPage> self(this);
  Bind(uploadIdPict, [self] { if (self) self->HandleIdPict(); });
  Bind(uploadSelfiePict, [self] { if (self) self->HandleSelfiePict(); });
  Bind(_backButton, [] {
    if (UI_Manager* ui = UI_Manager::Instance()) ui->GoPreviousPage();
  });
  if (SubmitButton) SubmitButton->SetInteractable(false);
  ShowIdTypes();
  const PlayerData* player = MainUser::GetPlayerData();
  const bool verified = player && player->verificationId.IsVeriffied();
  for (auto& o : unverifiedObjects)
    if (o) o->SetActive(!verified);
  if (verivButton && verivButton->Owner().ActiveSelf()) Bind(verivButton, [self] { if (self) self->HandleVerivButton(); });
  Bind(SubmitButton, [self] { if (self) self->HandleSubmitButton(); });
  if (idPict) idPict->SetEnabled(false);
  if (selfiePict) selfiePict->SetEnabled(false);
}

void UploadDataPage::PickImage(UploadItem item) {
  const auto picker = Picker() ? Picker() : VerificationPage::GalleryPicker();
  if (!picker) {
    Inform(Localize("Ui.Upload"), Localize("Ui.NoGallery"));
    return;
  }
  engine::Ref<UploadDataPage> self(this);
  const phone::PermissionStatus status = picker->PickImage("image/*", [self, item](std::optional<std::string> path) {
    UploadDataPage* page = self.Get();
    if (!page) return;
    dflog::Info("Image path: " + phone::ForLog(path.value_or("")));
    if (!path) return;
    phone::PickedImage image = phone::LoadPickedImage(*path, kLargestPictureSide);
    if (!image.Ok()) {
      dflog::Info("Couldn't load texture from " + phone::ForLog(*path));
      return;
    }
    const auto& view = item == UploadItem::IDImage ? page->idPict : page->selfiePict;
    // The preview shows the picked picture itself (named by its path on the phone).
    if (view) {
      view->sprite = std::filesystem::absolute(*path).string();
      view->color = engine::ui::Color{1, 1, 1, 1};
      view->preserveAspect = true;
      view->SetEnabled(true);
    }
    (item == UploadItem::IDImage ? page->idJpeg_ : page->selfieJpeg_) = std::move(image.jpeg);
    if (!page->Has(item)) page->uploaded.push_back(item);
  });
  dflog::Info("Permission result: " + std::string(phone::PermissionStatusName(status)));
}

void UploadDataPage::HandleVerivButton() {
  if (!TextOf(idInput).empty() && !Has(UploadItem::IDNumber)) uploaded.push_back(UploadItem::IDNumber);
  // Submit is only judged here: the player confirms the number after both pictures.
  if (SubmitButton) SubmitButton->SetInteractable(IsComplete());
}

void UploadDataPage::HandleSubmitButton() {
  if (SubmitButton) SubmitButton->SetInteractable(false);
  ShowLoading("Widget.Loading.UploadID", kLoadingTag);
  engine::Ref<UploadDataPage> self(this);
  Upload(UploadItem::IDImage, [self](const std::string& idUrl) {
    if (!self) return;
    ShowLoading("Widget.Loading.UploadSelfie", kLoadingTag);
    self->Upload(UploadItem::Selfie, [self, idUrl](const std::string& selfieUrl) {
      if (self) self->Verify(idUrl, selfieUrl);
    });
  });
}

void UploadDataPage::Upload(UploadItem item, std::function<void(const std::string& url)> then) {
  APIManager* api = APIManager::Instance();
  if (!api) return OnUploadFailed(Localize("Ui.NoGameServer"));
  const auto& jpeg = item == UploadItem::IDImage ? idJpeg_ : selfieJpeg_;
  const std::string_view bytes(reinterpret_cast<const char*>(jpeg.data()), jpeg.size());
  const TextPairs pairs = {
      {"base64", "data:image/jpg;base64," + Base64Encode(bytes)},
      {"name", PlayerSettings::LocalPlayerID() + (item == UploadItem::IDImage ? "_id.jpg" : "_selfie.jpg")},
      {"size", "0"},
  };
  engine::Ref<UploadDataPage> self(this);
  api->UploadData(
      pairs, [then](const APIHandler::Request& answer) { then(answer.url); },
      [self](const std::string& reason) { if (self) self->OnUploadFailed(reason); });
}

void UploadDataPage::Verify(const std::string& idUrl, const std::string& selfieUrl) {
  APIManager* api = APIManager::Instance();
  if (!api) return OnUploadFailed(Localize("Ui.NoGameServer"));
  ShowLoading("Widget.Loading.Verifying", kLoadingTag);
  const TextPairs pairs = {{"id_type", IdTypeValue(idDropdown ? idDropdown->Value() : -1)}, {"id_number", TextOf(idInput)},
                           {"url", idUrl},                   {"selfie", selfieUrl}};
  engine::Ref<UploadDataPage> self(this);
  api->UserVerification(
      pairs, [self](const APIHandler::Request&) { if (self) self->OnVerifySuccess(); },
      [self](const std::string& reason) { if (self) self->OnUploadFailed(reason); });
}

void UploadDataPage::OnVerifySuccess() {
  for (auto& o : unverifiedObjects)
    if (o) o->SetActive(false);
  HideLoading(kLoadingTag);
  Inform(Localize("Page.Verification.Verified"), Localize("Page.Verification.Uploaded"), [] { GameManager::LoadScene(0, true); });
}

// The chain stops; the overlay goes, Submit can be pressed again, and the player is told.
void UploadDataPage::OnUploadFailed(const std::string& message) {
  dflog::Error("upload failed");
  HideLoading(kLoadingTag);
  if (SubmitButton) SubmitButton->SetInteractable(IsComplete());
  Inform(Localize("Ui.UploadFailed"), message);
}
