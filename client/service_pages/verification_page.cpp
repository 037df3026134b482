/*
 * Drives the identity form from filled dropdowns to the final request. Leaving the e-mail or
 * mobile field starts a server check whose answer sets a flag, and Submit goes no further until
 * both flags are true. Submit then runs a chain in which each success callback starts the next
 * step: identity picture, selfie, verification request. A failure in the chain ends in
 * UploadFailed. Picked pictures stay in memory as JPEG bytes until they are sent, and callbacks
 * that use the page hold a Ref to it, because it may be gone when the answer comes.
 */
#include "client/service_pages/verification_page.h"

#include <algorithm>
#include <utility>

#include "client/api/api_manager.h"
#include "client/api/global_settings.h"
#include "client/api/player_data.h"
#include "client/match/game_manager.h"
#include "client/services/base64.h"
#include "client/services/id_types.h"
#include "client/services/localized_text.h"
#include "client/services/player_settings.h"
#include "client/services/rtc_channel_chat_manager.h"
#include "client/services/ui_manager.h"
#include "client/widgets/information_widget.h"
#include "client/widgets/loading_widget.h"
#include "platform/log/log.h"
#include "platform/phone/log_text.h"

namespace {

// One picker for the whole program, empty until SetGalleryPicker is called; PickPicture must
// therefore cope with null.
std::shared_ptr<phone::GalleryPicker>& Picker() {
  static std::shared_ptr<phone::GalleryPicker> picker;
  return picker;
}

// Both ends are included. Shorter numbers get leading zeros, so 7 at width 2 becomes "07"; longer
// ones are left whole.
std::vector<std::string> Numbered(int from, int to, int width) {
  std::vector<std::string> out;
  for (int n = from; n <= to; ++n) {
    std::string text = std::to_string(n);
    if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<size_t>(width) - text.size(), '0');
    out.push_back(std::move(text));
  }
  return out;
}

std::string TextOf(const engine::Ref<engine::ui::InputField>& field) { return field ? field->GetText() : std::string(); }

// An index outside the options, as with an empty list, gives an empty string instead of reading
// past the end.
std::string Selected(const engine::Ref<engine::ui::Dropdown>& dropdown) {
  if (!dropdown) return {};
  const int value = dropdown->Value();
  if (value < 0 || value >= static_cast<int>(dropdown->options.size())) return {};
  return dropdown->options[static_cast<size_t>(value)].text;
}

void Fill(const engine::Ref<engine::ui::Dropdown>& dropdown, const std::vector<std::string>& texts) {
  if (!dropdown) return;
  dropdown->ClearOptions();
  dropdown->AddOptions(texts);
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool on) {
  if (object) object->SetActive(on);
}

}  // namespace

void VerificationPage::SetGalleryPicker(std::shared_ptr<phone::GalleryPicker> picker) { Picker() = std::move(picker); }

std::shared_ptr<phone::GalleryPicker> VerificationPage::GalleryPicker() { return Picker(); }

// A client given through SetApi wins. Without one the manager's instance is dereferenced, so it
// must exist before the first request.
APIManager& VerificationPage::Api() const { return api_ ? *api_ : *APIManager::Instance(); }

void VerificationPage::OnAwake() {
  Fill(_birthDateDayDropdown, Numbered(1, 31, 2));
  Fill(_birthDateMonthDropdown, Numbered(1, 12, 2));
  Fill(_birthDateYearDropdown, Numbered(1930, 2023, 4));
  Fill(_idTypeDropDown, IdTypeCaptions());
  const PlayerData* player = MainUser::GetPlayerData();
  // The list gets a single entry, the code for the player's country; without player data the
  // lookup is made with an empty country.
  Fill(_mobileNumberExtensionDropdown,
       {GlobalSettings::Instance().GetCountryCode(player ? player->countryOfRecidence : std::string())});

  // Listeners capture this Ref rather than the bare pointer, so an event that arrives after the
  // page is gone does nothing.
  engine::Ref<VerificationPage> self(this);
  if (_backButton) _backButton->onClick.AddListener([] {
    if (UI_Manager* ui = UI_Manager::Instance()) ui->GoPreviousPage();
  });
  if (_uploadIdPictButton) _uploadIdPictButton->onClick.AddListener([self] {
    if (self) self->PickPicture(UploadItem::IDImage);
  });
  if (_uploadSelfiePictButton) _uploadSelfiePictButton->onClick.AddListener([self] {
    if (self) self->PickPicture(UploadItem::Selfie);
  });
  if (_submitButton) _submitButton->onClick.AddListener([self] {
    if (self) self->Submit();
  });
  if (_mobileNumberInputField) {
    _mobileNumberInputField->onValueChanged.AddListener([self](const std::string& t) {
      if (self) self->OnMobileChanged(t);
    });
    _mobileNumberInputField->onEndEdit.AddListener([self](const std::string& t) {
      if (self) self->OnMobileEndEdit(t);
    });
  }
  if (_emailInputField) _emailInputField->onEndEdit.AddListener([self](const std::string& t) {
    if (self) self->OnEmailEndEdit(t);
  });
  if (_sendCodeButton) _sendCodeButton->onClick.AddListener([self] {
    if (self) self->SendCode();
  });
  if (_confirmCodeButton) _confirmCodeButton->onClick.AddListener([self] {
    if (self) self->ConfirmCode();
  });
}

void VerificationPage::OnToggle(bool on, const StateData& /*state*/) {
  // The page is built at start-up: the ID types follow a language chosen since, keeping the choice.
  if (!on || !_idTypeDropDown) return;
  // Read before the options are cleared, so the same index can be put back. It is restored without
  // notifying, since the player has not chosen anew.
  const int chosen = _idTypeDropDown->Value();
  Fill(_idTypeDropDown, IdTypeCaptions());
  _idTypeDropDown->SetValueWithoutNotify(chosen);
}

// An empty middle name adds no space of its own: "Ana", "" and "Cruz" give "Ana Cruz", not two
// spaces in between.
std::string VerificationPage::FullName() const {
  std::string name = TextOf(_firstNameInputField);
  if (const std::string middle = TextOf(_middleNameInputField); !middle.empty()) name += " " + middle;
  return name + " " + TextOf(_lastNameInputField);
}

// The order is month, day, year, with the padding from the dropdown texts: 7 March 1990 becomes
// "03-07-1990".
std::string VerificationPage::DateOfBirth() const {
  return Selected(_birthDateMonthDropdown) + "-" + Selected(_birthDateDayDropdown) + "-" +
         Selected(_birthDateYearDropdown);
}

// The country code and the typed digits are joined with no separator. The availability check and
// both code requests use this same form, as does the final request.
std::string VerificationPage::Mobile() const {
  return Selected(_mobileNumberExtensionDropdown) + TextOf(_mobileNumberInputField);
}

bool VerificationPage::Has(UploadItem item) const {
  return std::find(uploaded.begin(), uploaded.end(), item) != uploaded.end();
}

void VerificationPage::PickPicture(UploadItem item) {
  // A copy of the shared pointer keeps the picker alive through the call even if another one is
  // installed meanwhile.
  const auto picker = Picker();
  if (!picker) {
    dflog::Warning("verification: no gallery picker is installed");
    return;
  }
  engine::Ref<VerificationPage> self(this);
  const phone::PermissionStatus status = picker->PickImage("image/*", [self, item](std::optional<std::string> path) {
    VerificationPage* page = self.Get();
    if (!page) return;
    dflog::Info("Image path: " + phone::ForLog(path.value_or("")));
    // No path means there is no new picture, so one picked earlier stays as it was.
    if (!path) return;
    phone::PickedImage image = phone::LoadPickedImage(*path, kLargestPictureSide);
    // Nothing on the page has changed yet, so an unreadable file neither replaces the earlier
    // picture nor marks the item as present.
    if (!image.Ok()) {
      dflog::Info("Couldn't load texture from " + phone::ForLog(*path));
      return;
    }
    SetShown(page->_uploadedFileContainer, true);
    const auto& view = item == UploadItem::IDImage ? page->_idPictRawImage : page->_selfieRawPictImage;
    if (view) {
      view->sprite = *path;
      view->color = engine::ui::Color{1, 1, 1, 1};
      view->SetEnabled(true);
    }
    (item == UploadItem::IDImage ? page->idPicture_ : page->selfiePicture_).jpeg = std::move(image.jpeg);
    // Picking again replaces the bytes but lists the item only once. An entry here means the
    // picture is ready on the page, not that the server has it.
    if (!page->Has(item)) page->uploaded.push_back(item);
  });
  dflog::Info("Permission result: " + std::string(phone::PermissionStatusName(status)));
}

// The 9 characters are the field's own text, without the country code.
void VerificationPage::OnMobileChanged(const std::string& text) { SetShown(_mobileNumberComplete, text.size() == 9); }

void VerificationPage::OnMobileEndEdit(const std::string& text) {
  // Cleared before anything else, so Submit stays blocked until this very text has been answered
  // for.
  _isMobileNumberAvailable = false;
  // Raised even when the text is then rejected for its length. If check 1 is pending and the
  // number is cut to 4 digits, the counter becomes 2 and the late answer 1 is dropped.
  const int check = ++mobileCheck_;
  if (text.size() != 9) return;
  const std::string asked = Mobile();
  engine::Ref<VerificationPage> self(this);
  auto answer = [self, check, asked](bool available) {
    VerificationPage* page = self.Get();
    // An answer for an earlier text says nothing about the one in the field now.
    if (!page || check != page->mobileCheck_ || page->Mobile() != asked) return;
    page->_isMobileNumberAvailable = available;
    SetShown(page->_mobileNumberErrorText, !available);
  };
  // The response is not read: arriving at the success callback counts as available, and an error
  // of whatever kind counts as unavailable.
  Api().CheckEmailNumber("", asked, [answer](const APIHandler::Response&) { answer(true); },
                         [answer](const std::string&) { answer(false); });
}

// Works like the mobile check, with an "@" as the only test of form before the server is asked.
void VerificationPage::OnEmailEndEdit(const std::string& text) {
  _isEmailAvailable = false;
  const int check = ++emailCheck_;
  if (text.empty() || text.find('@') == std::string::npos) return;
  engine::Ref<VerificationPage> self(this);
  auto answer = [self, check, text](bool available) {
    VerificationPage* page = self.Get();
    // The counter rises only when an edit ends. Comparing the text as well drops an answer that
    // arrives while the player is still typing something else.
    if (!page || check != page->emailCheck_ || TextOf(page->_emailInputField) != text) return;
    page->_isEmailAvailable = available;
    SetShown(page->_emailErrorText, !available);
  };
  Api().CheckEmailNumber(text, "", [answer](const APIHandler::Response&) { answer(true); },
                         [answer](const std::string&) { answer(false); });
}

void VerificationPage::CodeStatus(const std::string& text) {
  // Server messages are shown here too, so the length is capped at 200; shorter text passes
  // unchanged.
  if (_codeStatusText) _codeStatusText->SetText(text.substr(0, 200));
}

void VerificationPage::SendCode() {
  if (TextOf(_mobileNumberInputField).size() != 9) {
    CodeStatus(Localize("Page.Verification.NumberFirst"));
    return;
  }
  CodeStatus(Localize("Page.Verification.SendingCode"));
  engine::Ref<VerificationPage> self(this);
  Api().MobileVerification<APIHandler::Response>(
      {{"mobileNumber", Mobile()}},
      [self](const APIHandler::Response& answer) {
        // A delivered answer can still be a refusal: with status false the server's own message is
        // shown instead of the success text.
        if (self) self->CodeStatus(answer.status ? Localize("Page.Verification.CodeSent") : answer.message);
      },
      [self](const std::string& reason) {
        if (self) self->CodeStatus(reason.empty() ? Localize("Page.Verification.CodeNotSent") : reason);
      });
}

void VerificationPage::ConfirmCode() {
  const std::string code = TextOf(_codeInputField);
  if (code.empty()) {
    CodeStatus(Localize("Page.Verification.TypeCode"));
    return;
  }
  engine::Ref<VerificationPage> self(this);
  Api().VerifyMobileNumber<JSONNode>(
      {{"mobileNumber", Mobile()}, {"otp", code}},
      [self](const JSONNode&) {
        if (!self) return;
        // The field is emptied on success and on failure alike, so the next code starts from a
        // blank field.
        if (self->_codeInputField) self->_codeInputField->SetTextWithoutNotify("");
        self->CodeStatus(Localize("Page.Verification.NumberConfirmed"));
      },
      [self](const std::string& reason) {
        if (!self) return;
        if (self->_codeInputField) self->_codeInputField->SetTextWithoutNotify("");
        // The server says "data not found" for a code that does not match.
        self->CodeStatus(reason == "data not found" ? Localize("Page.Verification.CodeWrong") : reason);
      });
}

void VerificationPage::ShowFailure(const std::string& message) {
  InformationWidget::Info info;
  info.title = Localize("Page.Verification.Failed");
  info.content = message;
  info.okLable = Localize("Ui.Ok");
  if (UI_Manager* ui = UI_Manager::Instance()) ui->AddWidget(Widget_ID::Information, info);
}

// Each step shows its overlay under the same tag, which is how Verify's success answer and
// UploadFailed take it down.
void VerificationPage::Loading(const char* key) {
  if (UI_Manager* ui = UI_Manager::Instance())
    ui->AddWidget(Widget_ID::LoadingOverlay,
                  LoadingWidget::LoadingData{key, LoadingWidget::LoadingType::Connection, kLoadingTag, {}});
}

void VerificationPage::Submit() {
  // Added without looking at the field; whether a number was typed is tested in the table below.
  if (!Has(UploadItem::IDNumber)) uploaded.push_back(UploadItem::IDNumber);
  const std::string email = TextOf(_emailInputField);
  // The conditions are all worked out first, then the first failed row in table order is reported.
  // An empty e-mail fails two rows, and the player sees "Email can't be empty" because that row
  // comes first.
  const std::pair<bool, const char*> checks[] = {
      {TextOf(_firstNameInputField).empty(), "First name can't be empty"},
      {TextOf(_lastNameInputField).empty(), "Last name can't be empty"},
      {email.empty(), "Email can't be empty"},
      {email.find('@') == std::string::npos, "Email not valid"},
      {TextOf(_mobileNumberInputField).empty(), "Mobile number not valid"},
      {TextOf(_idNumberInputField).empty(), "ID number can't be empty"},
      {!Has(UploadItem::IDImage) || !Has(UploadItem::Selfie), "Please Upload Selfie and ID"},
  };
  for (const auto& [failed, message] : checks) {
    if (failed) {
      ShowFailure(message);
      return;
    }
  }
  // The fields' own error texts already say why.
  if (!_isEmailAvailable || !_isMobileNumberAvailable) return;

  engine::Ref<VerificationPage> self(this);
  Loading("Widget.Loading.UploadID");
  UploadPicture(UploadItem::IDImage, [self](const std::string& idUrl) {
    VerificationPage* page = self.Get();
    if (!page) return;
    page->Loading("Widget.Loading.UploadSelfie");
    // The identity picture's URL is captured by value, since the reference is not ours to keep
    // until the selfie's answer comes.
    page->UploadPicture(UploadItem::Selfie, [self, idUrl](const std::string& selfieUrl) {
      if (VerificationPage* p = self.Get()) p->Verify(idUrl, selfieUrl);
    });
  });
}

// The continuation runs only on success. On failure it is dropped and UploadFailed takes over,
// which is what stops the chain.
void VerificationPage::UploadPicture(UploadItem item, std::function<void(const std::string& url)> then) {
  const Picture& picture = item == UploadItem::IDImage ? idPicture_ : selfiePicture_;
  // A view, not a copy: it is read by Base64Encode within this call, while the picture's bytes are
  // still in place.
  const std::string_view bytes(reinterpret_cast<const char*>(picture.jpeg.data()), picture.jpeg.size());
  const TextPairs pairs = {
      {"base64", "data:image/jpg;base64," + Base64Encode(bytes)},
      {"name", PlayerSettings::LocalPlayerID() + (item == UploadItem::IDImage ? "_id.jpg" : "_selfie.jpg")},
      {"size", "0"},
  };
  engine::Ref<VerificationPage> self(this);
  Api().UploadData(
      pairs, [then](const APIHandler::Request& answer) { then(answer.url); },
      [self](const std::string& reason) {
        if (VerificationPage* page = self.Get()) page->UploadFailed(reason);
      });
}

// Needs the URLs of both finished uploads. The remaining values are read from the fields at this
// point, not when Submit was pressed.
void VerificationPage::Verify(const std::string& idUrl, const std::string& selfieUrl) {
  Loading("Widget.Loading.Verifying");
  const TextPairs pairs = {
      {"id_type", IdTypeValue(_idTypeDropDown ? _idTypeDropDown->Value() : -1)}, {"id_number", TextOf(_idNumberInputField)},
      {"url", idUrl},                         {"selfie", selfieUrl},
      {"fullname", FullName()},               {"email", TextOf(_emailInputField)},
      {"dateOfBirth", DateOfBirth()},         {"mobile", Mobile()},
  };
  engine::Ref<VerificationPage> self(this);
  Api().UserVerification(
      pairs,
      [](const APIHandler::Request&) {
        // This callback uses nothing of the page, so the result is shown even if the page has gone
        // by then.
        UI_Manager* ui = UI_Manager::Instance();
        if (!ui) return;
        ui->RemoveWidget(Widget_ID::LoadingOverlay, std::string(kLoadingTag));
        InformationWidget::Info info;
        info.title = Localize("Page.Verification.Verified");
        info.content = Localize("Page.Verification.Uploaded");
        info.okLable = Localize("Ui.Ok");
        // The client starts again so that the new status is loaded.
        info.onClickOk = [] {
          // Existing may yield null, and so may the global chat; in either case the restart goes
          // straight on to loading the scene.
          if (RtcChannelChatManager* chat = RtcChannelChatManager::Existing())
            if (LumoraRtcChatManager* global = chat->globalChatManager.Get())
              engine::Runtime::Get().Destroy(&global->Owner());
          GameManager::LoadScene(0, true);
        };
        ui->AddWidget(Widget_ID::Information, info);
      },
      [self](const std::string& reason) {
        if (VerificationPage* page = self.Get()) page->UploadFailed(reason);
      });
}

// Shared by both uploads and the verification request. The pictures, the uploaded list and the
// availability flags are left alone, so the player can submit again without picking anew.
void VerificationPage::UploadFailed(const std::string& reason) {
  dflog::Error("upload failed");
  if (UI_Manager* ui = UI_Manager::Instance()) ui->RemoveWidget(Widget_ID::LoadingOverlay, std::string(kLoadingTag));
  constexpr size_t kLongest = 200;
  // An empty reason gets a fixed sentence, so the widget is never blank; a long one is cut to 200.
  std::string shown = reason.empty() ? "The upload failed, please try again" : reason.substr(0, kLongest);
  ShowFailure(shown);
}
